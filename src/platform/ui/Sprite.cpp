/*
 * Makes sprites that cover a whole texture, either one handed in or a bracket picture painted here
 * pixel by pixel.
 */
#include "platform/ui/Sprite.h"

#include <algorithm>

namespace kes {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture2D> texture, glm::vec4 border,
                                       std::string name) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    // The size has to be read before the pointer is moved away below; with no texture the rect
    // stays zero.
    if (texture) s->rect = {0.0f, 0.0f, float(texture->width()), float(texture->height())};
    s->texture = std::move(texture);
    s->border = border;
    return s;
}

std::shared_ptr<Sprite> Sprite::brackets(int size, int line, int arm, std::string name) {
    size = std::max(size, 1);
    auto t = std::make_shared<Texture2D>(size, size, colors::clear);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distances to the nearest edges fold the four corners into one, so a single L test
            // serves them all: at size 16, x = 14 gives dx = 1.
            const int dx = std::min(x, size - 1 - x), dy = std::min(y, size - 1 - y);
            if ((dx < line && dy < arm) || (dy < line && dx < arm))
                t->setPixel(x, y, colors::white);
        }
    t->apply();
    auto s = create(t, glm::vec4(0), std::move(name));
    s->bracketLine = float(line) / float(size);
    s->bracketArm = float(arm) / float(size);
    return s;
}

}  // namespace kes
