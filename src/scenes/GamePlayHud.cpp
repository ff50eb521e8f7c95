#include "scenes/GamePlayHud.h"

#include <algorithm>
#include <string>

#include "aircraft/ControlLayout.h"
#include "aircraft/PlayerController.h"
#include "enemies/MarkerHud.h"
#include "kits/flightkit/DamageManager.h"
#include "kits/flightkit/FlightHUD.h"
#include "kits/touchinput/ButtonShortcut.h"
#include "kits/touchinput/TouchControls.h"
#include "levelplay/DevicePrompt.h"
#include "levelplay/DisabledLook.h"
#include "levelplay/EnemyLeft.h"
#include "levelplay/FaderEffect.h"
#include "levelplay/GameManager.h"
#include "levelplay/GunSight.h"
#include "levelplay/HideAfter.h"
#include "levelplay/HorizonCue.h"
#include "levelplay/LevelContent.h"
#include "levelplay/LevelManager.h"
#include "levelplay/LevelOutAssist.h"
#include "levelplay/MissionWayPoint.h"
#include "levelplay/PauseOnFocusLoss.h"
#include "levelplay/ScoreScript.h"
#include "levelplay/ShowTotalQuantitesLeft.h"
#include "levelplay/Statistics.h"
#include "levelplay/ThrottleButtons.h"
#include "levelplay/Timers.h"
#include "levelplay/Times_2.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/engine/Engine.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/services/AdsManager.h"
#include "platform/ui/UiFactory.h"
#include "progress/Preferences.h"
#include "rewards/updatecoins.h"
#include "scenes/JetPortrait.h"

