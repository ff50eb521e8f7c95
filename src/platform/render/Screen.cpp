/*
 * Reads the device input's size afresh on each call; without input, or with a side not above zero,
 * falls back.
 */
#include "platform/render/Screen.h"

#include "platform/input/DeviceInput.h"

namespace kes {

glm::ivec2 Screen::size() {
    if (auto* in = DeviceInput::current()) {
        const glm::ivec2 s = in->screenSize();
        if (s.x > 0 && s.y > 0) return s;
    }
    return {1280, 720};
}
int Screen::width() {
    return size().x;
}
int Screen::height() {
    return size().y;
}

}  // namespace kes
