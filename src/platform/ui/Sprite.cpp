#include "platform/ui/Sprite.h"

namespace kes {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture2D> texture, glm::vec4 border,
                                       std::string name) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    if (texture) s->rect = {0.0f, 0.0f, float(texture->width()), float(texture->height())};
    s->texture = std::move(texture);
    s->border = border;
    return s;
}

}  // namespace kes
