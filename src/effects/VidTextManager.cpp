/*
 * Schedules all caption switches at once from start; each callback shows or hides one entry of the
 * list by its index.
 */
#include "effects/VidTextManager.h"

#include "platform/engine/GameObject.h"

namespace kes {

void VidTextManager::start() {
    // Delays all count from this moment, not from each other: captions run 2.5 to 6.0, 6.1 to 10.1
    // and 10.2 to 14.2 s.
    invoke(&VidTextManager::enableTone, 2.5);
    invoke(&VidTextManager::disableTextone, 6.0);
    invoke(&VidTextManager::enableTtwo, 6.1);
    invoke(&VidTextManager::disableTexttwo, 10.1);
    invoke(&VidTextManager::enableThree, 10.2);
    invoke(&VidTextManager::disableTexthree, 14.2);
}

void VidTextManager::show(std::size_t i, bool on) {
    // A list shorter than three skips its absent captions.
    if (i < texts.size())
        if (auto* o = texts[i].get()) o->setActive(on);
}

void VidTextManager::enableTone() {
    show(0, true);
}
void VidTextManager::disableTextone() {
    show(0, false);
}
void VidTextManager::enableTtwo() {
    show(1, true);
}
void VidTextManager::disableTexttwo() {
    show(1, false);
}
void VidTextManager::enableThree() {
    show(2, true);
}
void VidTextManager::disableTexthree() {
    show(2, false);
}

}  // namespace kes
