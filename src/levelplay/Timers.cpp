/*
 * Counts whole seconds down with a repeating call and mirrors the count each frame to the
 * statistics and a label.
 */
#include "levelplay/Timers.h"

#include <string>

#include "kits/flightkit/FlightLevel.h"
#include "levelplay/Statistics.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"

namespace kes {

Timers* Timers::instance = nullptr;

Timers::Timers() {
    instance = this;
}

Timers::~Timers() {
    if (instance == this) instance = nullptr;
}

void Timers::start() {
    invokeRepeating(&Timers::tick, 1.0, 1.0);
}

void Timers::update() {
    if (auto* stats = Statistics::instance) stats->TimerCount = timess;
    if (auto* label = Timess.get()) label->text = std::to_string(timess);
    auto& level = FlightLevel::of(engine());
    // Zero still counts as time left, so a start of 120 fails on the 121st tick. A latch that is
    // already closed prevents a second ending.
    if (timess < 0 && !level.isComp()) {
        cancelInvoke(&Timers::tick);
        timess = 0;
        level.setComp();
        level.gameOver();
    }
}

}  // namespace kes
