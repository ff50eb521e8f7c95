#pragma once
// Types its label's own text, one character every 0.125 s of game time, from creation on.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Text;

class UITextTypeWrite : public Component {
public:
    Ref<Text> txt;  // its own label when not set
    std::string story;

    void awake() override;
    Sequence PlayText();
};

}  // namespace kes
