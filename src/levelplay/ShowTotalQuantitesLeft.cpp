/*
 * Copies the wallet balance into one text label on each update, if set.
 */
#include "levelplay/ShowTotalQuantitesLeft.h"

#include <string>

#include "platform/ui/Text.h"
#include "rewards/Wallet.h"

namespace kes {

void ShowTotalQuantitesLeft::update() {
    if (auto* label = TotalScore.get()) label->text = std::to_string(wallet::coins());
}

}  // namespace kes
