/*
 * Tells the current RewardManager, if there is one, which reward to pay.
 */
#include "rewards/IdSetter.h"

#include "rewards/RewardManager.h"

namespace kes {

void IdSetter::GetId() {
    if (auto* dispatcher = RewardManager::Instance) dispatcher->_ID = ID;
}

}  // namespace kes
