/*
 * Moves the label's text into the story on creation, blanks the label, then has a sequence put it
 * back piece by piece.
 */
#include "effects/UITextTypeWrite.h"

#include "effects/TextTyping.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace kes {

void UITextTypeWrite::awake() {
    if (!txt) txt = getComponent<Text>();
    Text* label = txt.get();
    if (!label) return;
    story = label->text;
    label->text.clear();
    startSequence(PlayText());
}

Sequence UITextTypeWrite::PlayText() {
    for (std::size_t i = 0; i < story.size();) {
        const std::size_t n = characterLength(story, i);
        if (Text* label = txt.get()) label->text += story.substr(i, n);
        // Advances even when the label is gone, so the loop still ends.
        i += n;
        co_await seconds(0.125);
    }
}

}  // namespace kes