// Object names: an object the level controllers hold in a field carries that field's name
// (`pnPause`, `nextButton`, `RewardCarPanel`, ...); a button known only by the operation it
// calls carries the operation's name (`btn_resume`, `btn_Replay_Fail`, ...); everything
// else has a descriptive name. Scripts and tests address the interface by these names.
// The heads-up display is both `GameManager::pnGamePlay` and `LevelManager::gameplayPanel`;
// it is named `pnGamePlay`, with the pause panel's family. The Next button is also
// `claim`; it is named `nextButton`.
namespace kes {

namespace {

using ui::at;

constexpr Color kPanel = rgb(0x101a26, 0.88f);
constexpr Color kAccent = rgb(0xffc83a);
constexpr Color kGood = rgb(0x3fb950);
constexpr Color kBad = rgb(0xd9453b);
constexpr Color kBlue = rgb(0x2f80d0);
constexpr Color kCooling = rgb(0x444444, 0.9f);

GameObject* hidden(GameObject* o) {
    o->setActive(false);
    return o;
}

GameObject* obj(Component* c) {
    return &c->gameObject();
}

template <class F>
Button* onClick(Button* b, F handler) {
    b->onClick.addListener(handler);
    return b;
}

// A panel's way back: Escape (or the pad's B) presses it while it is shown.
Button* backKey(Button* b) {
    b->gameObject().addComponent<ButtonShortcut>("Back");
    return b;
}

// What every section of the interface builds on.
struct Hud {
    Engine& engine;
    LevelManager& lm;
    GameManager& gm;
    const GameContent& content;
    const LevelRecordContent& selected;  // the record the scene opens with
    GameObject* canvas;
};

// A touch button whose cool-down covers it with a grey copy of its icon and a radial fill
// that runs down (the level's cool-down rule shows and hides the two).
struct CoolingButton {
    TouchButton* button;
    Image* cooling;
    Image* fill;
};

CoolingButton coolingButton(GameObject* parent, const std::string& buttonName,
                            const std::string& coolingName, const std::string& fillName,
                            const char* touchName, glm::vec2 position, float size, Icon icon,
                            Color color) {
    auto* b =
        ui::iconButton(parent, buttonName, at({0.5f, 0.5f}, position, {size, size}), icon, color);
    CoolingButton c;
    c.button = b->gameObject().addComponent<TouchButton>(touchName);
    c.cooling =
        ui::icon(parent, coolingName, at({0.5f, 0.5f}, position, {size, size}), icon, kCooling);
    c.fill = ui::fillImage(parent, fillName, at({0.5f, 0.5f}, position, {size + 6, size + 6}),
                           FillMethod::Radial360, 1.0f, rgb(0xffffff, 0.5f), circleSprite());
    c.cooling->setEnabled(false);
    c.fill->setEnabled(false);
    return c;
}

// A plain, square-cornered layer over the whole window, whatever its shape.
Image* overlay(GameObject* parent, const std::string& name, Color color) {
    auto* image = ui::fill(parent, name)->addComponent<Image>();
    image->color = color;
    return image;
}

// A full-screen panel with a title.
GameObject* resultPanel(GameObject* canvas, const std::string& name, const std::string& title,
                        Color titleColor) {
    auto* panel = obj(overlay(canvas, name, rgb(0x05080c, 0.6f)));
    ui::panel(panel, "Card", at({0.5f, 0.5f}, {0, 0}, {640, 470}), kPanel);
    ui::label(panel, "Title", at({0.5f, 0.5f}, {0, 180}, {600, 70}), title, 46, titleColor)->bold =
        true;
    return panel;
}

// The stick, the fire, race and roll groups the tutorial reveals one by one, and the
// speed and ammunition readouts of the jets.
void buildTouchControls(Hud& h) {
    auto* controls = ui::fill(h.canvas, "pn_Cf2");
    h.gm.pn_Cf2 = controls;
    auto* stick = ui::image(controls, "Joystick", at({0, 0}, {170, 170}, {220, 220}), ringSprite(),
                            rgb(0xffffff, 0.55f));
    auto* knob = ui::image(obj(stick), "Knob", at({0.5f, 0.5f}, {0, 0}, {90, 90}), circleSprite(),
                           rgb(0xffffff, 0.7f));
    stick->gameObject().addComponent<TouchStick>()->handle = knob->rectTransform();

    auto* fire = ui::element(controls, "FireControls", at({1, 0}, {-170, 150}, {300, 240}));
    // "Fire4" is the gun and "Fire1" the missile rack, as the jet's controller reads them.
    auto* gun = ui::iconButton(fire, "Fire4", at({0.5f, 0.5f}, {50, -20}, {120, 120}),
                               Icon::Crosshair, kBad);
    gun->gameObject().addComponent<TouchButton>("Fire4");
    const CoolingButton missile =
        coolingButton(fire, "missilebutton", "fakebtnimgMissile", "unfillerMissile", "Fire1",
                      {-80, 60}, 90, Icon::Arrow, kBlue);
    h.gm.missilebutton = missile.button;
    h.gm.fakebtnimgMissile = missile.cooling;
    h.gm.unfillerMissile = missile.fill;

    auto* race = ui::element(controls, "RaceControls", at({1, 0}, {-420, 90}, {200, 120}));
    ui::button(race, "Boost", at({0.5f, 0.5f}, {-50, 0}, {90, 70}), "+", kGood)
        ->gameObject()
        .addComponent<TouchButton>("Boost");
    ui::button(race, "Brake", at({0.5f, 0.5f}, {50, 0}, {90, 70}), "-", kBad)
        ->gameObject()
        .addComponent<TouchButton>("Brake");
    controls->addComponent<ThrottleButtons>();

    auto* ammo = ui::element(controls, "AmmoReadout", at({1, 0}, {-40, 100}, {300, 40}));
    auto* ammoText =
        ui::label(ammo, "AmmoText", at({0.5f, 0.5f}, {0, 0}, {300, 40}), "", 20, rgb(0xdddddd));
    auto* speedo = ui::element(controls, "SpeedReadout", at({0, 0}, {170, 120}, {220, 40}));
    auto* speedText =
        ui::label(speedo, "SpeedText", at({0.5f, 0.5f}, {0, 0}, {220, 40}), "", 22, rgb(0xdddddd));
    for (auto& jet : h.lm.PlayerJets)
        if (auto* readout = jet ? jet->getComponent<FlightHUD>() : nullptr) {
            readout->SpeedText = speedText;
            readout->AmmoText = ammoText;
        }

    auto* roll = ui::element(controls, "RollControl", at({1, 0}, {-420, 220}, {110, 110}));
    const CoolingButton flip = coolingButton(roll, "flipbutton", "fakebtnimg", "unfiller", "Roll",
                                             {0, 0}, 90, Icon::Replay, kAccent);
    h.gm.flipbutton = flip.button;
    h.gm.fakebtnimg = flip.cooling;
    h.gm.unfiller = flip.fill;

    // Controls the player moved in the layout editor stand where they were put.
    attachControlLayout(*controls);
    // Revealed group by group in the tutorial: 1 alone, then 4 and 0.
    h.lm.UiTutComponents = {fire, race, ammo, speedo, roll};
    for (auto& c : h.lm.UiTutComponents) c->setActive(false);
}

// The heads-up display: coins, health, the two countdowns, the enemies left, and the pause
// and camera buttons.
void buildReadouts(Hud& h) {
    auto* hud = ui::fill(h.canvas, "pnGamePlay");
    h.gm.pnGamePlay = hud;
    h.lm.gameplayPanel = hud;
    ui::panel(hud, "CoinsBack", at({0, 1}, {130, -42}, {230, 56}), kPanel);
    ui::icon(hud, "CoinIcon", at({0, 1}, {42, -42}, {44, 44}), Icon::Coin, kAccent);
    auto* coins = ui::label(hud, "textScore", at({0, 1}, {150, -42}, {160, 44}), "0", 30,
                            colors::white, TextAnchor::MiddleLeft);
    hud->addComponent<ScoreScript>()->textScore = coins;
    ui::panel(hud, "HealthBack", at({0, 1}, {130, -106}, {230, 56}), kPanel);
    ui::icon(hud, "HealthIcon", at({0, 1}, {42, -106}, {40, 40}), Icon::Plus, kGood);
    auto* health = ui::label(hud, "HealthText", at({0, 1}, {150, -102}, {160, 40}), "100%", 28,
                             colors::white, TextAnchor::MiddleLeft);
    ui::panel(hud, "HealthBarBack", at({0, 1}, {150, -144}, {190, 8}), rgb(0x2a3644));
    auto* healthBar = ui::fillImage(hud, "HealthBar", at({0, 1}, {150, -144}, {190, 8}),
                                    FillMethod::Horizontal, 1.0f, kGood);
    // A blast close to the jet finds the bar by its tag to nick it.
    healthBar->gameObject().setTag("HealthBar");
    for (auto& jet : h.lm.PlayerJets)
        if (auto* damage = jet ? jet->getComponent<DamageManager>() : nullptr)
            damage->HealthBar = healthBar;
    // The jet the tutorial swaps in shows its health on the same bar.
    if (auto* tutorial = h.lm.tutPlayer.get())
        if (auto* damage = tutorial->getComponent<DamageManager>()) damage->HealthBar = healthBar;
    auto* stats = hud->addComponent<Statistics>();
    stats->scores = coins;
    stats->HealthText = health;

    ui::panel(hud, "TimeBack", at({0.5f, 1}, {0, -44}, {200, 64}), kPanel);
    auto* countdown =
        ui::label(hud, "Timess", at({0.5f, 1}, {0, -44}, {190, 56}), "120", 40, colors::white);
    countdown->bold = true;
    // The countdown runs from the scene's start whatever the display shows.
    auto* levelClock = h.engine.createObject("LevelCountdown")->addComponent<Timers>();
    levelClock->Timess = countdown;
    levelClock->timess = h.selected.timeLimit;
    auto* launchClock =
        ui::label(hud, "timer", at({0.5f, 1}, {0, -96}, {160, 30}), "00:10", 22, kAccent);
    // Outlined: it stands on whatever the ground is, sand included.
    launchClock->outline = true;
    hud->addComponent<Times_2>()->timer = launchClock;

    // Corner-anchored elements are placed by their corner (the pivot sits on the anchor).
    ui::panel(hud, "EnemiesBack", at({1, 1}, {-130, -14}, {200, 84}), kPanel);
    ui::label(hud, "EnemiesTitle", at({1, 1}, {-135, -18}, {190, 26}), "ENEMIES LEFT", 18,
              rgb(0xbbbbbb));
    auto* enemies =
        ui::label(hud, "enemyCounter", at({1, 1}, {-135, -44}, {190, 48}), "0", 36, kBad);
    enemies->bold = true;
    h.lm.enemyCounter = enemies;

    auto* buttons = ui::element(hud, "gameplayButtons", at({1, 1}, {-20, -14}, {100, 190}));
    h.lm.gameplayButtons = buttons;
    GameManager& gm = h.gm;
    h.lm.pauseButton = onClick(
        ui::iconButton(buttons, "pauseButton", at({0.5f, 1}, {0, -40}, {70, 70}), Icon::Pause),
        [&gm] { gm.btn_pause(); });
    // Escape, P and the pad's Start pause exactly when the button could be tapped, and so
    // does the window losing focus.
    h.lm.pauseButton->gameObject().addComponent<ButtonShortcut>("Pause");
    h.engine.createObject("PauseOnFocusLoss")->addComponent<PauseOnFocusLoss>()->pauseButton =
        h.lm.pauseButton;
    auto* cam = onClick(
        ui::iconButton(buttons, "camButton", at({0.5f, 1}, {0, -125}, {70, 70}), Icon::Camera), [] {
            if (auto* pilot = PlayerController::instance) pilot->ChangeVieew();
        });
    // The desktop's view key (C) and the pad's Y press this button, so they switch the view
    // exactly when a tap would.
    cam->gameObject().addComponent<ButtonShortcut>("View");
    for (Button* b : {h.lm.pauseButton.get(), cam}) b->gameObject().addComponent<DisabledLook>();
    h.lm.camButton = cam;
    hud->setActive(false);
    buttons->setActive(false);
}

// The gunsight and the artificial horizon, drawn under the readouts and the panels.
void buildFlightCues(Hud& h) {
    auto* cues = ui::fill(h.canvas, "FlightCues");
    auto* horizon = cues->addComponent<HorizonCue>();
    const Color line = rgb(0xb8ffc8, 0.75f);
    auto rung = [&](const std::string& name, float pitch, glm::vec2 size) {
        auto* o = ui::image(cues, name, at({0, 0}, {0, 0}, size), nullptr, line);
        o->raycastTarget = false;
        horizon->lines.push_back({obj(o), pitch});
    };
    rung("HorizonLine", 0.0f, {760, 3});
    for (int pitch : {-20, -10, 10, 20})
        rung("PitchLadder" + std::to_string(pitch), static_cast<float>(pitch),
             {pitch > 0 ? 150.0f : 110.0f, 2});
    cues->addComponent<LevelOutAssist>();
    auto* sight = cues->addComponent<GunSight>();
    auto* reticle = ui::image(cues, "GunSight", at({0, 0}, {0, 0}, {72, 72}),
                              gunsight::reticleSprite(), rgb(0x7dff9a));
    reticle->raycastTarget = false;
    auto* lead = ui::image(cues, "LeadMarker", at({0, 0}, {0, 0}, {34, 34}), gunsight::leadSprite(),
                           kAccent);
    lead->raycastTarget = false;
    sight->reticle = reticle;
    sight->leadMarker = lead;
    hidden(obj(lead));
}

// Under the countdown, between the coin and health panels and above the gunsight, which the
// opening objective would otherwise hide for its first seconds.
void buildObjective(Hud& h) {
    auto* objective =
        obj(ui::panel(h.canvas, "objecivePanel", at({0.5f, 1}, {0, -130}, {540, 124}), kPanel));
    h.lm.instruction =
        ui::image(objective, "instruction", at({0, 0.5f}, {22, 0}, {68, 68}), nullptr, kAccent);
    h.lm.instructionSprites = {iconSprite(Icon::Arrow), iconSprite(Icon::Crosshair)};
    ui::label(objective, "ObjectiveTitle", at({0.5f, 1}, {45, -8}, {420, 26}), "MISSION", 22,
              kAccent);
    h.lm.objecivePanel = objective;
    h.lm.objecivePanelText =
        ui::label(objective, "objecivePanelText", at({0.5f, 0.5f}, {45, -6}, {420, 70}), "", 20,
                  colors::white);
    auto* targets = ui::label(objective, "finalEnemyShowText", at({1, 0}, {-50, 14}, {90, 22}), "",
                              16, rgb(0xbbbbbb));
    auto* enemyLeft = objective->addComponent<EnemyLeft>();
    enemyLeft->finalEnemyShowText = targets;
    enemyLeft->enterTotalEnimes = h.selected.killTarget;
    objective->setActive(false);
}

// Highlights, subtitles and the fade of the in-level tutorial, all hidden.
void buildTutorialHints(Hud& h) {
    h.lm.joyStickEffect = hidden(obj(ui::image(
        h.canvas, "joyStickEffect", at({0, 0}, {145, 145}, {270, 270}), ringSprite(), kAccent)));
    struct Prompt {
        const char* keyboard;
        const char* gamepad;
        const char* touch;
    };
    auto subtitle = [&](const char* name, const Prompt& p) {
        // High on the screen, clear of the jet and the controls.
        auto* panel = obj(ui::panel(h.canvas, name, at({0.5f, 1}, {0, -175}, {820, 70}), kPanel));
        auto* prompt = panel->addComponent<DevicePrompt>();
        prompt->label = ui::label(panel, "Text", at({0.5f, 0.5f}, {0, 0}, {800, 60}), p.touch, 26,
                                  colors::white);
        prompt->keyboard = p.keyboard;
        prompt->gamepad = p.gamepad;
        prompt->touch = p.touch;
        return hidden(panel);
    };
    h.lm.JoySticksubTitle = subtitle(
        "JoySticksubTitle", {"Steer with the arrow keys or W A S D: Up to dive, Down to climb.",
                             "Steer with the left stick: push to dive, pull to climb.",
                             "Steer with the stick: push to dive, pull to climb."});
    h.lm.raceBtnsSubTitle = subtitle(
        "raceBtnsSubTitle",
        {"Speed up with Page Up or E, brake with Page Down or Q. Fly through the ring ahead.",
         "Speed up with the right trigger, brake with the left. Fly through the ring ahead.",
         "Speed up and brake with these buttons. Fly through the ring ahead."});
    h.lm.cruiseSubTitle = subtitle(
        "cruiseSubTitle", {"Hold Space to fire, Ctrl for a missile. Shift rolls to dodge fire.",
                           "Hold the right shoulder to fire, the left for a missile. A rolls.",
                           "Hold FIRE to shoot. Roll to dodge incoming fire."});
    // Each ring sits on its button, so it shows and hides with the button's group.
    auto ring = [&](const char* name, const char* button, float size) {
        GameObject* on = h.canvas->transform().find(button)
                             ? &h.canvas->transform().find(button)->gameObject()
                             : nullptr;
        return hidden(
            obj(ui::image(on ? on : h.canvas, name, at({0.5f, 0.5f}, {0, 0}, {size, size}),
                          ringSprite(), kAccent)));
    };
    h.lm.raceButtonEffect = {ring("BoostHighlight", "pn_Cf2/RaceControls/Boost", 120),
                             ring("BrakeHighlight", "pn_Cf2/RaceControls/Brake", 120)};
    h.lm.fireButtonEffect = ring("FireHighlight", "pn_Cf2/FireControls/Fire4", 170);
    for (const auto& r : h.lm.raceButtonEffect) r->getComponent<Image>()->raycastTarget = false;
    h.lm.fireButtonEffect->getComponent<Image>()->raycastTarget = false;
    auto* fader = overlay(h.canvas, "fader", colors::black);
    fader->raycastTarget = false;
    fader->gameObject().addComponent<FaderEffect>();
    h.lm.fader = hidden(obj(fader));
}

// The banner when the kill target is met, and the animation that follows it.
void buildCompleteBanner(Hud& h) {
    auto* banner =
        obj(ui::panel(h.canvas, "compInstruction", at({0.5f, 0.5f}, {0, 120}, {700, 90}), kPanel));
    ui::label(banner, "Text", at({0.5f, 0.5f}, {0, 0}, {680, 80}), "TARGETS DESTROYED", 44, kGood)
        ->bold = true;
    // The banner goes as the complete animation comes, three seconds later.
    banner->addComponent<HideAfter>()->delay = 3.2f;
    h.gm.compInstruction = hidden(banner);
    auto* anim = obj(overlay(h.canvas, "Complete_anim_panel", rgb(0x05080c, 0.55f)));
    ui::label(anim, "Text", at({0.5f, 0.5f}, {0, 0}, {1000, 120}), "MISSION COMPLETE", 72, kAccent)
        ->bold = true;
    h.gm.Complete_anim_panel = hidden(anim);
}

void buildPause(Hud& h) {
    GameManager& gm = h.gm;
    auto* panel = resultPanel(h.canvas, "pnPause", "PAUSED", colors::white);
    backKey(onClick(
        ui::button(panel, "btn_resume", at({0.5f, 0.5f}, {0, 70}, {300, 70}), "Resume", kGood),
        [&gm] { gm.btn_resume(); }));
    onClick(ui::button(panel, "pause_reply", at({0.5f, 0.5f}, {0, -15}, {300, 70}), "Restart"),
            [&gm] { gm.pause_reply(); });
    onClick(ui::button(panel, "btn_MainMenu_PauseHome", at({0.5f, 0.5f}, {0, -100}, {300, 70}),
                       "Main menu"),
            [&gm] { gm.btn_MainMenu_PauseHome(); });
    onClick(ui::button(panel, "SoundOn", at({0.5f, 0.5f}, {-80, -180}, {140, 54}), "Music on"),
            [&gm] { gm.SoundOn(); });
    onClick(ui::button(panel, "SoundOff", at({0.5f, 0.5f}, {80, -180}, {140, 54}), "Music off"),
            [&gm] { gm.SoundOff(); });
    ui::icon(panel, "PauseCoinIcon", at({0.5f, 0.5f}, {-60, 125}, {36, 36}), Icon::Coin, kAccent);
    panel->addComponent<ShowTotalQuantitesLeft>()->TotalScore =
        ui::label(panel, "TotalScore", at({0.5f, 0.5f}, {42, 125}, {140, 36}), "", 26, kAccent,
                  TextAnchor::MiddleLeft);
    gm.pnPause = hidden(panel);
}

// The tutorial jet carries a waypoint to the checkpoint: the behind test looks along the
// jet, and the distance is measured from the checkpoint to the jet.
void buildCheckpointMarker(Hud& h) {
    auto* checkpoint = h.lm.level1checkPoint.get();
    if (!checkpoint || !h.lm.tutPlayer) return;
    auto* marker = ui::icon(h.canvas, "img", at({0, 0}, {0, 0}, {56, 56}), Icon::Star, kAccent);
    auto* distance =
        ui::label(obj(marker), "Distance", at({0.5f, 0}, {0, -30}, {120, 26}), "", 20, kAccent);
    auto* waypoint = h.lm.tutPlayer->addComponent<MissionWayPoint>();
    waypoint->img = marker;
    waypoint->target = checkpoint;
    waypoint->Distance = distance;
    waypoint->Player = checkpoint;
    hidden(obj(marker));
}

GameObject* buildComplete(Hud& h) {
    GameManager& gm = h.gm;
    auto* panel = resultPanel(h.canvas, "pnLevelComplete", "LEVEL COMPLETE", kGood);
    ui::label(panel, "RewardTitle", at({0.5f, 0.5f}, {0, 110}, {400, 34}), "REWARD", 24,
              rgb(0xbbbbbb));
    ui::icon(panel, "RewardCoin", at({0.5f, 0.5f}, {-90, 60}, {54, 54}), Icon::Coin, kAccent);
    gm.ShowScore = ui::label(panel, "ShowScore", at({0.5f, 0.5f}, {50, 60}, {200, 60}), "0", 48,
                             kAccent, TextAnchor::MiddleLeft);
    auto* next = onClick(
        ui::button(panel, "nextButton", at({0.5f, 0.5f}, {0, -30}, {320, 76}), "Next", kGood),
        [&gm] { gm.btn_Next(); });
    gm.nextButton = obj(next);
    gm.claim = next;
    // The reward dispatcher's double-reward button.
    onClick(ui::button(panel, "Xbutton", at({0.5f, 0.5f}, {0, -115}, {320, 60}),
                       "Double reward (advert)", rgb(0x8e44ad)),
            [] {
                if (auto* ads = AdsManager::current()) ads->ShowRewardedAds();
            });
    onClick(ui::button(panel, "btn_Replay", at({0.5f, 0.5f}, {-210, -195}, {190, 58}), "Replay"),
            [&gm] { gm.btn_Replay(); });
    onClick(ui::button(panel, "btn_Levels", at({0.5f, 0.5f}, {0, -195}, {190, 58}), "Levels"),
            [&gm] { gm.btn_Levels(); });
    onClick(ui::button(panel, "btn_MainMenu", at({0.5f, 0.5f}, {210, -195}, {190, 58}), "Menu"),
            [&gm] { gm.btn_MainMenu(); });
    gm.pnLevelComplete = hidden(panel);
    return panel;
}

// Its Levels and Menu buttons share the complete panel's names: the two panels never show
// together, and a name finds the shown one.
void buildFailed(Hud& h) {
    GameManager& gm = h.gm;
    auto* panel = resultPanel(h.canvas, "pnGameOver", "MISSION FAILED", kBad);
    gm.failedReason = ui::label(panel, "Hint", at({0.5f, 0.5f}, {0, 90}, {560, 60}),
                                "Your jet is down. Try again?", 28, colors::white);
    onClick(
        ui::button(panel, "btn_Replay_Fail", at({0.5f, 0.5f}, {0, 0}, {320, 76}), "Retry", kGood),
        [&gm] { gm.btn_Replay_Fail(); });
    // Escape leaves a lost level for the level list.
    backKey(
        onClick(ui::button(panel, "btn_Levels", at({0.5f, 0.5f}, {0, -95}, {320, 62}), "Levels"),
                [&gm] { gm.btn_Levels(); }));
    onClick(ui::button(panel, "btn_MainMenu", at({0.5f, 0.5f}, {0, -175}, {320, 62}), "Menu"),
            [&gm] { gm.btn_MainMenu(); });
    gm.pnGameOver = hidden(panel);
}

void buildRewardOffer(Hud& h) {
    GameManager& gm = h.gm;
    auto* offer = resultPanel(h.canvas, "RewardCarPanel", "NEW JET UNLOCKED", kAccent);
    // The jet's own model, drawn white so the picture keeps the model's colours.
    gm.RewardCarRender = ui::image(offer, "RewardCarRender",
                                   at({0.5f, 0.5f}, {-150, 0}, {220, 220}), nullptr, colors::white);
    gm.RewardJetName = ui::label(offer, "RewardJetName", at({0.5f, 0.5f}, {-150, 128}, {280, 34}),
                                 "", 28, colors::white);
    auto bar = [&](const std::string& name, const char* title, float y) {
        ui::label(offer, name + "Title", at({0.5f, 0.5f}, {110, y + 26}, {240, 26}), title, 20,
                  rgb(0xbbbbbb), TextAnchor::MiddleLeft);
        ui::panel(offer, name + "Back", at({0.5f, 0.5f}, {110, y}, {240, 20}), rgb(0x2a3644));
        return ui::fillImage(offer, name, at({0.5f, 0.5f}, {110, y}, {240, 20}),
                             FillMethod::Horizontal, 0.0f, kGood);
    };
    gm.SpeedBar = bar("SpeedBar", "SPEED", 90);
    gm.BreakBar = bar("BreakBar", "BRAKE", 20);
    gm.HandlingBar = bar("HandlingBar", "HANDLING", -50);
    gm.CollectVehicleRewardButton =
        onClick(ui::button(offer, "CollectVehicleRewardButton",
                           at({0.5f, 0.5f}, {0, -170}, {320, 76}), "Fly it!", kGood),
                [&gm] { gm.DriveRewardCarButton(); });
    gm.RewardCarPanel = hidden(offer);
    for (const auto& r : h.content.rewardJets) {
        const auto& jet = h.content.jets.at(static_cast<std::size_t>(r.Carindex));
        gm.CarsOnLevelReward.push_back({r.carType, r.Carindex, r.carlockStatus,
                                        jetPortrait(*makeJetMesh(jetPreset(jet.meshPreset))),
                                        jet.name, r.Speed, r.Break, r.Handling});
    }
}

// The coin animation, the wallet label on the complete panel, the loading and waiting
// overlays.
void buildWalletAndOverlays(Hud& h, GameObject* completePanel) {
    auto* wallet = ui::element(h.canvas, "Wallet", at({0.5f, 0.5f}, {0, 0}, {10, 10}));
    auto* coinsUi = wallet->addComponent<updatecoins>();
    coinsUi->coins = ui::label(completePanel, "coins", at({1, 1}, {-110, -40}, {180, 40}), "", 24,
                               kAccent, TextAnchor::MiddleRight);
    auto* coinRain = ui::element(h.canvas, "coinAttraction", at({0.5f, 0.5f}, {0, 0}, {600, 400}));
    for (int i = 0; i < 7; ++i)
        ui::icon(coinRain, "Coin" + std::to_string(i),
                 at({0.5f, 0.5f},
                    {-240.0f + 80.0f * static_cast<float>(i),
                     140.0f - 25.0f * static_cast<float>(i % 3)},
                    {56, 56}),
                 Icon::Coin, kAccent);
    h.gm.coinAttraction = hidden(coinRain);
    coinsUi->coinAnim = h.gm.coinAttraction;
    auto* loading = obj(overlay(h.canvas, "loadingPanel", rgb(0x05080c)));
    ui::label(loading, "Text", at({0.5f, 0.5f}, {0, 0}, {600, 80}), "Loading...", 44,
              colors::white);
    h.gm.loadingPanel = hidden(loading);
    auto* wait = obj(overlay(h.canvas, "pnPleaseWait", rgb(0x05080c, 0.6f)));
    ui::label(wait, "Text", at({0.5f, 0.5f}, {0, 0}, {600, 80}), "Please wait", 36, colors::white);
    h.gm.pnPleaseWait = wait;
}

void addMusic(Engine& engine, GameManager& gm) {
    auto* music = engine.createObject("Music");
    auto* bg = music->addComponent<AudioSource>();
    bg->clip = synthClip(Sfx::EngineHum);
    bg->loop = true;
    bg->playOnAwake = true;
    bg->setVolume(0.25f);
    gm.Music = music;
    gm.bgmusic = bg;
    auto* jingles = engine.createObject("Jingles");
    auto* win = jingles->addComponent<AudioSource>();
    win->clip = synthClip(Sfx::JingleComplete);
    auto* lose = jingles->addComponent<AudioSource>();
    lose->clip = synthClip(Sfx::JingleFail);
    gm.completemusic = win;
    gm.failmusic = lose;
}

}  // namespace

void buildGamePlayInterface(Engine& engine, LevelManager& lm, GameManager& gm,
                            const GameContent& content) {
    // The record the scene opens with (LevelManager keeps the number in range the same way).
    const int level = std::clamp(Preferences::Instance().Level(), 1,
                                 static_cast<int>(content.levels.levels.size()));
    auto* canvas = ui::canvas(engine, "gameplay_canvas", 1);
    lm.gameplay_canvas = canvas->getComponent<Canvas>();
    Hud h{engine, lm, gm, content, content.levels.levels[static_cast<std::size_t>(level - 1)],
          canvas};
    buildMarkerHud(engine, canvas);
    buildFlightCues(h);
    buildTouchControls(h);
    buildReadouts(h);
    buildObjective(h);
    buildTutorialHints(h);
    buildCompleteBanner(h);
    buildPause(h);
    buildCheckpointMarker(h);
    GameObject* complete = buildComplete(h);
    buildFailed(h);
    buildRewardOffer(h);
    buildWalletAndOverlays(h, complete);
    addMusic(engine, gm);
}

}  // namespace kes
