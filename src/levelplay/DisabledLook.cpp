#include "levelplay/DisabledLook.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace kes {

namespace {
constexpr Color kFaint{0.45f, 0.45f, 0.45f, 0.4f};
}

void DisabledLook::start() {
    if (auto* button = getComponent<Button>()) button->disabledColor = kFaint;
}

void DisabledLook::lateUpdate() {
    const auto* button = getComponent<Button>();
    if (!button) return;
    const Color tint = button->interactable ? colors::white : kFaint;
    // The face is tinted by the button itself; the pictures on it follow here.
    for (Transform* child : transform().children())
        for (Graphic* g : child->gameObject().getComponents<Graphic>()) g->tint = tint;
}

}  // namespace kes
