#pragma once
// The gameplay scene on the headless backend with an in-memory store, a memory
// analytics sink, the development advert manager and remote settings.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "levelplay/GameManager.h"
#include "levelplay/LevelContent.h"
#include "levelplay/LevelManager.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/services/AdsManager.h"
#include "platform/services/Analytics.h"
#include "platform/services/RemoteSettings.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvents.h"
#include "progress/Preferences.h"
#include "progress/StoreKeys.h"
#include "scenes/EnvironmentScenes.h"
#include "scenes/GamePlayScene.h"

namespace kes::test {

class GamePlayTest : public ::testing::Test {
protected:
    GamePlayTest() : backend(engine), content(loadGameContent(contentDir())) {
        Random::seed(5);
        store = engine.addSystem(KeyValueStore::inMemory());
        ads = engine.addSystem(std::make_unique<AdsManager>());
        remote = engine.addSystem(std::make_unique<RemoteSettings>());
        events = std::make_shared<MemoryAnalyticsSink>();
        Analytics::setSink(events);
        engine.scenes().registerScene(kGamePlaySceneName,
                                      [this](Engine& e) { buildGamePlayScene(e, content); });
        registerEnvironmentScenes(engine);
        for (const char* name : {"Loading", "DidivarovuDoda"})
            engine.scenes().registerScene(name, [](Engine& e) { e.createObject("Placeholder"); });
    }
    ~GamePlayTest() override { Analytics::setSink(nullptr); }

    // Opens level n; the scene is built at the end of this frame and starts in the next.
    void startLevel(int n, bool tutorialDone = true) {
        store->setInt(keys::kLevel, n);
        if (tutorialDone) store->setInt(keys::kLevelNo1Tut, 1);
        engine.scenes().loadScene(kGamePlaySceneName);
        backend.step();
    }
    // Frames of `s` seconds at 60 frames a second.
    static int frames(double s) { return static_cast<int>(std::lround(s * 60.0)); }
    void run(double s) { backend.run(frames(s)); }

    LevelManager& lm() { return *LevelManager::Instance; }
    GameManager& gm() { return *GameManager::instance; }
    int get(const std::string& key, int def = 0) const { return store->getInt(key, def); }
    bool shown(const Ref<GameObject>& o) const { return o && o->activeInHierarchy(); }
    bool shown(const char* name) const { return engine.find(name) != nullptr; }
    Button* button(const char* name) const {
        auto* o = engine.find(name);
        return o ? o->getComponent<Button>() : nullptr;
    }
    // Presses a button through the interface's pointer path, as a player would.
    void press(const char* name) {
        auto* b = button(name);
        ASSERT_NE(b, nullptr) << name << " is not on screen";
        const auto result = UiEvents::click(*b);
        ASSERT_TRUE(result.ok) << name << ": " << result.reason;
    }
    void killAll(int count) {
        for (int i = 0; i < count; ++i) lm().KillReport(nullptr, KillSource::Unit);
    }
    // Kills every enemy of the level and runs until the complete or reward panel is up.
    void completeLevel() {
        killAll(lm().currentRecord().totalEnimies);
        ASSERT_TRUE(backend.runUntil(
            [&] { return shown(gm().pnLevelComplete) || shown(gm().RewardCarPanel); }, frames(10)));
    }
    // The jet set off from `start` `seconds` ago, flying straight ahead along +z at no
    // more than its top speed.
    static void expectSetOffFrom(GameObject* jet, glm::vec3 start, double seconds) {
        ASSERT_NE(jet, nullptr);
        const glm::vec3 p = jet->transform().position();
        EXPECT_NEAR(p.x, start.x, 0.5f);
        EXPECT_NEAR(p.y, start.y, 0.5f);
        EXPECT_GE(p.z, start.z - 0.01f);
        EXPECT_LE(p.z, start.z + 200.0f * static_cast<float>(seconds) + 0.5f);
    }
    std::vector<std::string> eventNames() const { return events->names(); }
    std::string openScene() {
        auto open = engine.scenes().openScenes();
        return open.empty() ? "" : open.front().name;
    }

    Engine engine;
    HeadlessBackend backend;
    GameContent content;
    KeyValueStore* store = nullptr;
    AdsManager* ads = nullptr;
    RemoteSettings* remote = nullptr;
    std::shared_ptr<MemoryAnalyticsSink> events;
};

}  // namespace kes::test
