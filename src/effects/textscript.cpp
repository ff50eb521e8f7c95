/*
 * Deactivates two referenced objects after a delay, skipping whichever reference is empty.
 */
#include "effects/textscript.h"

#include "platform/engine/GameObject.h"

namespace kes {

void textscript::update() {
    invoke(&textscript::hideThem, timew8);
}

void textscript::hideThem() {
    if (auto* o = txtimage.get()) o->setActive(false);
    if (auto* o = parent.get()) o->setActive(false);
}

}  // namespace kes
