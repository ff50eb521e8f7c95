#pragma once
// A picture (or a solid colour when no sprite is set) filling its rect. Filled images draw
// only fillAmount of themselves: horizontally, vertically or as a radial sweep.
#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace kes {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
using FillOrigin = int;

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    FillOrigin fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void setFillAmount(float amount);
    // Resizes the rect to the sprite's own size.
    void setNativeSize();

    void paint(UiPainter& painter) const override;

private:
    float fillAmount_ = 1.0f;
};

// Shows a texture as it is, for example a render texture a camera or a video draws into.
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    void paint(UiPainter& painter) const override;
};

}  // namespace kes
