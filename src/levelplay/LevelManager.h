#pragma once
// The level controller of the gameplay scene: turns the scene, which holds every level,
// into one running level. It keeps the selected jet, places it, sets the sky, adds the
// environment scene, releases the level's objects, plays the opening (or the first-run
// tutorial), counts kills and hands a met kill target to GameManager. Its `isComp` latch
// marks the level as over; it is set exactly once per level.
#include <memory>
#include <string>
#include <vector>

#include "levelplay/LevelKitHooks.h"
#include "levelplay/Level_Data.h"
#include "platform/engine/Component.h"

namespace kes {

class Button;
class Canvas;
class GameManager;
class Image;
class Material;
class Text;

// What reported a kill.
enum class KillSource {
    Unit,         // a flying or ground unit's damage reached zero
    GroundTarget  // a ground target struck by a bullet
};

class LevelManager : public Component {
public:
    static LevelManager* Instance;

    int totalKills = 0;
    bool isComp = false;
    bool secondaryEnemiesEnabled = false;
    std::vector<Level_Data> myLevels;
    Ref<GameObject> Player;
    bool respawnPlayer = true;
    int curLevel = 1;
    std::vector<std::shared_ptr<Material>> skies;
    std::vector<Ref<GameObject>> PlayerJets;
    // The kept jet's flight-model component (the flight kit's FlightSystem).
    Ref<Component> FlightSystem;
    int jetno = 0;
    Ref<Canvas> gameplay_canvas;
    Ref<GameObject> objecivePanel;
    Ref<Text> objecivePanelText;
    Ref<GameObject> gameplayPanel, gameplayButtons;
    Ref<Image> instruction;
    std::vector<std::shared_ptr<Sprite>> instructionSprites;
    Ref<Button> camButton, pauseButton;
    Ref<GameObject> tutorialSpawnPoint;
    Ref<Text> enemyCounter;
    Ref<GameManager> gameManager;

    // --- Tutorial (first run) ---
    bool respawned = false;
    Ref<GameObject> level1checkPoint;
    std::vector<Ref<GameObject>> UiTutComponents;
    Ref<GameObject> joyStickEffect, JoySticksubTitle, fader, raceBtnsSubTitle;
    std::vector<Ref<GameObject>> raceButtonEffect;
    // The highlight on the fire button, shown with the shooting step's subtitle.
    Ref<GameObject> fireButtonEffect;
    Ref<GameObject> tutPlayer;
    Ref<GameObject> cruiseSubTitle;

    LevelManager();
    ~LevelManager() override;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    // Quitting tears the scene down like leaving it: the jet's loss is not a failure.
    void onApplicationQuit() override { isComp = true; }

    // --- Opening ---
    void enablePlayer();
    void selectEnv();
    Sequence activateLevel();
    Sequence manageUI();
    void leveltask();
    Sequence disableObjective();
    // Adds a scene on top of this one once it has loaded.
    Sequence LoadScene(std::string sceneName);
    void enableSecondaryEnemies();

    // --- Kills and the end ---
    // A level enemy was destroyed. `unit` may be null.
    void KillReport(GameObject* unit, KillSource source);
    Sequence LevellCom();
    // Sets the latch and fails the level unless it is already over.
    void failLevel();

    // --- Tutorial ---
    Sequence joystickTutoial();
    void raceBtnsTut();
    Sequence raceTutStart();
    void shootingTut();
    Sequence shotingCo();
    void respawnTutPlayer();
    void enableTutComponent(int compIndex);
    void enableAllUi();
    void endTut();

    // The record of the current level.
    Level_Data& currentRecord() { return myLevels.at(static_cast<std::size_t>(curLevel - 1)); }
    // The jet the player flies now: the tutorial jet once switched, else Player.
    GameObject* flownJet() const;
    // The checkpoint's distance along world z from the tutorial jet.
    static constexpr float kCheckpointDistance = 700.0f;

private:
    void refreshEnemyCounter();
    SequenceId objectiveHide_ = 0;
    // Registered with the engine from awake until this controller is destroyed.
    LevelKitHooks kitHooks_;
    Registry::Registration levelRegistration_;
    static bool tutorialDone();
};

}  // namespace kes
