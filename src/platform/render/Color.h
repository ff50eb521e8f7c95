#pragma once
// Colours are linear RGBA in 0..1, stored as glm::vec4 so that they mix with glm maths.
#include <cstdint>

#include <glm/glm.hpp>

namespace kes {

using Color = glm::vec4;

// A colour from 0xRRGGBB, with alpha a.
constexpr Color rgb(std::uint32_t hex, float a = 1.0f) {
    return Color(((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f,
                 a);
}

namespace colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color clear{0, 0, 0, 0};
inline constexpr Color red{1, 0, 0, 1};
inline constexpr Color green{0, 1, 0, 1};
inline constexpr Color blue{0, 0, 1, 1};
inline constexpr Color yellow{1, 0.92f, 0.016f, 1};
inline constexpr Color gray{0.5f, 0.5f, 0.5f, 1};
}  // namespace colors

}  // namespace kes
