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

// The volume as the composite reads it on a software rasteriser, where a filtered 3D read
// costs as much as the rest of the pass: a finer table read without filtering, holding each
// cell's shift from its own colour (what the volume's filtered read gives there, minus the
// colour), so the rounding to the nearest cell moves only that small shift. A byte b (0..1)
// decodes to the shift b * decode.x + decode.y.
inline constexpr int kFineGradeSize = 64;
struct FineGrade {
    std::shared_ptr<Texture3D> table;
    glm::vec2 decode{0.0f};
};
FineGrade fineGrade(const Texture3D& volume);
// The volume's filtered read at a colour (each 0..1), as the GPU samples it.
Color sampleVolume(const Texture3D& volume, glm::vec3 colour);

// The identity strip: every colour maps to itself.
std::shared_ptr<Texture2D> neutralLookupStrip();

// The two tuned grades the environments use, made by the program.
enum class Grade { WarmDesert, CoolGreen };
std::shared_ptr<Texture2D> gradeLookupStrip(Grade grade);
// What a grade does to one colour (0..1 each), as the strip stores it.
Color gradeColor(Grade grade, Color in);
const char* gradeFileName(Grade grade);

}  // namespace kes
