/*
 * Registers the grant before showing the advert; without an advert manager the request is dropped.
 */
#include "menus/RewardedAsk.h"

#include "platform/services/AdsManager.h"

namespace kes::menu {

void askRewarded(std::function<void()> grant) {
    auto* ads = AdsManager::current();
    if (!ads) return;
    ads->setRewardedCompletion(std::move(grant));
    ads->ShowRewardedAds();
}

}  // namespace kes::menu
