/*
 * Animates a coin label up to a balance that is already stored.
 */
#include "rewards/CoinsIncrement.h"

#include <string>

#include "platform/ui/Text.h"
#include "rewards/Wallet.h"

namespace kes {

void CoinsIncrement::play(int added) {
    startSequence(countUp(added));
}

Sequence CoinsIncrement::countUp(int added) {
    co_await seconds(1);
    const int target = wallet::coins();
    int start = target - added;
    // With 5000 stored after a prize of 1000, start is 4000 and the label runs 4001 to 4201, then
    // shows 5000.
    const int limit = start + 200;
    while (start <= limit) {
        ++start;
        if (auto* l = label.get()) l->text = std::to_string(start);
        co_await seconds(0.00001);
    }
    if (auto* l = label.get()) l->text = std::to_string(target);
}

}  // namespace kes
