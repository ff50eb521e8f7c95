#pragma once
// A picture for interface images: a texture region with optional nine-slice borders.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"

namespace kes {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture2D> texture;
    glm::vec4 rect{0.0f};    // x, y, width, height in texture pixels
    glm::vec4 border{0.0f};  // left, bottom, right, top in pixels (nine-slice)
    // A round picture (disc or ring) shows nothing outside `outerRadius` nor inside
    // `innerRadius`, in halves of its width: drawn plain, only that band is filled.
    // 0 outside: a square picture.
    float innerRadius = 0.0f, outerRadius = 0.0f;
    // A box of corner brackets shows nothing but, at each corner, an L whose strokes are
    // `bracketLine` thick and `bracketArm` long, in shares of its width and height: drawn
    // plain, only those are filled. 0: a picture with no such gaps.
    float bracketLine = 0.0f, bracketArm = 0.0f;
    // Size in canvas units at native size.
    glm::vec2 size() const { return {rect.z, rect.w}; }

    // The whole texture as a sprite.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture2D> texture,
                                          glm::vec4 border = glm::vec4(0), std::string name = {});
    // Four white corner brackets on a clear `size`-texel square, each stroke `line` texels
    // thick and `arm` long: reads as a box without hiding what it frames. Says where it is
    // empty, so it is drawn as its brackets.
    static std::shared_ptr<Sprite> brackets(int size, int line, int arm, std::string name = {});
};

}  // namespace kes
