#pragma once
// The menus' plain rules, called by their components and by tests.
#include <array>

namespace kes::menu {

inline constexpr int kJetRing = 12;
inline constexpr int kLevelsPerMode = 8;

// The hangar ring: 11 → 0 forward, 0 → 11 back.
inline int nextJet(int c) {
    return c + 1 > kJetRing - 1 ? 0 : c + 1;
}
inline int previousJet(int c) {
    return c - 1 < 0 ? kJetRing - 1 : c - 1;
}

// Mode id 0, 1, 2 → mode offset 0, 8, 16.
inline int modeOffset(int modeId) {
    return modeId == 1 ? 8 : modeId == 2 ? 16 : 0;
}
// Which modeName entry a mode offset shows: 0 → 0, 16 → 1, 8 → 2.
inline int modeTitleIndex(int offset) {
    return offset == 16 ? 1 : offset == 8 ? 2 : 0;
}

// One rung of the rewarded coin ladder.
enum class OfferState { Available, Locked, Claimed, Hidden };

// The ladder's table: each row tested on its own, in order, a later match overwriting
// what an earlier one showed.
std::array<OfferState, 4> offerStates(const std::array<bool, 4>& claimed);

}  // namespace kes::menu
