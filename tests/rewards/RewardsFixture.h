#pragma once
// The development scene "rewards" (the three panels and a dispatcher) on the headless
// backend, with an in-memory store, the development advert manager paying through the
// dispatcher, and a device clock that starts at a fixed time and moves only when told or
// with the frames.
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/services/AdsManager.h"
#include "platform/services/DateTime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvents.h"
#include "progress/StoreKeys.h"
#include "rewards/DateTimeText.h"
#include "rewards/RewardClock.h"
#include "rewards/RewardManager.h"
#include "scenes/RewardPanels.h"

namespace kes::test {

// 10 March 2026, 12:00:00.
inline ClockTime startOfTest() {
    using namespace std::chrono;
    return sys_days{year{2026} / March / 10} + hours{12};
}

class RewardsTest : public ::testing::Test {
protected:
    RewardsTest() : backend(engine) {
        Random::seed(7);
        store = engine.addSystem(KeyValueStore::inMemory());
        DateTime::useManualClock(static_cast<double>(startOfTest().time_since_epoch().count()));
        engine.addSystem(std::make_unique<ManualClockTicker>());
        ads = engine.addSystem(std::make_unique<AdsManager>(AdsManager::Settings{2.0, 5.0}));
        payRewardedAdvertsThroughDispatcher(*ads);
        Log::setSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors.push_back(line);
        });
        engine.scenes().registerScene("rewards", buildRewardsScene);
    }
    ~RewardsTest() override {
        Log::setSink(nullptr);
        DateTime::useSystemClock();
    }

    // Builds the scene at the end of the first frame; it starts in the second.
    void openScene() {
        engine.scenes().loadScene("rewards");
        backend.run(2);
    }
    static int frames(double s) { return static_cast<int>(std::lround(s * 60.0)); }
    void run(double s) { backend.run(frames(s)); }
    ClockTime now() const { return rewardClockNow(); }
    void moveClock(std::chrono::seconds by) { DateTime::moveBy(static_cast<double>(by.count())); }

    int get(const std::string& key, int def = 0) const { return store->getInt(key, def); }
    GameObject* find(const char* name) const { return engine.find(name); }
    bool shown(const char* name) const { return find(name) != nullptr; }
    std::string text(const char* name) const {
        auto* o = find(name);
        auto* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : "<" + std::string(name) + " not on screen>";
    }
    bool live(const char* name) const {
        auto* o = find(name);
        auto* b = o ? o->getComponent<Button>() : nullptr;
        return b && b->isInteractable();
    }
    // Presses a button through the interface's pointer path, as a player would.
    void press(const char* name) {
        auto* o = find(name);
        ASSERT_NE(o, nullptr) << name << " is not on screen";
        auto* b = o->getComponent<Button>();
        ASSERT_NE(b, nullptr) << name << " is not a button";
        const auto result = UiEvents::click(*b);
        ASSERT_TRUE(result.ok) << name << ": " << result.reason;
    }
    // The component of type T on the object called `name`, shown or not.
    template <class T>
    T* component(const char* name) const {
        for (const auto& o : engine.objects())
            if (o->name() == name && !o->destroyed())
                if (auto* c = o->getComponent<T>()) return c;
        return nullptr;
    }
    GameObject* object(const char* name) const {
        for (const auto& o : engine.objects())
            if (o->name() == name && !o->destroyed()) return o.get();
        return nullptr;
    }
    bool loggedError(const std::string& part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    Engine engine;
    HeadlessBackend backend;
    KeyValueStore* store = nullptr;
    AdsManager* ads = nullptr;
    std::vector<std::string> errors;
};

}  // namespace kes::test
