#pragma once
// Collects the interface's triangles (canvas units) in draw order for the renderer.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/render/ScreenPainter.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"

namespace kes {

struct UiBatch {
    std::shared_ptr<Texture> texture;  // null = white
    bool alphaTexture = false;         // font atlas: colour from the vertex, alpha from the texture
    Rect clip{0, 0, 0, 0};             // scissor in pixels; width 0 = none
    std::vector<ScreenVertex> vertices;  // triangles
};

class UiPainter {
public:
    // Element transform (own space to screen pixels) for the shapes added next.
    void setTransform(const glm::mat3& localToScreen) { transform_ = localToScreen; }
    void setClip(Rect clip) { clip_ = clip; }
    // A quad in own space with its uv rect.
    void quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, Color c,
              const std::shared_ptr<Texture>& texture, bool alphaTexture = false);
    void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 uva, glm::vec2 uvb,
                  glm::vec2 uvc, Color color, const std::shared_ptr<Texture>& texture,
                  bool alphaTexture = false);
    const std::vector<UiBatch>& batches() const { return batches_; }
    void clear() { batches_.clear(); }
    float scale() const { return glm::length(glm::vec2(transform_[0])); }

private:
    UiBatch& batchFor(const std::shared_ptr<Texture>& texture, bool alphaTexture);
    glm::mat3 transform_{1.0f};
    Rect clip_{0, 0, 0, 0};
    std::vector<UiBatch> batches_;
};

// Paints every active canvas (lowest sort order first) into the painter.
void paintCanvases(UiPainter& painter);
// Hands the batches, in order, to the screen painter.
void paintBatches(const std::vector<UiBatch>& batches, ScreenPainter& screen);

}  // namespace kes
