/*
 * Starts a sequence that appends the text to the label one whole character at a time.
 */
#include "effects/myTextAnim.h"

#include "effects/TextTyping.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace kes {

void myTextAnim::start() {
    if (!label) label = getComponent<Text>();
    startSequence(RocketTextGuide());
}

Sequence myTextAnim::RocketTextGuide() {
    for (std::size_t i = 0; i < txt.size();) {
        const std::size_t n = characterLength(txt, i);
        if (Text* l = label.get()) l->text += txt.substr(i, n);
        // Steps by bytes, not characters, so the next substring begins on a lead byte.
        i += n;
        co_await seconds(0.05);
    }
}

}  // namespace kes
