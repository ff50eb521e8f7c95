#pragma once
// Types its label's own text by frame time at `typingSpeed` characters a second, from the
// start each time it is shown; several characters can land in one frame.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Text;

class UITextTypeWriter : public Component {
public:
    Ref<Text> textComponent;  // its own label when not set
    std::string fullText;
    float typingSpeed = 200.0f;
    float timeAccumulator = 0.0f;
    int characterIndex = 0;  // bytes of fullText typed so far

    void onEnable() override;
    void update() override;
    bool finished() const { return characterIndex >= static_cast<int>(fullText.size()); }
};

}  // namespace kes
