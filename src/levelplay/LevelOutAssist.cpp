/*
 * Each frame, switches the pilot's simple control on only if the steering keys were used last,
 * none is held now and both steering axes read zero.
 */
#include "levelplay/LevelOutAssist.h"

#include "aircraft/PlayerController.h"
#include "kits/touchinput/TouchInput.h"
#include "platform/input/DeviceInput.h"

namespace kes {

namespace {
constexpr const char* kSteering[] = {"Mouse X", "Mouse Y"};
}

void LevelOutAssist::update() {
    PlayerController* pilot = PlayerController::instance;
    const DeviceInput* device = engine().system<DeviceInput>();
    const TouchInput* touch = TouchInput::find(engine());
    if (!pilot || !device || !touch) return;
    bool keyHeld = false;
    for (const char* axis : kSteering) {
        auto it = touch->map().axes.find(axis);
        if (it == touch->map().axes.end()) continue;
        for (const auto* keys : {&it->second.positiveKeys, &it->second.negativeKeys})
            for (Key k : *keys) keyHeld = keyHeld || device->key(k);
    }
    if (keyHeld) steeredByKeys_ = true;
    // Comes after the key check so that a different last-used device overrides a key still held.
    if (device->lastDevice() != DeviceInput::Device::Keyboard) steeredByKeys_ = false;
    bool idle = true;
    for (const char* axis : kSteering) idle = idle && touch->axis(axis) == 0.0f;
    // Written on every update that reaches this point, so pressing a steering key hands control
    // back at once.
    pilot->SimpleControl = steeredByKeys_ && !keyHeld && idle;
}

}  // namespace kes
