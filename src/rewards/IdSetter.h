#pragma once
// Carried by each rewarded button: the reward ID it stands for.
#include "platform/engine/Component.h"

namespace kes {

class IdSetter : public Component {
public:
    int ID = 0;

    // RewardManager.Instance._ID = ID.
    void GetId();
};

}  // namespace kes
