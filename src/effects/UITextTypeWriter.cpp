/*
 * Takes the label's text when enabled and gives it back in update, turning saved-up frame time
 * into characters. The byte index and the time left over carry the progress between frames.
 */
#include "effects/UITextTypeWriter.h"

#include "effects/TextTyping.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

namespace kes {

void UITextTypeWriter::onEnable() {
    if (!textComponent) textComponent = getComponent<Text>();
    Text* label = textComponent.get();
    if (!label) return;
    fullText = label->text;
    label->text.clear();
    timeAccumulator = 0.0f;
    characterIndex = 0;
}

void UITextTypeWriter::update() {
    Text* label = textComponent.get();
    if (!label || finished() || typingSpeed <= 0.0f) return;
    timeAccumulator += Time::deltaTime();
    const float step = 1.0f / typingSpeed;
    // At 200 characters a second a step is 0.005 s, so a 0.016 s frame types three and carries
    // 0.001 s over.
    while (timeAccumulator >= step && !finished()) {
        const auto at = static_cast<std::size_t>(characterIndex);
        const std::size_t n = characterLength(fullText, at);
        label->text += fullText.substr(at, n);
        characterIndex += static_cast<int>(n);
        timeAccumulator -= step;
    }
}

}  // namespace kes
