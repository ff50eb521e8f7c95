/*
 * Turns four claimed flags into the ladder's states.
 */
#include "menus/MenuRules.h"

namespace kes::menu {

std::array<OfferState, 4> offerStates(const std::array<bool, 4>& c) {
    using S = OfferState;
    std::array<S, 4> out{S::Hidden, S::Hidden, S::Hidden, S::Hidden};
    if (!c[0]) out = {S::Available, S::Locked, S::Locked, S::Locked};
    if (c[0] && !c[1]) out = {S::Claimed, S::Available, S::Locked, S::Locked};
    // For claimed flags false, true, false, false the first row matches too, but this one replaces
    // it: Claimed, Claimed, Available, Locked.
    if (c[1] && !c[2]) out = {S::Claimed, S::Claimed, S::Available, S::Locked};
    if (c[2] && !c[3]) out = {S::Claimed, S::Claimed, S::Claimed, S::Available};
    if (c[3]) out = {S::Claimed, S::Claimed, S::Claimed, S::Claimed};
    return out;
}

}  // namespace kes::menu
