/*
 * Waits once for the subclass's delay, then activates the cue object if there is one.
 */
#include "effects/StarSound.h"

#include "platform/engine/GameObject.h"

namespace kes {

void StarCue::start() {
    startSequence(showCue());
}

Sequence StarCue::showCue() {
    co_await seconds(delay());
    if (auto* o = StarSound_1.get()) o->setActive(true);
}

}  // namespace kes
