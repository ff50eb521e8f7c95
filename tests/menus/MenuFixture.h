#pragma once
// The menu scene on the headless backend with a memory store, the advert manager paying
// through the reward dispatcher, remote switches and an analytics sink that keeps every event.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/ScriptHooks.h"
#include "levelplay/MenuHandOver.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/services/AdsManager.h"
#include "platform/services/Analytics.h"
#include "platform/services/RemoteSettings.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEvents.h"
#include "progress/StoreKeys.h"
#include "rewards/RewardManager.h"
#include "scenes/SceneList.h"

namespace kes::test {

class MenuTest : public ::testing::Test {
protected:
    MenuTest() : backend(engine) {
        store = engine.addSystem(KeyValueStore::inMemory());
        ads = engine.addSystem(std::make_unique<AdsManager>());
        // As the game's services do: every completed rewarded advert pays through the
        // scene's dispatcher.
        payRewardedAdvertsThroughDispatcher(*ads);
        remote = engine.addSystem(std::make_unique<RemoteSettings>());
        events = std::make_shared<MemoryAnalyticsSink>();
        Analytics::setSink(events);
        registerAllScenes(engine);
        MenuHandOver::fromgamePlay = false;
    }
    ~MenuTest() override {
        Analytics::setSink(nullptr);
        MenuHandOver::fromgamePlay = false;
    }

    // Loads the menu scene and runs its first frames.
    void openMenu() {
        engine.scenes().loadScene("DidivarovuDoda");
        backend.run(2);
    }
    void switchesOn(std::map<std::string, bool> values) {
        remote->setSource(std::make_unique<FixedRemoteSource>(std::move(values)));
        remote->FetchAndActivate();
        backend.step();
    }
    GameObject* object(const std::string& path) { return findObjectByPath(engine, path); }
    bool shown(const std::string& path) {
        auto* o = object(path);
        return o && o->activeInHierarchy();
    }
    // Presses a button as a pointer would, then runs one frame.
    void press(const std::string& path) {
        auto* o = object(path);
        ASSERT_NE(o, nullptr) << path;
        auto* b = o->getComponent<Button>();
        ASSERT_NE(b, nullptr) << path;
        const UiResult r = UiEvents::click(*b);
        ASSERT_TRUE(r.ok) << path << " " << r.reason;
        backend.step();
    }
    int requests(const std::string& name) const {
        int n = 0;
        for (const auto& r : ads->requests()) n += r.name == name;
        return n;
    }
    // The main panel to the level list of mode `modeId`.
    void toLevelList(int modeId = 0) {
        press("PLayMode");
        press("playButton");
        press("modeBtn" + std::to_string(modeId));
        press("startBtn");
    }

    Engine engine;
    HeadlessBackend backend;
    KeyValueStore* store = nullptr;
    AdsManager* ads = nullptr;
    RemoteSettings* remote = nullptr;
    std::shared_ptr<MemoryAnalyticsSink> events;
};

}  // namespace kes::test
