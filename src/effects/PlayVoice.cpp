/*
 * Runs one timed sequence in which each wait starts after the line before, so delays of 1, 2 and 3
 * s show lines at 1, 3 and 6 s.
 */
#include "effects/PlayVoice.h"

#include "platform/engine/GameObject.h"

namespace kes {

namespace {
void show(const Ref<GameObject>& line) {
    if (auto* o = line.get()) o->setActive(true);
}
}  // namespace

void PlayVoice::start() {
    startSequence(playLines());
}

Sequence PlayVoice::playLines() {
    co_await seconds(waitForSound1);
    show(Sound1);
    co_await seconds(waitForSound2);
    show(Sound2);
    co_await seconds(waitForSound3);
    show(Sound3);
}

}  // namespace kes
