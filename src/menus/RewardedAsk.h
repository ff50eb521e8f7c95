#pragma once
// Asks the advert manager for a rewarded advert that pays `grant` once it has run to the
// end. The grant reaches its panel through the panel's class-wide reference, so a grant
// arriving after the menu closed finds nothing and pays nothing.
#include <functional>

namespace kes::menu {

void askRewarded(std::function<void()> grant);

}  // namespace kes::menu
