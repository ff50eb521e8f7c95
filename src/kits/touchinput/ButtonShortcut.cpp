#include "kits/touchinput/ButtonShortcut.h"

#include "kits/touchinput/TouchInput.h"
#include "platform/ui/Button.h"

namespace kes {

void ButtonShortcut::update() {
    if (!TouchInput::of(engine()).buttonDown(buttonName)) return;
    if (Button* button = gameObject().getComponent<Button>()) button->press();
}

}  // namespace kes
