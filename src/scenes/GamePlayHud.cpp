#include "scenes/GamePlayHud.h"

#include <algorithm>
#include <string>

#include "aircraft/ControlLayout.h"
#include "aircraft/PlayerController.h"
#include "enemies/MarkerHud.h"
#include "kits/flightkit/DamageManager.h"
#include "kits/flightkit/FlightHUD.h"
#include "kits/touchinput/TouchControls.h"
#include "levelplay/EnemyLeft.h"
#include "levelplay/FaderEffect.h"
#include "levelplay/GameManager.h"
#include "levelplay/HideAfter.h"
#include "levelplay/LevelContent.h"
#include "levelplay/LevelManager.h"
#include "levelplay/MissionWayPoint.h"
#include "levelplay/ScoreScript.h"
#include "levelplay/ShowTotalQuantitesLeft.h"
#include "levelplay/Statistics.h"
#include "levelplay/ThrottleButtons.h"
#include "levelplay/Timers.h"
#include "levelplay/Times_2.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/engine/Engine.h"
#include "platform/services/AdsManager.h"
#include "platform/ui/UiFactory.h"
#include "progress/Preferences.h"
#include "rewards/updatecoins.h"

namespace kes {

namespace {

using ui::at;

constexpr Color kPanel = rgb(0x101a26, 0.88f);
constexpr Color kAccent = rgb(0xffc83a);
constexpr Color kGood = rgb(0x3fb950);
constexpr Color kBad = rgb(0xd9453b);
constexpr Color kBlue = rgb(0x2f80d0);

GameObject* hidden(GameObject* o) {
    o->setActive(false);
    return o;
}

GameObject* obj(Component* c) {
    return &c->gameObject();
}

template <class F>
void onClick(Button* b, F handler) {
    b->onClick.addListener(handler);
}

// A full-screen panel with a title.
GameObject* resultPanel(GameObject* canvas, const std::string& name, const std::string& title,
                        Color titleColor) {
    auto* panel =
        obj(ui::panel(canvas, name, at({0.5f, 0.5f}, {0, 0}, {1280, 720}), rgb(0x05080c, 0.6f)));
    ui::panel(panel, "Card", at({0.5f, 0.5f}, {0, 0}, {640, 470}), kPanel);
    ui::label(panel, "Title", at({0.5f, 0.5f}, {0, 180}, {600, 70}), title, 46, titleColor)->bold =
        true;
    return panel;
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
    const LevelRecordContent& selected = content.levels.levels[static_cast<std::size_t>(level - 1)];
    auto* canvas = ui::canvas(engine, "GameplayCanvas", 1);
    lm.gameplay_canvas = canvas->getComponent<Canvas>();
    buildMarkerHud(engine, canvas);

    // ---- touch-control layer ----
    auto* controls = ui::fill(canvas, "Controls");
    gm.pn_Cf2 = controls;
    auto* stick = ui::image(controls, "Joystick", at({0, 0}, {170, 170}, {220, 220}), ringSprite(),
                            rgb(0xffffff, 0.55f));
    auto* knob = ui::image(obj(stick), "Knob", at({0.5f, 0.5f}, {0, 0}, {90, 90}), circleSprite(),
                           rgb(0xffffff, 0.7f));
    stick->gameObject().addComponent<TouchStick>()->handle = knob->rectTransform();
    auto* fire = ui::element(controls, "FireControls", at({1, 0}, {-170, 150}, {300, 240}));
    // "Fire4" is the gun and "Fire1" the missile rack, as the jet's controller reads them.
    auto* gun = ui::iconButton(fire, "Fire4", at({0.5f, 0.5f}, {50, -20}, {120, 120}),
                               Icon::Crosshair, kBad);
    auto* missile =
        ui::iconButton(fire, "Fire1", at({0.5f, 0.5f}, {-80, 60}, {90, 90}), Icon::Arrow, kBlue);
    gun->gameObject().addComponent<TouchButton>("Fire4");
    gm.missilebutton = missile->gameObject().addComponent<TouchButton>("Fire1");
    gm.fakebtnimgMissile = ui::icon(fire, "MissileCooling", at({0.5f, 0.5f}, {-80, 60}, {90, 90}),
                                    Icon::Arrow, rgb(0x444444, 0.9f));
    gm.unfillerMissile =
        ui::fillImage(fire, "MissileFill", at({0.5f, 0.5f}, {-80, 60}, {96, 96}),
                      FillMethod::Radial360, 1.0f, rgb(0xffffff, 0.5f), circleSprite());
    gm.fakebtnimgMissile->setEnabled(false);
    gm.unfillerMissile->setEnabled(false);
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
    auto* roll = ui::element(controls, "RollControl", at({1, 0}, {-420, 220}, {110, 110}));
    auto* rollButton =
        ui::iconButton(roll, "Roll", at({0.5f, 0.5f}, {0, 0}, {90, 90}), Icon::Replay, kAccent);
    gm.flipbutton = rollButton->gameObject().addComponent<TouchButton>("Roll");
    gm.fakebtnimg = ui::icon(roll, "RollCooling", at({0.5f, 0.5f}, {0, 0}, {90, 90}), Icon::Replay,
                             rgb(0x444444, 0.9f));
    gm.unfiller = ui::fillImage(roll, "RollFill", at({0.5f, 0.5f}, {0, 0}, {96, 96}),
                                FillMethod::Radial360, 1.0f, rgb(0xffffff, 0.5f), circleSprite());
    gm.fakebtnimg->setEnabled(false);
    gm.unfiller->setEnabled(false);
    // Controls the player moved in the layout editor stand where they were put.
    attachControlLayout(*controls);
    // Revealed group by group in the tutorial: 1 alone, then 4 and 0.
    lm.UiTutComponents = {fire, race, ammo, speedo, roll};
    for (auto& c : lm.UiTutComponents) c->setActive(false);

    // ---- heads-up display ----
    auto* hud = ui::fill(canvas, "HUD");
    gm.pnGamePlay = hud;
    lm.gameplayPanel = hud;
    ui::panel(hud, "CoinsBack", at({0, 1}, {130, -42}, {230, 56}), kPanel);
    ui::icon(hud, "CoinIcon", at({0, 1}, {42, -42}, {44, 44}), Icon::Coin, kAccent);
    auto* coinsLabel = ui::label(hud, "Coins", at({0, 1}, {150, -42}, {160, 44}), "0", 30,
                                 colors::white, TextAnchor::MiddleLeft);
    auto* score = hud->addComponent<ScoreScript>();
    score->textScore = coinsLabel;
    ui::panel(hud, "HealthBack", at({0, 1}, {130, -106}, {230, 56}), kPanel);
    ui::icon(hud, "HealthIcon", at({0, 1}, {42, -106}, {40, 40}), Icon::Plus, kGood);
    auto* health = ui::label(hud, "Health", at({0, 1}, {150, -102}, {160, 40}), "100%", 28,
                             colors::white, TextAnchor::MiddleLeft);
    ui::panel(hud, "HealthBarBack", at({0, 1}, {150, -144}, {190, 8}), rgb(0x2a3644));
    auto* healthBar = ui::fillImage(hud, "HealthBar", at({0, 1}, {150, -144}, {190, 8}),
                                    FillMethod::Horizontal, 1.0f, kGood);
    for (auto& jet : lm.PlayerJets) {
        if (!jet) continue;
        if (auto* damage = jet->getComponent<DamageManager>()) damage->HealthBar = healthBar;
        if (auto* readout = jet->getComponent<FlightHUD>()) {
            readout->SpeedText = speedText;
            readout->AmmoText = ammoText;
        }
    }
    auto* stats = hud->addComponent<Statistics>();
    stats->scores = coinsLabel;
    stats->HealthText = health;

    ui::panel(hud, "TimeBack", at({0.5f, 1}, {0, -44}, {200, 64}), kPanel);
    auto* countdown =
        ui::label(hud, "Countdown", at({0.5f, 1}, {0, -44}, {190, 56}), "120", 40, colors::white);
    countdown->bold = true;
    // The countdown runs from the scene's start whatever the display shows.
    auto* levelClock = engine.createObject("LevelCountdown")->addComponent<Timers>();
    levelClock->Timess = countdown;
    levelClock->timess = selected.timeLimit;
    auto* launchClock =
        ui::label(hud, "LaunchClock", at({0.5f, 1}, {0, -96}, {160, 30}), "00:10", 22, kAccent);
    auto* clock = hud->addComponent<Times_2>();
    clock->timer = launchClock;

    // Corner-anchored elements are placed by their corner (the pivot sits on the anchor).
    ui::panel(hud, "EnemiesBack", at({1, 1}, {-130, -14}, {200, 84}), kPanel);
    ui::label(hud, "EnemiesTitle", at({1, 1}, {-135, -18}, {190, 26}), "ENEMIES LEFT", 18,
              rgb(0xbbbbbb));
    auto* enemies =
        ui::label(hud, "EnemyCounter", at({1, 1}, {-135, -44}, {190, 48}), "0", 36, kBad);
    enemies->bold = true;
    lm.enemyCounter = enemies;

    auto* buttons = ui::element(hud, "HudButtons", at({1, 1}, {-20, -14}, {100, 190}));
    lm.gameplayButtons = buttons;
    auto* pause =
        ui::iconButton(buttons, "PauseButton", at({0.5f, 1}, {0, -40}, {70, 70}), Icon::Pause);
    onClick(pause, [&gm] { gm.btn_pause(); });
    lm.pauseButton = pause;
    auto* cam =
        ui::iconButton(buttons, "CameraButton", at({0.5f, 1}, {0, -125}, {70, 70}), Icon::Camera);
    cam->onClick.addListener([] {
        if (auto* pilot = PlayerController::instance) pilot->ChangeVieew();
    });
    lm.camButton = cam;
    hud->setActive(false);
    buttons->setActive(false);

    // ---- objective panel ----
    auto* objective =
        obj(ui::panel(canvas, "ObjectivePanel", at({0.5f, 0.5f}, {0, 115}, {760, 150}), kPanel));
    auto* instruction =
        ui::image(objective, "Instruction", at({0, 0.5f}, {30, 0}, {100, 100}), nullptr, kAccent);
    lm.instruction = instruction;
    lm.instructionSprites = {iconSprite(Icon::Arrow), iconSprite(Icon::Crosshair)};
    ui::label(objective, "ObjectiveTitle", at({0.5f, 1}, {80, -10}, {560, 30}), "MISSION", 24,
              kAccent);
    auto* objectiveText = ui::label(objective, "ObjectiveText",
                                    at({0.5f, 0.5f}, {80, -8}, {560, 90}), "", 24, colors::white);
    lm.objecivePanel = objective;
    lm.objecivePanelText = objectiveText;
    auto* targets = ui::label(objective, "TargetCount", at({1, 0}, {-70, 18}, {120, 26}), "", 18,
                              rgb(0xbbbbbb));
    auto* enemyLeft = objective->addComponent<EnemyLeft>();
    enemyLeft->finalEnemyShowText = targets;
    enemyLeft->enterTotalEnimes = selected.killTarget;
    objective->setActive(false);

    // ---- tutorial hints ----
    lm.joyStickEffect = hidden(obj(ui::image(
        canvas, "JoystickHighlight", at({0, 0}, {145, 145}, {270, 270}), ringSprite(), kAccent)));
    auto subtitle = [&](const char* name, const char* text) {
        // High on the screen, clear of the jet and the controls.
        auto* panel = obj(ui::panel(canvas, name, at({0.5f, 1}, {0, -175}, {820, 70}), kPanel));
        ui::label(panel, "Text", at({0.5f, 0.5f}, {0, 0}, {800, 60}), text, 26, colors::white);
        return hidden(panel);
    };
    lm.JoySticksubTitle =
        subtitle("JoystickSubtitle", "Steer with the stick: push to dive, pull to climb.");
    lm.raceBtnsSubTitle = subtitle(
        "RaceSubtitle", "Speed up and brake with these buttons. Fly through the ring ahead.");
    lm.cruiseSubTitle =
        subtitle("CruiseSubtitle", "Hold FIRE to shoot. Roll to dodge incoming fire.");
    lm.raceButtonEffect = {
        hidden(obj(ui::image(canvas, "BoostHighlight", at({1, 0}, {-510, 90}, {120, 120}),
                             ringSprite(), kAccent))),
        hidden(obj(ui::image(canvas, "BrakeHighlight", at({1, 0}, {-410, 90}, {120, 120}),
                             ringSprite(), kAccent)))};
    auto* fader =
        ui::image(canvas, "Fader", at({0.5f, 0.5f}, {0, 0}, {1280, 720}), nullptr, colors::black);
    fader->raycastTarget = false;
    fader->gameObject().addComponent<FaderEffect>();
    lm.fader = hidden(obj(fader));

    // ---- banner and animation panel ----
    auto* banner =
        obj(ui::panel(canvas, "CompleteBanner", at({0.5f, 0.5f}, {0, 120}, {700, 90}), kPanel));
    ui::label(banner, "Text", at({0.5f, 0.5f}, {0, 0}, {680, 80}), "TARGETS DESTROYED", 44, kGood)
        ->bold = true;
    // The banner goes as the complete animation comes, three seconds later.
    banner->addComponent<HideAfter>()->delay = 3.2f;
    gm.compInstruction = hidden(banner);
    auto* anim = obj(ui::panel(canvas, "CompleteAnimation", at({0.5f, 0.5f}, {0, 0}, {1280, 720}),
                               rgb(0x05080c, 0.55f)));
    ui::label(anim, "Text", at({0.5f, 0.5f}, {0, 0}, {1000, 120}), "MISSION COMPLETE", 72, kAccent)
        ->bold = true;
    gm.Complete_anim_panel = hidden(anim);

    // ---- pause panel ----
    auto* pausePanel = resultPanel(canvas, "PausePanel", "PAUSED", colors::white);
    onClick(ui::button(pausePanel, "ResumeButton", at({0.5f, 0.5f}, {0, 70}, {300, 70}), "Resume",
                       kGood),
            [&gm] { gm.btn_resume(); });
    onClick(ui::button(pausePanel, "PauseReplayButton", at({0.5f, 0.5f}, {0, -15}, {300, 70}),
                       "Restart"),
            [&gm] { gm.pause_reply(); });
    onClick(ui::button(pausePanel, "PauseHomeButton", at({0.5f, 0.5f}, {0, -100}, {300, 70}),
                       "Main menu"),
            [&gm] { gm.btn_MainMenu_PauseHome(); });
    onClick(ui::button(pausePanel, "SoundOnButton", at({0.5f, 0.5f}, {-80, -180}, {140, 54}),
                       "Music on"),
            [&gm] { gm.SoundOn(); });
    onClick(ui::button(pausePanel, "SoundOffButton", at({0.5f, 0.5f}, {80, -180}, {140, 54}),
                       "Music off"),
            [&gm] { gm.SoundOff(); });
    ui::icon(pausePanel, "PauseCoinIcon", at({0.5f, 0.5f}, {-60, 125}, {36, 36}), Icon::Coin,
             kAccent);
    pausePanel->addComponent<ShowTotalQuantitesLeft>()->TotalScore =
        ui::label(pausePanel, "PauseCoins", at({0.5f, 0.5f}, {30, 125}, {140, 36}), "", 26, kAccent,
                  TextAnchor::MiddleLeft);
    gm.pnPause = hidden(pausePanel);

    // The tutorial jet carries a waypoint to the checkpoint: the behind test looks along the
    // jet, and the distance is measured from the checkpoint to the jet.
    if (auto* checkpoint = lm.level1checkPoint.get(); checkpoint && lm.tutPlayer) {
        auto* marker =
            ui::icon(canvas, "CheckpointMarker", at({0, 0}, {0, 0}, {56, 56}), Icon::Star, kAccent);
        auto* distance =
            ui::label(obj(marker), "Distance", at({0.5f, 0}, {0, -30}, {120, 26}), "", 20, kAccent);
        auto* waypoint = lm.tutPlayer->addComponent<MissionWayPoint>();
        waypoint->img = marker;
        waypoint->target = checkpoint;
        waypoint->Distance = distance;
        waypoint->Player = checkpoint;
        hidden(obj(marker));
    }

    // ---- complete panel ----
    auto* complete = resultPanel(canvas, "CompletePanel", "LEVEL COMPLETE", kGood);
    ui::label(complete, "RewardTitle", at({0.5f, 0.5f}, {0, 110}, {400, 34}), "REWARD", 24,
              rgb(0xbbbbbb));
    ui::icon(complete, "RewardCoin", at({0.5f, 0.5f}, {-90, 60}, {54, 54}), Icon::Coin, kAccent);
    auto* reward = ui::label(complete, "Reward", at({0.5f, 0.5f}, {50, 60}, {200, 60}), "0", 48,
                             kAccent, TextAnchor::MiddleLeft);
    gm.ShowScore = reward;
    auto* next =
        ui::button(complete, "NextButton", at({0.5f, 0.5f}, {0, -30}, {320, 76}), "Next", kGood);
    onClick(next, [&gm] { gm.btn_Next(); });
    gm.nextButton = obj(next);
    gm.claim = next;
    auto* doubled =
        ui::button(complete, "DoubleRewardButton", at({0.5f, 0.5f}, {0, -115}, {320, 60}),
                   "Double reward (advert)", rgb(0x8e44ad));
    onClick(doubled, [] {
        if (auto* ads = AdsManager::current()) ads->ShowRewardedAds();
    });
    onClick(
        ui::button(complete, "ReplayButton", at({0.5f, 0.5f}, {-210, -195}, {190, 58}), "Replay"),
        [&gm] { gm.btn_Replay(); });
    onClick(ui::button(complete, "LevelsButton", at({0.5f, 0.5f}, {0, -195}, {190, 58}), "Levels"),
            [&gm] { gm.btn_Levels(); });
    onClick(ui::button(complete, "MenuButton", at({0.5f, 0.5f}, {210, -195}, {190, 58}), "Menu"),
            [&gm] { gm.btn_MainMenu(); });
    gm.pnLevelComplete = hidden(complete);

    // ---- failed panel ----
    auto* failed = resultPanel(canvas, "FailedPanel", "MISSION FAILED", kBad);
    ui::label(failed, "Hint", at({0.5f, 0.5f}, {0, 90}, {560, 60}), "Your jet is down. Try again?",
              28, colors::white);
    onClick(ui::button(failed, "RetryButton", at({0.5f, 0.5f}, {0, 0}, {320, 76}), "Retry", kGood),
            [&gm] { gm.btn_Replay_Fail(); });
    onClick(ui::button(failed, "FailLevelsButton", at({0.5f, 0.5f}, {0, -95}, {320, 62}), "Levels"),
            [&gm] { gm.btn_Levels(); });
    onClick(ui::button(failed, "FailMenuButton", at({0.5f, 0.5f}, {0, -175}, {320, 62}), "Menu"),
            [&gm] { gm.btn_MainMenu(); });
    gm.pnGameOver = hidden(failed);

    // ---- reward-jet offer ----
    auto* offer = resultPanel(canvas, "RewardJetPanel", "NEW JET UNLOCKED", kAccent);
    gm.RewardCarRender =
        ui::image(offer, "JetPicture", at({0.5f, 0.5f}, {-150, 20}, {200, 200}), nullptr, kAccent);
    auto bar = [&](const char* name, const char* title, float y) {
        ui::label(offer, (std::string(name) + "Title").c_str(),
                  at({0.5f, 0.5f}, {110, y + 26}, {240, 26}), title, 20, rgb(0xbbbbbb),
                  TextAnchor::MiddleLeft);
        ui::panel(offer, (std::string(name) + "Back").c_str(),
                  at({0.5f, 0.5f}, {110, y}, {240, 20}), rgb(0x2a3644));
        auto* fill = ui::fillImage(offer, name, at({0.5f, 0.5f}, {110, y}, {240, 20}),
                                   FillMethod::Horizontal, 0.0f, kGood);
        return fill;
    };
    gm.SpeedBar = bar("SpeedBar", "SPEED", 90);
    gm.BreakBar = bar("BrakeBar", "BRAKE", 20);
    gm.HandlingBar = bar("HandlingBar", "HANDLING", -50);
    auto* collect = ui::button(offer, "CollectButton", at({0.5f, 0.5f}, {0, -170}, {320, 76}),
                               "Fly it!", kGood);
    onClick(collect, [&gm] { gm.DriveRewardCarButton(); });
    gm.CollectVehicleRewardButton = collect;
    gm.RewardCarPanel = hidden(offer);
    for (const auto& r : content.rewardJets)
        gm.CarsOnLevelReward.push_back({r.carType, r.Carindex, r.carlockStatus,
                                        iconSprite(Icon::Star), r.Speed, r.Break, r.Handling});

    // ---- coin animation, wallet label, loading and waiting overlays ----
    auto* wallet = ui::element(canvas, "Wallet", at({0.5f, 0.5f}, {0, 0}, {10, 10}));
    auto* coinsUi = wallet->addComponent<updatecoins>();
    auto* walletLabel = ui::label(complete, "Balance", at({1, 1}, {-110, -40}, {180, 40}), "", 24,
                                  kAccent, TextAnchor::MiddleRight);
    coinsUi->coins = walletLabel;
    auto* coinRain = ui::element(canvas, "CoinAnimation", at({0.5f, 0.5f}, {0, 0}, {600, 400}));
    for (int i = 0; i < 7; ++i)
        ui::icon(coinRain, "Coin" + std::to_string(i),
                 at({0.5f, 0.5f},
                    {-240.0f + 80.0f * static_cast<float>(i),
                     140.0f - 25.0f * static_cast<float>(i % 3)},
                    {56, 56}),
                 Icon::Coin, kAccent);
    gm.coinAttraction = hidden(coinRain);
    coinsUi->coinAnim = gm.coinAttraction;
    auto* loading = obj(
        ui::panel(canvas, "LoadingPanel", at({0.5f, 0.5f}, {0, 0}, {1280, 720}), rgb(0x05080c)));
    ui::label(loading, "Text", at({0.5f, 0.5f}, {0, 0}, {600, 80}), "Loading...", 44,
              colors::white);
    gm.loadingPanel = hidden(loading);
    auto* wait = obj(ui::panel(canvas, "PleaseWait", at({0.5f, 0.5f}, {0, 0}, {1280, 720}),
                               rgb(0x05080c, 0.6f)));
    ui::label(wait, "Text", at({0.5f, 0.5f}, {0, 0}, {600, 80}), "Please wait", 36, colors::white);
    gm.pnPleaseWait = wait;

    addMusic(engine, gm);
}

}  // namespace kes
