#pragma once
// Wakes a row of interface elements one by one: every `TimeToAnimate` seconds of game time
// the next element's animator and audio source are switched on, ten in all.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class PlayAnimatins : public Component {
public:
    std::vector<Ref<GameObject>> UI;
    float TimeToAnimate = 2.0f;
    int i = 0;

    void start() override;
    Sequence wakeUp();
};

}  // namespace kes
