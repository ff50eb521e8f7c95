/*
 * Logs the start-up line, switches logging off for ordinary runs, then waits and loads the next
 * scene.
 */
#include "startup/LoadLevel.h"

#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace kes {

void silenceLogForTheRun() {
    if (!std::getenv("KESTROVANE_LOG")) Log::setEnabled(false);
}

void LoadLevel::onEnable() {
    // Must come before the switch-off, or the line would be lost.
    Log::info("Kestrovane ", KESTROVANE_VERSION, " started");
    silenceLogForTheRun();
}

void LoadLevel::start() {
    startSequence(openSplash());
}

Sequence LoadLevel::openSplash() {
    co_await seconds(kBootSeconds);
    engine().scenes().loadScene(kNextScene);
}

}  // namespace kes
