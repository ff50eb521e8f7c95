#pragma once
// The scene event that releases a level's second wave: once enough kills are reported.
#include "platform/engine/Component.h"

namespace kes {

class SecondWaveTrigger : public Component {
public:
    int releaseAfterKills = 0;
    void update() override;
};

}  // namespace kes
