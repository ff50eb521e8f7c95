#pragma once
// Types `txt` after whatever its label shows, one character every 0.05 s of game time,
// once it starts.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Text;

class myTextAnim : public Component {
public:
    std::string txt;
    Ref<Text> label;  // its own label when not set

    void start() override;
    Sequence RocketTextGuide();
};

}  // namespace kes
