#include "startup/LoadingScene.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"

namespace kes {

void LoadingScene::start() {
    Time::setTimeScale(1.0f);
    Time::setTimeScale(1.0f);
    startSequence(fill());
}

Sequence LoadingScene::fill() {
    co_await seconds(timetoWait);
    for (int i = 0; i < 9; ++i) {
        if (auto* bar = LoadingBar.get()) bar->setFillAmount(value);
        value *= 2.0f;
        co_await seconds(timetoWait);
    }
    if (auto* bar = LoadingBar.get()) bar->setFillAmount(value);
    // The first sequence to get here ends every other one.
    value = 1.0f;
    stopSequences();
}

void LoadingScene::lateUpdate() {
    Log::info(value);
    // Doubling from 0.1 never gives exactly 1: only the end of a fill sequence does.
    if (value == 1.0f && !loadRequested_) {
        loadRequested_ = true;
        Log::info("Agya");
        engine().scenes().loadScene(kNextScene);
    }
}

void LoadingScene::DisableVid() {
    if (auto* v = video.get()) v->setActive(false);
    startSequence(fill());
}

}  // namespace kes
