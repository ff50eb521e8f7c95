#include "scenes/PlaceholderMenu.h"

#include <algorithm>
#include <string>

#include "analytics/RemoteConfig.h"
#include "levelplay/LevelContent.h"
#include "levelplay/MenuHandOver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UiFactory.h"
#include "progress/Preferences.h"
#include "progress/StoreKeys.h"
#include "rewards/Wallet.h"

namespace kes {

namespace {

using ui::at;

bool jetOwned(int n) {
    return n == 0 || KeyValueStore::current().getInt(keys::jetKey(n), 0) == 1;
}

int lastOpenLevel() {
    return std::clamp(Preferences::Instance().LevelUnlock(), 1, kLevelCount);
}

}  // namespace

void PlaceholderMenu::start() {
    Time::setTimeScale(1.0f);
    // Every menu visit fetches the remote switches afresh.
    if (auto* remote = RemoteConfig::instance) remote->FetchDataAsync();
    level_ = std::clamp(Preferences::Instance().Level(), 1, lastOpenLevel());
    jet_ = Preferences::GetCurrentPlayer();
    if (jet_ < 0 || jet_ >= kJetCount || !jetOwned(jet_)) jet_ = 0;
    if (auto* note = noteLabel.get())
        note->text = MenuHandOver::fromgamePlay ? "Pick a level" : "Kestrovane";
    MenuHandOver::fromgamePlay = false;
}

void PlaceholderMenu::update() {
    if (auto* l = levelLabel.get()) l->text = "Level " + std::to_string(level_);
    if (auto* l = jetLabel.get()) {
        const auto& jets = gameContent().jets;
        l->text = jet_ < static_cast<int>(jets.size()) ? jets[static_cast<std::size_t>(jet_)].name
                                                       : "Jet " + std::to_string(jet_);
    }
    if (auto* l = coinsLabel.get()) l->text = std::to_string(wallet::coins());
}

void PlaceholderMenu::changeLevel(int step) {
    level_ = std::clamp(level_ + step, 1, lastOpenLevel());
}

void PlaceholderMenu::changeJet(int step) {
    for (int i = 0; i < kJetCount; ++i) {
        jet_ = (jet_ + step + kJetCount) % kJetCount;
        if (jetOwned(jet_)) return;
    }
}

void PlaceholderMenu::play() {
    Preferences::Instance().setLevel(level_);
    Preferences::SetCurrentPlayer(jet_);
    engine().scenes().loadScene("Loading");
}

void PlaceholderLoading::start() {
    Time::setTimeScale(1.0f);
}

void PlaceholderLoading::update() {
    elapsed_ += Time::deltaTime();
    if (auto* b = bar.get()) b->setFillAmount(std::min(1.0f, elapsed_ / duration));
    if (elapsed_ >= duration - 1e-4f && !loading_) {
        loading_ = true;
        engine().scenes().loadScene("DevadiGamePlay");
    }
}

void buildPlaceholderMenuScene(Engine& engine) {
    auto* canvas = ui::canvas(engine, "MenuCanvas");
    ui::panel(canvas, "Back", at({0.5f, 0.5f}, {0, 0}, {1280, 720}), rgb(0x0e1822));
    ui::label(canvas, "Title", at({0.5f, 1}, {0, -90}, {900, 90}), "KESTROVANE", 72, rgb(0xffc83a))
        ->bold = true;
    auto* menu = canvas->addComponent<PlaceholderMenu>();
    menu->noteLabel =
        ui::label(canvas, "Note", at({0.5f, 1}, {0, -160}, {700, 40}), "", 26, rgb(0xbbbbbb));
    menu->levelLabel = ui::label(canvas, "Level", at({0.5f, 0.5f}, {0, 80}, {320, 60}), "", 40);
    menu->jetLabel = ui::label(canvas, "Jet", at({0.5f, 0.5f}, {0, -10}, {320, 60}), "", 36);
    ui::icon(canvas, "CoinIcon", at({1, 1}, {-200, -40}, {40, 40}), Icon::Coin, rgb(0xffc83a));
    menu->coinsLabel = ui::label(canvas, "Coins", at({1, 1}, {-100, -40}, {150, 40}), "", 28,
                                 colors::white, TextAnchor::MiddleLeft);
    auto wire = [&](const char* name, glm::vec2 pos, glm::vec2 size, const char* text, auto fn) {
        ui::button(canvas, name, at({0.5f, 0.5f}, pos, size), text)->onClick.addListener(fn);
    };
    wire("PreviousLevelButton", {-230, 80}, {80, 60}, "<", [menu] { menu->changeLevel(-1); });
    wire("NextLevelButton", {230, 80}, {80, 60}, ">", [menu] { menu->changeLevel(1); });
    wire("PreviousJetButton", {-230, -10}, {80, 60}, "<", [menu] { menu->changeJet(-1); });
    wire("NextJetButton", {230, -10}, {80, 60}, ">", [menu] { menu->changeJet(1); });
    wire("PlayButton", {0, -130}, {320, 80}, "Play", [menu] { menu->play(); });
}

void buildPlaceholderLoadingScene(Engine& engine) {
    auto* canvas = ui::canvas(engine, "LoadingCanvas");
    ui::panel(canvas, "Back", at({0.5f, 0.5f}, {0, 0}, {1280, 720}), rgb(0x05080c));
    ui::label(canvas, "Text", at({0.5f, 0.5f}, {0, 60}, {600, 70}), "Loading...", 44);
    ui::panel(canvas, "BarBack", at({0.5f, 0.5f}, {0, -30}, {620, 30}), rgb(0x2a3644));
    auto* loading = canvas->addComponent<PlaceholderLoading>();
    loading->bar = ui::fillImage(canvas, "Bar", at({0.5f, 0.5f}, {0, -30}, {620, 30}),
                                 FillMethod::Horizontal, 0.0f, rgb(0x3fb950));
}

void registerPlaceholderScenes(Engine& engine) {
    auto& scenes = engine.scenes();
    if (!scenes.isRegistered("DidivarovuDoda"))
        scenes.registerScene("DidivarovuDoda", buildPlaceholderMenuScene);
    if (!scenes.isRegistered("Loading"))
        scenes.registerScene("Loading", buildPlaceholderLoadingScene);
}

}  // namespace kes
