/*
 * Looks up the current engine on each call and narrows its double clocks to float only on return,
 * so the stored times keep their precision.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Engine.h"

namespace kes {

namespace {
const TimeState& state() {
    return Engine::current().time();
}
}  // namespace

float Time::deltaTime() {
    const auto& t = state();
    // With the default step, code in a fixed step sees 0.02 however long the frame was.
    return static_cast<float>(t.inFixedStep ? t.fixedDeltaTime : t.deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(state().unscaledDeltaTime);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(state().fixedDeltaTime);
}
float Time::time() {
    const auto& t = state();
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::unscaledTime() {
    return static_cast<float>(state().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(state().realtimeSinceStartup);
}
float Time::timeScale() {
    return static_cast<float>(state().timeScale);
}
void Time::setTimeScale(float scale) {
    // Negative scales become 0, so scaled time can pause but not run backwards.
    Engine::current().time().timeScale = scale < 0 ? 0 : scale;
}
std::int64_t Time::frameCount() {
    return state().frameCount;
}

}  // namespace kes
