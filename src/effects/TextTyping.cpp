/*
 * Finds how many bytes form the next UTF-8 character, even in damaged text.
 */
#include "effects/TextTyping.h"

namespace kes {

std::size_t characterLength(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t n = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 1;
    // Cut to the bytes left, then to the first non-continuation byte: E2 followed by 41 gives 1.
    if (at + n > text.size()) n = text.size() - at;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return k;
    return n;
}

}  // namespace kes
