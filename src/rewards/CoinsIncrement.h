#pragma once
// The coin-label count-up after a prize: the stored balance is already final; the label
// counts up one coin a frame for 201 frames from the balance before the prize, then
// jumps to the final balance, whatever the size of the prize.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Text;

class CoinsIncrement : public Component {
public:
    Ref<Text> label;

    // Starts the count-up for a prize of `added` coins just stored.
    void play(int added);
    // The routine itself (scaled time).
    Sequence countUp(int added);
};

}  // namespace kes
