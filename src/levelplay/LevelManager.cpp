/*
 * Runs one level from the opening to its end. start() settles the jet and level, then launches
 * separate sequences that load the environment scene, release the level's objects and bring up the
 * interface. Kill reports raise totalKills, and update() compares it with the record's target,
 * sets the isComp latch and starts the ending. Until the stored tutorial flag is set, the
 * interface sequence leads into timed tutorial steps instead of the objective panel.
 */
#include "levelplay/LevelManager.h"
#include "levelplay/LevelRules.h"

#include <algorithm>

#include "aircraft/FlightView.h"
#include "enemies/Target2.h"
#include "kits/flightkit/FlightSystem.h"
#include "kits/touchinput/TouchInput.h"
#include "levelplay/GameManager.h"
#include "levelplay/ScoreScript.h"
#include "levelplay/Statistics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/Preferences.h"
#include "progress/StoreKeys.h"

namespace kes {

LevelManager* LevelManager::Instance = nullptr;

namespace {
// Tolerates an empty reference, so callers can pass optional scene objects without checking them
// first.
void show(const Ref<GameObject>& o, bool on) {
    if (auto* obj = o.get()) obj->setActive(on);
}
}  // namespace

LevelManager::LevelManager() : kitHooks_(*this) {
    Instance = this;
}

// Clears the pointer only if it is still this object's, so a manager constructed later keeps its
// own registration when an older one goes away.
LevelManager::~LevelManager() {
    if (Instance == this) Instance = nullptr;
}

void LevelManager::awake() {
    levelRegistration_ = FlightLevel::registerWith(engine(), kitHooks_);
}

void LevelManager::onDestroy() {
    levelRegistration_.reset();
}

// Reads the store on each call, so a flag set by endTut() is seen by sequences already running. A
// missing key counts as not done.
bool LevelManager::tutorialDone() {
    return KeyValueStore::current().getInt(keys::kLevelNo1Tut, 0) == 1;
}

// The order matters: jetno and curLevel are corrected before anything indexes PlayerJets or calls
// currentRecord(), whose at() throws on a number outside the list.
void LevelManager::start() {
    if (myLevels.empty()) {
        Log::error("LevelManager: the scene has no level records");
        return;
    }
    jetno = Preferences::GetCurrentPlayer();
    if (jetno < 0 || jetno >= static_cast<int>(PlayerJets.size())) {
        Log::error("LevelManager: selected jet ", jetno, " does not exist; flying jet 0");
        jetno = 0;
    }
    curLevel = Preferences::Instance().Level();
    const int count = static_cast<int>(myLevels.size());
    if (curLevel < 1 || curLevel > count) {
        // The number is clamped to the list: with 24 records, a stored 30 plays level 24 and a
        // stored 0 plays level 1.
        const int fixed = levelrules::playableLevel(curLevel, count);
        Log::error("LevelManager: selected level ", curLevel, " does not exist; playing ", fixed);
        curLevel = fixed;
    }
    if (!PlayerJets.empty()) Player = PlayerJets[static_cast<std::size_t>(jetno)];
    refreshEnemyCounter();
    // The type needs its kes:: prefix because the member of the same name hides it inside this
    // class.
    if (Player) FlightSystem = Player->getComponent<kes::FlightSystem>();
    enablePlayer();
    selectEnv();
    startSequence(activateLevel());
    startSequence(manageUI());
}

void LevelManager::enablePlayer() {
    if (PlayerJets.empty()) return;
    show(PlayerJets[static_cast<std::size_t>(jetno)], true);
    // The jets that were not selected are destroyed, not just hidden, so their references in
    // PlayerJets must not be relied on after this.
    for (std::size_t i = 0; i < PlayerJets.size(); ++i)
        if (static_cast<int>(i) != jetno)
            if (auto* jet = PlayerJets[i].get()) engine().destroy(jet);
    auto* jet = Player.get();
    if (!jet || !respawnPlayer) return;
    // A normal run starts at the level record's spawn point, a tutorial run at a scene object. If
    // that object is missing, the jet stays where the scene placed it.
    if (tutorialDone()) {
        const auto& spawn = currentRecord().SpawnPoint;
        jet->transform().setPositionAndRotation(spawn.position, spawn.rotation);
    } else if (auto* spawn = tutorialSpawnPoint.get()) {
        jet->transform().setPositionAndRotation(spawn->transform().position(),
                                                spawn->transform().rotation());
    }
}

void LevelManager::selectEnv() {
    const int env = currentRecord().envNum;
    if (env >= 0 && env < static_cast<int>(skies.size())) RenderSettings::skybox = skies[env];
    static const char* const kScenes[] = {"sea", "green", "desert"};
    if (env >= 0 && env <= 2) startSequence(LoadScene(kScenes[env]));
}

// The name is taken by value so that the coroutine owns its copy; a reference to the caller's
// temporary would dangle after the first suspension.
Sequence LevelManager::LoadScene(std::string sceneName) {
    co_await nextFrame();
    auto load = engine().scenes().loadSceneAsync(sceneName, LoadMode::Additive);
    if (!load) co_return;
    load->allowSceneActivation = false;
    while (!load->isDone) {
        if (load->progress >= 0.9f) load->allowSceneActivation = true;
        co_await nextFrame();
    }
}

// Both waits begin in start(), so the level's objects appear at 4 seconds, half a second after the
// buttons that manageUI() shows at 3.5.
Sequence LevelManager::activateLevel() {
    co_await seconds(4);
    show(currentRecord().LevelObject, true);
    for (std::size_t i = 0; i < myLevels.size(); ++i)
        if (static_cast<int>(i) != curLevel - 1)
            if (auto* group = myLevels[i].LevelObject.get()) engine().destroy(group);
}

Sequence LevelManager::manageUI() {
    if (tutorialDone()) {
        auto& record = currentRecord();
        // Sprite 1 is the fallback for records without their own picture; sprite 0 is kept for the
        // tutorial.
        if (!record.instructionSprite && instructionSprites.size() > 1)
            record.instructionSprite = instructionSprites[1];
        if (auto* img = instruction.get()) img->sprite = record.instructionSprite;
    } else {
        if (auto* img = instruction.get(); img && !instructionSprites.empty())
            img->sprite = instructionSprites[0];
        if (auto* b = camButton.get()) b->interactable = false;
        if (auto* b = pauseButton.get()) b->interactable = false;
    }
    co_await seconds(3.5);
    show(gameplayButtons, true);
    show(gameplayPanel, true);
    // The flag is read again after the wait. A fire press on level 1 in those 3.5 seconds makes
    // update() call endTut(), and the normal opening then follows here.
    if (tutorialDone()) {
        leveltask();
        enableAllUi();
    } else {
        startSequence(joystickTutoial());
    }
}

void LevelManager::leveltask() {
    if (auto* label = objecivePanelText.get()) label->text = currentRecord().Objectives;
    show(objecivePanel, true);
    // The id is kept so the hide can be cancelled. Shown at 3.5 seconds, the panel would be hidden
    // at 8.5, so a second objective put up at 6 would otherwise vanish after 2.5 seconds.
    objectiveHide_ = startSequence(disableObjective());
}

Sequence LevelManager::disableObjective() {
    co_await seconds(5);
    show(objecivePanel, false);
}

void LevelManager::enableSecondaryEnemies() {
    // The flag lets the second wave be released once; later calls change nothing.
    if (secondaryEnemiesEnabled || myLevels.empty()) return;
    auto& record = currentRecord();
    if (auto* label = objecivePanelText.get()) label->text = record.secondaryObjectives;
    // The second objective stays up: a hide still pending from the opening is dropped.
    stopSequence(objectiveHide_);
    show(objecivePanel, true);
    show(record.secondaryEnemiesObject, true);
    secondaryEnemiesEnabled = true;
}

void LevelManager::refreshEnemyCounter() {
    if (auto* label = enemyCounter.get())
        label->text = std::to_string(currentRecord().totalEnimies - totalKills);
}

// Counts a kill and pays for it by source. The end of the level is not decided here but in
// update(), so several kills in one frame still start a single ending. A null unit is counted like
// any other and only skips the marker step.
void LevelManager::KillReport(GameObject* unit, KillSource source) {
    if (myLevels.empty()) return;
    if (source == KillSource::Unit)
        if (auto* score = ScoreScript::instance) score->NewRandomObject();
    ++totalKills;
    refreshEnemyCounter();
    if (unit)
        for (auto* marker : unit->getComponentsInChildren<Target2>(true)) marker->setEnabled(false);
    if (auto* stats = Statistics::instance) {
        if (source == KillSource::Unit) {
            stats->killingEnemies();
        } else {
            stats->KillEnemyCount += 1;
            stats->CoinScore();
        }
    }
    if (source == KillSource::GroundTarget)
        if (auto* score = ScoreScript::instance) score->Coinsadd();
}

void LevelManager::update() {
    if (myLevels.empty()) return;
    const TouchInput* touch = TouchInput::find(engine());
    // This may run on many frames; endTut() returns at once when the flag is already stored.
    if (curLevel == 1 && touch && (touch->button("Fire1") || touch->buttonDown("Fire1"))) endTut();
    // The latch is set before the sequence starts, or the next frame would start another. A level
    // already marked as over can no longer be won here, and a target of zero is met on the first
    // update.
    if (totalKills >= currentRecord().totalEnimies && !isComp) {
        isComp = true;
        startSequence(LevellCom());
    }
}

Sequence LevelManager::LevellCom() {
    auto* gm = gameManager.get();
    if (gm) show(gm->compInstruction, true);
    co_await seconds(3);
    if (Instance && Instance->curLevel == 1)
        if (auto* canvas = gameplay_canvas.get()) canvas->sortingOrder = 2;
    // The reference is resolved again because the manager may have gone during the three-second
    // wait.
    if (auto* manager = gameManager.get()) manager->LevelComplete();
}

// Shares the latch with the win in update(), so whichever comes first stands: a call during the
// three seconds before LevelComplete() does nothing.
void LevelManager::failLevel() {
    if (isComp) return;
    isComp = true;
    if (auto* gm = GameManager::instance) gm->GameOver();
}

GameObject* LevelManager::flownJet() const {
    // After the switch Player is inactive, so the tutorial jet is the answer even when its
    // reference is empty.
    if (respawned) return tutPlayer.get();
    return Player.get();
}

// ---------------------------------------------------------------- tutorial

Sequence LevelManager::joystickTutoial() {
    show(joyStickEffect, true);
    show(JoySticksubTitle, true);
    co_await realSeconds(3);
    raceBtnsTut();
}

void LevelManager::raceBtnsTut() {
    startSequence(raceTutStart());
}

// The steering hint stays up for about 6.8 seconds: 3 in joystickTutoial(), 3 here, and 0.8 more
// once the fader is shown.
Sequence LevelManager::raceTutStart() {
    co_await seconds(3);
    show(fader, true);
    co_await seconds(0.8);
    show(joyStickEffect, false);
    show(JoySticksubTitle, false);
    enableTutComponent(1);
    respawnTutPlayer();
    show(raceBtnsSubTitle, true);
    for (std::size_t i = 0; i < raceButtonEffect.size() && i < 2; ++i)
        show(raceButtonEffect[i], true);
}

void LevelManager::respawnTutPlayer() {
    if (respawned) return;
    respawned = true;
    show(Player, false);
    auto* jet = tutPlayer.get();
    if (!jet) return;
    const auto& spawn = currentRecord().SpawnPoint;
    // The jet is placed before it is activated, so it is never active at its old position.
    jet->transform().setPositionAndRotation(spawn.position, spawn.rotation);
    if (auto* rig = FlightView::instance) rig->Follow(jet);
    jet->setActive(true);
    if (auto* checkpoint = level1checkPoint.get()) {
        // Measured from the position just assigned, along world z whatever the jet's heading: a
        // jet at z = -200 puts the checkpoint at z = 500.
        checkpoint->transform().setPosition(jet->transform().position() +
                                            glm::vec3(0.0f, 0.0f, kCheckpointDistance));
        checkpoint->setActive(true);
    }
}

void LevelManager::shootingTut() {
    show(fader, true);
    startSequence(shotingCo());
}

Sequence LevelManager::shotingCo() {
    co_await seconds(0.8);
    show(raceBtnsSubTitle, false);
    show(level1checkPoint, false);
    enableTutComponent(4);
    // Component 0 is added after enableTutComponent(), which hides the whole list first; in the
    // reverse order it would disappear again.
    if (!UiTutComponents.empty()) show(UiTutComponents[0], true);
    show(cruiseSubTitle, true);
    // The rings follow the step: off the race buttons, onto the fire button.
    for (auto& ring : raceButtonEffect) show(ring, false);
    show(fireButtonEffect, true);
}

// Leaves one component visible, or none when the index is out of range.
void LevelManager::enableTutComponent(int compIndex) {
    for (auto& c : UiTutComponents) show(c, false);
    if (compIndex >= 0 && compIndex < static_cast<int>(UiTutComponents.size()))
        show(UiTutComponents[static_cast<std::size_t>(compIndex)], true);
}

void LevelManager::enableAllUi() {
    for (auto& c : UiTutComponents) show(c, true);
}

void LevelManager::endTut() {
    if (tutorialDone()) return;
    KeyValueStore::current().setInt(keys::kLevelNo1Tut, 1);
    show(cruiseSubTitle, false);
    show(fireButtonEffect, false);
}

}  // namespace kes
