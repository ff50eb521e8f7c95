#pragma once
// Marks the player's jet for the kit. When the jet starts it hands the views of its
// heads-up display's CockpitCamera list (skipping empty entries) to the scene's camera rig.
#include "platform/engine/Component.h"

namespace kes {

class PlayerManager : public Component {
public:
    void start() override;
};

}  // namespace kes
