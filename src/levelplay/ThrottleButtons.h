#pragma once
// The two race buttons of the heads-up display: "Boost" drives the flown jet toward its
// top speed, "Brake" slows it toward half its cruise speed, while held.
#include "platform/engine/Component.h"

namespace kes {

class ThrottleButtons : public Component {
public:
    void update() override;
};

}  // namespace kes
