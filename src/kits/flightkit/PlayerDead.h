#pragma once
// The player jet's death handler: on "OnDead", while the level still runs, marks the level
// over and fails it.
#include "platform/engine/Component.h"

namespace kes {

class PlayerDead : public Component {
public:
    void awake() override;
};

}  // namespace kes
