#pragma once
// Painting flat, textured triangles over the whole window in pixels, after the cameras. The
// interface paints through it; the GL renderer implements it, and headless there is none.
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"

namespace kes {

class Texture;

struct ScreenVertex {
    glm::vec2 position;  // window pixels from the bottom left
    glm::vec2 uv;
    Color color;
};

class ScreenPainter {
public:
    virtual ~ScreenPainter() = default;
    // Starts painting over the window (blended, no depth); false when it cannot paint.
    virtual bool beginPainting() = 0;
    // Confines what follows to a pixel rectangle (x, y, width, height); width 0 lifts it.
    virtual void setClip(glm::vec4 pixels) = 0;
    // Paints triangles, three vertices each, tinted by a texture (null: plain white).
    virtual void paintTriangles(const std::vector<ScreenVertex>& vertices, Texture* texture) = 0;
    // Ends painting and leaves the state the cameras expect.
    virtual void endPainting() = 0;
};

// What draws over the window after every camera (the interface). The render system asks
// the engine's first system that is one to paint at the end of each frame.
class OverlayPass {
public:
    virtual ~OverlayPass() = default;
    // Paints this frame's overlay.
    virtual void paintOverlay(ScreenPainter& painter) = 0;
};

}  // namespace kes
