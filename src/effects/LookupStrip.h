#pragma once
// Colour-grading tables: the 256 x 16 lookup strip an artist paints (16 slices of 16 x 16,
// blue rising slice by slice, red across and green up each slice) and the 16 x 16 x 16
// volume the post-processing shader samples.
#include <memory>

#include "platform/render/Texture.h"

namespace kes {

inline constexpr int kLutSize = 16;

// The 3D colour at x + 16*y + 256*z is the strip pixel at x + 16*z + 256*(15 - y): slice z
// occupies columns 16z..16z+15, and the strip's rows are flipped.
std::shared_ptr<Texture3D> convertLookupStrip(const Texture2D& strip);

// The identity strip: every colour maps to itself.
std::shared_ptr<Texture2D> neutralLookupStrip();

// The two tuned grades the environments use, made by the program.
enum class Grade { WarmDesert, CoolGreen };
std::shared_ptr<Texture2D> gradeLookupStrip(Grade grade);
// What a grade does to one colour (0..1 each), as the strip stores it.
Color gradeColor(Grade grade, Color in);
const char* gradeFileName(Grade grade);

}  // namespace kes
