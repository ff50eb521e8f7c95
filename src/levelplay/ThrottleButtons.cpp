/*
 * Looks up the flown jet and the touch buttons anew each frame and changes the jet's speed while a
 * button is held.
 */
#include "levelplay/ThrottleButtons.h"

#include <algorithm>

#include "kits/flightkit/FlightLevel.h"
#include "kits/flightkit/FlightSystem.h"
#include "kits/touchinput/TouchInput.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace kes {

void ThrottleButtons::update() {
    GameObject* jet = FlightLevel::of(engine()).playerJet(engine());
    auto* flight = jet ? jet->getComponent<FlightSystem>() : nullptr;
    const TouchInput* touch = TouchInput::find(engine());
    if (!flight || !touch) return;
    if (touch->button("Boost")) flight->SpeedUp(1.0f);
    // Braking takes off one Speed per second, down to half of it: with Speed 100 and a 0.02 s
    // frame, 80 becomes 78 and 51 becomes 50.
    if (touch->button("Brake"))
        flight->MoveSpeed =
            std::max(flight->Speed * 0.5f, flight->MoveSpeed - flight->Speed * Time::deltaTime());
}

}  // namespace kes
