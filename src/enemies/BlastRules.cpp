/*
 * Chooses a blast's sound and pitch.
 */
#include "enemies/BlastRules.h"

#include "platform/engine/Random.h"

namespace kes::blast {

int pickSound(int clipCount) {
    if (clipCount <= 0) return -1;
    if (clipCount == 1) return 0;
    // The upper bound is excluded: three clips give 1 or 2.
    return Random::range(1, clipCount);
}

float pitchFor(float r) {
    return 0.9f + 0.1f * r;
}

}  // namespace kes::blast
