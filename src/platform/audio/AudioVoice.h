#pragma once
// The OpenAL side of one AudioSource: its own source and the one-shots playing over it.
#include <vector>

#include "platform/audio/AudioSource.h"

namespace kes {

struct AudioSource::Voice {
    unsigned int source = 0;
    std::vector<unsigned int> oneShots;
};

}  // namespace kes
