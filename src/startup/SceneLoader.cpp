/*
 * Drives a loading screen from two sides: update adds each frame's time to a counter, and the load
 * sequence reads that counter every frame to set the bar, the label and the moment the new scene
 * may activate. onEnable restarts the counter and sets the time scale to 1, because the counter
 * uses scaled time and would stand still at a scale of 0.
 */
#include "startup/SceneLoader.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace kes {

// Halves round away from zero, so 0.125 becomes 12.5 and then "13%".
std::string loaderPercent(float fraction) {
    return std::to_string(std::lround(double(fraction) * 100.0)) + "%";
}

void SceneLoader::onEnable() {
    sceneLoaderEnabledTime = 0.0f;
    Time::setTimeScale(1.0f);
    show(0.0f);
}

void SceneLoader::start() {
    if (executeInStart) LoadScene();
}

void SceneLoader::update() {
    sceneLoaderEnabledTime += Time::deltaTime();
}

void SceneLoader::LoadScene() {
    startSequence(load(sceneName_s));
}

void SceneLoader::LoadScene(const std::string& sceneName) {
    sceneName_s = sceneName;
    LoadScene();
}

void SceneLoader::TapToContinue() {
    autoLoadNextSceneOnComplete = true;
}

void SceneLoader::show(float fraction) {
    if (auto* bar = loadingBar_I.get()) bar->setValue(fraction);
    if (auto* label = loadingVal.get()) label->text = loaderPercent(fraction);
}

Sequence SceneLoader::load(std::string scene) {
    co_await nextFrame();
    auto op = engine().scenes().loadSceneAsync(scene, LoadMode::Single);
    if (!op) co_return;  // the engine has said why
    op->allowSceneActivation = false;
    while (!op->isDone) {
        // The time shown never passes the wait time.
        if (waitTimeToLoad < sceneLoaderEnabledTime) sceneLoaderEnabledTime = waitTimeToLoad;
        const float fraction =
            waitTimeToLoad > 0.0f ? sceneLoaderEnabledTime / waitTimeToLoad : 1.0f;
        show(fraction);
        // The clamp above keeps the counter from exceeding the wait time, so this test must accept
        // equality.
        if (op->progress >= 0.9f && autoLoadNextSceneOnComplete &&
            sceneLoaderEnabledTime >= waitTimeToLoad)
            op->allowSceneActivation = true;
        co_await nextFrame();
    }
}

}  // namespace kes
