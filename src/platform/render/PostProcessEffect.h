#pragma once
// The post-processing hook: an enabled effect on a camera's object gets the image the
// camera drew and writes the image shown in its place. Effects on one camera run in
// component order, each one's destination the next one's source.
#include "platform/engine/Component.h"
#include "platform/render/Texture.h"

namespace kes {

class PostProcessEffect : public Component {
public:
    // After the camera rendered: read source, write destination (both the camera's size).
    virtual void onRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
    // The last effect of a camera that draws into the window may write its result straight
    // into the window (Graphics::blitToScreen), which saves a full-screen copy; false when
    // it does not, and onRenderImage is called instead.
    virtual bool onRenderImageToScreen(RenderTexture& /*source*/) { return false; }
};

}  // namespace kes
