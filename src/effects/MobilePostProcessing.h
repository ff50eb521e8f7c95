#pragma once
// A full-screen image effect on a camera: blur or bloom, lookup-table grading, a colour
// filter with sharpening, chromatic aberration with a glitch, lens distortion and a
// vignette, all in one post-processing material whose keywords and properties are set
// from the settings every frame. The two scene types share this behaviour and keep their
// own class-wide property table.
#include <memory>

#include "effects/LookupStrip.h"
#include "platform/render/Color.h"
#include "platform/render/Material.h"
#include "platform/render/PostProcessEffect.h"
#include "platform/render/Texture.h"

namespace kes {

// Shader property numbers, made once per component type.
struct PostProcessingIds {
    int BlurTex, MaskTex, BlurAmount, BloomColor, BloomDiffuse, BloomData, LutTex, LutAmount, Color,
        Contrast, Brightness, Saturation, CentralFactor, SideFactor, Offset, FishEye,
        LensDistortion, VignetteColor, VignetteAmount, VignetteSoftness;
    static PostProcessingIds make();
};

class MobilePostProcessing : public PostProcessEffect {
public:
    // ---- settings, in the scene's order ----
    bool Blur = false;
    float BlurAmount = 1.0f;
    std::shared_ptr<Texture> BlurMask;
    bool Bloom = false;
    kes::Color BloomColor = colors::white;
    float BloomAmount = 1.0f;
    float BloomDiffuse = 1.0f;
    float BloomThreshold = 0.0f;
    float BloomSoftness = 0.0f;
    bool LUT = false;
    float LutAmount = 0.0f;
    std::shared_ptr<Texture2D> SourceLut;
    bool ImageFiltering = false;
    kes::Color Color = colors::white;
    float Contrast = 0.0f, Brightness = 0.0f, Saturation = 0.0f, Exposure = 0.0f, Gamma = 0.0f,
          Sharpness = 0.0f;
    bool ChromaticAberration = false;
    float Offset = 0.0f, FishEyeDistortion = 0.0f, GlitchAmount = 0.0f;
    bool Distortion = false;
    float LensDistortion = 0.0f;
    bool Vignette = false;
    kes::Color VignetteColor = colors::black;
    float VignetteAmount = 0.0f;
    float VignetteSoftness = 0.0001f;

    // ---- working state ----
    std::shared_ptr<Material> material = std::make_shared<Material>("PostProcess");
    std::shared_ptr<Texture2D> previous;
    std::shared_ptr<Texture3D> converted3D;
    float t = 0.0f, a = 0.0f;
    float knee = 0.0f;
    int numberOfPasses = 3;
    // The volume as the composite reads it (made with it).
    FineGrade fineLut;

    // Publishes the blur mask as the global "_MaskTex" (plain white when none).
    void start() override;
    // Rebuilds the lookup volume when the assigned strip changed.
    void update() override;
    void Convert3D(const Texture2D& strip);
    void onRenderImage(RenderTexture& source, RenderTexture& destination) override;
    // The same render step with its final draw into the window.
    bool onRenderImageToScreen(RenderTexture& source) override;
    void onDestroy() override;

    // The settings as keywords and properties, as the render step sets them before its
    // final draw; the blurred source is made only when `source` is given.
    void applySettings(RenderTexture* source);

protected:
    virtual const PostProcessingIds& ids() const = 0;

private:
    void dropBorrowedSource(RenderTexture& source);
    std::shared_ptr<RenderTexture> blurredTexture(RenderTexture& source, bool glow);
    void setBlurSource(RenderTexture& source);
    void keyword(const char* name, bool on);
};

class MobilePostProcessingDESERT : public MobilePostProcessing {
protected:
    const PostProcessingIds& ids() const override;
};

class MobilePostProcessinggREEN : public MobilePostProcessing {
protected:
    const PostProcessingIds& ids() const override;
};

}  // namespace kes
