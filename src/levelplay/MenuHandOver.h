#pragma once
// The one value that crosses from gameplay to the menu outside the store: the levels
// button asks the next menu start to open on the level list. The menu's MainMenuUI
// reads (and clears) it as its class-wide `fromgamePlay`.
namespace kes {

struct MenuHandOver {
    static inline bool fromgamePlay = false;
};

}  // namespace kes
