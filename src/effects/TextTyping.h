#pragma once
// Shared by the typewriters: text is typed a character (a whole UTF-8 sequence) at a time,
// so a label never shows half a letter.
#include <cstddef>
#include <string>

namespace kes {

// Length in bytes of the character that starts at `at` (1 for a stray byte).
std::size_t characterLength(const std::string& text, std::size_t at);

}  // namespace kes
