/*
 * Waits out the delay in a sequence, then deactivates the owning object.
 */
#include "levelplay/HideAfter.h"

#include "platform/engine/GameObject.h"

namespace kes {

Sequence HideAfter::hideLater() {
    co_await seconds(static_cast<double>(delay));
    gameObject().setActive(false);
}

}  // namespace kes
