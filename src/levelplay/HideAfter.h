#pragma once
// Hides its object a while (game time) after each time it is shown: banners and flashes.
#include "platform/engine/Component.h"

namespace kes {

class HideAfter : public Component {
public:
    float delay = 3.0f;
    void onEnable() override { startSequence(hideLater()); }

private:
    Sequence hideLater();
};

}  // namespace kes
