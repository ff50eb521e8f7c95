/*
 * Drives the engine in frames of one fixed length and stops early once a quit is requested.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/engine/Engine.h"

namespace kes {

void HeadlessBackend::step() {
    engine_.frame(frameTime_);
}

void HeadlessBackend::run(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames && !engine_.quitRequested(); ++i) step();
}

bool HeadlessBackend::runUntil(const std::function<bool()>& done, std::int64_t maxFrames) {
    for (std::int64_t i = 0; i < maxFrames && !engine_.quitRequested(); ++i) {
        if (done()) return true;
        step();
    }
    // Asked once more, since the last frame may have made it true.
    return done();
}

}  // namespace kes
