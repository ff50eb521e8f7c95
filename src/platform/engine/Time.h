#pragma once
// Game time as the components see it. Two clocks: scaled game time, which stops
// while the time scale is 0, and real time, which never stops.
#include <cstdint>

namespace kes {

struct TimeState {
    double deltaTime = 0.0;          // scaled frame time, capped
    double unscaledDeltaTime = 0.0;  // real frame time, capped
    double realDeltaTime = 0.0;      // real frame time as it was (real-time waits count it)
    double time = 0.0;               // scaled time since start
    double unscaledTime = 0.0;       // sum of capped real frame times
    double realtimeSinceStartup = 0.0;
    double fixedTime = 0.0;
    double timeScale = 1.0;
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0;
    int maxFixedStepsPerFrame = 10;
    std::int64_t frameCount = 0;
    std::int64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

// Static view of the current engine's clocks.
class Time {
public:
    // Scaled frame time; the fixed step length inside fixedUpdate.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    // Scaled time since start (the fixed-step time inside fixedUpdate).
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float timeScale();
    // 0 pauses everything on scaled time; real-time waits go on.
    static void setTimeScale(float scale);
    static std::int64_t frameCount();
};

}  // namespace kes
