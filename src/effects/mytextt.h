#pragma once
// A label that always shows the coin balance.
#include "platform/engine/Component.h"

namespace kes {

class mytextt : public Component {
public:
    void update() override;
};

}  // namespace kes
