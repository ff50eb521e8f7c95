#pragma once
// The start-up scenes on the headless backend: an in-memory store, a memory analytics
// sink, the advert manager, the application services and device input. The menu and
// gameplay scenes are empty stand-ins, so a test sees only the chain's own moves.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/DeviceInput.h"
#include "platform/services/AdsManager.h"
#include "platform/services/Analytics.h"
#include "platform/services/AppServices.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEvents.h"

namespace kes::test {

class StartupTest : public ::testing::Test {
protected:
    StartupTest() : backend(engine) {
        input = engine.addSystem(std::make_unique<DeviceInput>());
        store = engine.addSystem(KeyValueStore::inMemory());
        ads = engine.addSystem(std::make_unique<AdsManager>());
        app = engine.addSystem(std::make_unique<AppServices>());
        events = std::make_shared<MemoryAnalyticsSink>();
        Analytics::setSink(events);
        for (const char* name : {"DidivarovuDoda", "DevadiGamePlay"})
            engine.scenes().registerScene(name, [](Engine& e) { e.createObject("StandIn"); });
    }
    ~StartupTest() override {
        Analytics::setSink(nullptr);
        Log::setEnabled(true);
    }

    static int frames(double s) { return static_cast<int>(std::lround(s * 60.0)); }
    void run(double s) { backend.run(frames(s)); }
    // Loads a scene: built at the end of this frame, started in the next.
    void open(const std::string& scene) {
        engine.scenes().loadScene(scene);
        backend.step();
    }
    bool shown(const std::string& name) const { return engine.find(name) != nullptr; }
    bool isOpen(const std::string& scene) { return engine.scenes().isOpen(scene); }
    int count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events->names()) n += e == event;
        return n;
    }
    int requests(const std::string& advert) const {
        int n = 0;
        for (const auto& r : ads->requests()) n += r.name == advert;
        return n;
    }
    void press(const std::string& name) {
        auto* o = engine.find(name);
        ASSERT_NE(o, nullptr) << name << " is not on screen";
        auto* b = o->getComponent<Button>();
        ASSERT_NE(b, nullptr) << name << " is not a button";
        const auto result = UiEvents::click(*b);
        ASSERT_TRUE(result.ok) << name << ": " << result.reason;
    }

    Engine engine;
    HeadlessBackend backend;
    DeviceInput* input = nullptr;
    KeyValueStore* store = nullptr;
    AdsManager* ads = nullptr;
    AppServices* app = nullptr;
    std::shared_ptr<MemoryAnalyticsSink> events;
};

}  // namespace kes::test
