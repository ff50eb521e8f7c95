#include "effects/PlayAnimatins.h"

#include "effects/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"

namespace kes {

void PlayAnimatins::start() {
    startSequence(wakeUp());
}

Sequence PlayAnimatins::wakeUp() {
    co_await seconds(TimeToAnimate);
    for (int step = 1; step <= 10; ++step) {
        // Fewer than ten entries: the row ends after its last one.
        if (i < 0 || i >= static_cast<int>(UI.size())) break;
        if (GameObject* element = UI[static_cast<std::size_t>(i)].get()) {
            if (auto* animator = element->getComponent<Animator>()) animator->setEnabled(true);
            if (auto* sound = element->getComponent<AudioSource>()) sound->setEnabled(true);
        }
        if (step == 10) break;
        i += 1;
        co_await seconds(TimeToAnimate);
    }
    // The sequence ends here, which is all stopping the component's sequences would do.
}

}  // namespace kes
