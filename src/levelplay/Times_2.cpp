/*
 * Subtracts frame time from a float and has the level rules format it; nothing here ends the
 * level.
 */
#include "levelplay/Times_2.h"

#include "levelplay/LevelRules.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

namespace kes {

Times_2* Times_2::Instance = nullptr;

Times_2::Times_2() {
    Instance = this;
}

Times_2::~Times_2() {
    if (Instance == this) Instance = nullptr;
}

void Times_2::update() {
    totalTime -= Time::deltaTime();
    const auto clock = levelrules::displayClock(totalTime);
    if (auto* label = timer.get()) {
        label->text = clock.text;
        // Only the label is switched off; the component goes on counting, below zero too.
        if (clock.switchOff) label->setEnabled(false);
    }
}

}  // namespace kes
