/*
 * Applies blur, bloom, grading, filtering, chromatic aberration, distortion and a vignette to a
 * camera image through one material, whose pass 0 downsamples and pass 1 composites. update
 * rebuilds the grading volumes when the lookup strip changes. Each render hook first runs
 * applySettings, which writes keywords and properties and then prepares the blur source, next
 * draws the composite, and last drops any borrowed camera image. The material is shared by all
 * these draws, so a value set for one step stays in force until it is written again.
 */
#include "effects/MobilePostProcessing.h"

#include <cmath>

#include "effects/LookupStrip.h"
#include "effects/PostProcessingRules.h"
#include "platform/engine/Time.h"
#include "platform/render/Graphics.h"
#include "platform/render/Screen.h"

namespace kes {

PostProcessingIds PostProcessingIds::make() {
    auto id = [](const char* name) { return Shader::propertyToID(name); };
    // The list is positional: its order has to match the order in which PostProcessingIds declares
    // its fields.
    return {id("_BlurTex"),        id("_MaskTex"),         id("_BlurAmount"),
            id("_BloomColor"),     id("_BloomDiffuse"),    id("_BloomData"),
            id("_LutTex"),         id("_LutAmount"),       id("_Color"),
            id("_Contrast"),       id("_Brightness"),      id("_Saturation"),
            id("_CentralFactor"),  id("_SideFactor"),      id("_Offset"),
            id("_FishEye"),        id("_LensDistortion"),  id("_VignetteColor"),
            id("_VignetteAmount"), id("_VignetteSoftness")};
}

const PostProcessingIds& MobilePostProcessingDESERT::ids() const {
    static const PostProcessingIds table = PostProcessingIds::make();
    return table;
}

const PostProcessingIds& MobilePostProcessinggREEN::ids() const {
    static const PostProcessingIds table = PostProcessingIds::make();
    return table;
}

void MobilePostProcessing::start() {
    // Without a BlurMask a white texture is bound, so the mask reads 1 everywhere. This runs once,
    // so a mask assigned later is not bound from here.
    Shader::setGlobalTexture("_MaskTex", BlurMask ? BlurMask : Texture2D::white());
}

void MobilePostProcessing::update() {
    // The comparison is by identity, so the costly conversion runs only when another strip is
    // assigned, not when the same one is repainted. Clearing SourceLut keeps the last converted
    // volumes.
    if (SourceLut != previous) {
        previous = SourceLut;
        if (SourceLut) Convert3D(*SourceLut);
    }
}

// fineLut is derived from converted3D, so the two are always replaced together; applySettings
// relies on this when it tests converted3D before using fineLut.
void MobilePostProcessing::Convert3D(const Texture2D& strip) {
    converted3D.reset();
    converted3D = convertLookupStrip(strip);
    fineLut = fineGrade(*converted3D);
}

void MobilePostProcessing::keyword(const char* name, bool on) {
    if (on)
        material->enableKeyword(name);
    else
        material->disableKeyword(name);
}

namespace {

// Properties of the composite's own making, beside the written ones.
struct CompositeIds {
    int GlowTex = Shader::propertyToID("_GlowTex");
    int GlowStep = Shader::propertyToID("_GlowStep");
    int LutFine = Shader::propertyToID("_LutFine");
    int LutDecode = Shader::propertyToID("_LutDecode");
};
const CompositeIds& compositeIds() {
    static const CompositeIds table;
    return table;
}

}  // namespace

// With `glow`, the last draw hands the composite the glow above the bloom threshold and the
// vignette instead of the blurred picture, computed at a sixteenth of the pixels.
std::shared_ptr<RenderTexture> MobilePostProcessing::blurredTexture(RenderTexture& source,
                                                                    bool glow) {
    const BlurPlan plan = blurPlan(numberOfPasses, Screen::width(), Screen::height());
    // A plan without temporaries means no downsampling at this strength; setBlurSource has to cope
    // with the null.
    if (plan.temporaries.empty()) return nullptr;
    std::vector<std::shared_ptr<RenderTexture>> temps;
    for (glm::ivec2 size : plan.temporaries)
        temps.push_back(RenderTexture::getTemporary(size.x, size.y, false));
    Material& m = *material;
    m.setFloat(compositeIds().GlowStep, 0.0f);
    for (std::size_t i = 0; i < plan.draws.size(); ++i) {
        // A negative from stands for the camera image; otherwise from and to are indices into
        // temps.
        auto [from, to] = plan.draws[i];
        if (glow && i + 1 == plan.draws.size()) m.setFloat(compositeIds().GlowStep, 1.0f);
        Texture& src = from < 0 ? static_cast<Texture&>(source) : *temps[static_cast<size_t>(from)];
        Graphics::blit(src, *temps[static_cast<size_t>(to)], material.get(), 0);
    }
    // Reset at once, or the composite and the next frame's first draws would still run with the
    // glow step on.
    m.setFloat(compositeIds().GlowStep, 0.0f);
    // temps[0] holds the result and stays out of the pool; the caller has to release it.
    for (std::size_t i = 1; i < temps.size(); ++i) RenderTexture::releaseTemporary(temps[i]);
    return temps[0];
}

void MobilePostProcessing::setBlurSource(RenderTexture& source) {
    Material& m = *material;
    const int blurTex = ids().BlurTex;
    // A bloom without blur reads the glow the downsampling leaves; blur needs the picture.
    const bool glow = Bloom && !Blur;
    // Bloom alone takes this branch whatever BlurAmount is; only Blur with an amount of 0 or less
    // falls through to the borrowed image.
    if (BlurAmount > 0.0f || !Blur) {
        auto blurred = blurredTexture(source, glow);
        m.setTexture(blurTex, blurred);
        std::shared_ptr<RenderTexture> glowing = blurred;
        if (glow && !glowing) {
            // No downsampling at this strength; the glow step alone, from the picture.
            glowing = RenderTexture::getTemporary(Screen::width() / 4, Screen::height() / 4, false);
            m.setFloat(compositeIds().GlowStep, 1.0f);
            Graphics::blit(source, *glowing, material.get(), 0);
            m.setFloat(compositeIds().GlowStep, 0.0f);
        }
        if (glow) m.setTexture(compositeIds().GlowTex, glowing);
        // Back to the pool: nothing else takes a temporary before the final draw,
        // and the material's hold keeps the image alive for it.
        RenderTexture::releaseTemporary(blurred);
        // After downsampling both pointers name the same image, and releasing it twice would hand
        // it to the pool twice.
        if (glowing != blurred) RenderTexture::releaseTemporary(glowing);
    } else {
        // The camera's own image, borrowed for this step only.
        m.setTexture(blurTex, std::shared_ptr<Texture>(std::shared_ptr<Texture>(),
                                                       static_cast<Texture*>(&source)));
    }
}

void MobilePostProcessing::applySettings(RenderTexture* source) {
    const PostProcessingIds& id = ids();
    Material& m = *material;

    // 1. Blur and bloom.
    keyword("BLUR", false);
    // Both keywords are cleared first because the branches below only switch them on; an effect
    // turned off since the last frame would otherwise persist.
    keyword("BLOOM", false);
    if (Blur || Bloom) {
        if (Bloom) {
            keyword("BLOOM", true);
            m.setColor(id.BloomColor, BloomColor * BloomAmount);
            m.setFloat(id.BloomDiffuse, BloomDiffuse);
            const BlurStep step = blurStep(BloomDiffuse);
            numberOfPasses = step.passes;
            m.setFloat(id.BloomDiffuse, step.value);
            knee = BloomThreshold * BloomSoftness;
            // A threshold of 0.8 with softness 0.5 gives a knee of 0.4 and the vector (0.8, 0.4,
            // 0.8, about 0.625). The small constant keeps the last term finite when the knee is 0.
            m.setVector(id.BloomData, glm::vec4(BloomThreshold, BloomThreshold - knee, 2.0f * knee,
                                                1.0f / (4.0f * knee + 0.00001f)));
        }
        if (Blur) {
            keyword("BLUR", true);
            const BlurStep step = blurStep(BlurAmount);
            // With both effects on, this pass count replaces the one bloom chose, since the two
            // share a single downsampling chain.
            numberOfPasses = step.passes;
            m.setFloat(id.BlurAmount, step.value);
        }
    }

    // 2. Lookup grading.
    if (LUT) {
        keyword("LUT", true);
        m.setFloat(id.LutAmount, LutAmount);
        m.setTexture(id.LutTex, converted3D);
        // What the composite reads; no volume grades nothing.
        m.setTexture(compositeIds().LutFine, converted3D ? fineLut.table : nullptr);
        // x and y decode a stored byte into a colour shift, and z is the fine table's last cell
        // index, 63.
        m.setVector(compositeIds().LutDecode,
                    glm::vec4(converted3D ? fineLut.decode : glm::vec2(0.0f),
                              float(kFineGradeSize - 1), 0.0f));
    } else {
        keyword("LUT", false);
    }

    // 3. Colour filter and sharpening.
    if (ImageFiltering) {
        keyword("FILTER", true);
        // The exposure is a power of two: with Gamma 0, Exposure 0 leaves Color as it is and
        // Exposure 1 doubles it.
        m.setColor(id.Color, (std::pow(2.0f, Exposure) - Gamma) * Color);
        m.setFloat(id.Contrast, Contrast + 1.0f);
        // Raising Contrast also lowers this offset: Contrast 0.2 with Brightness 0.1 sends a
        // factor of 1.2 and an offset of -0.15.
        m.setFloat(id.Brightness, 0.5f * Brightness - Contrast);
        m.setFloat(id.Saturation, Saturation + 1.0f);
        if (Sharpness > 0.0f) {
            keyword("SHARPEN", true);
            // The central factor exceeds four times the side factor by 1 at any strength:
            // Sharpness 0.5 gives 2.6 and 0.4, and 2.6 - 1.6 = 1.
            m.setFloat(id.CentralFactor, 3.2f * Sharpness + 1.0f);
            m.setFloat(id.SideFactor, 0.8f * Sharpness);
        } else {
            keyword("SHARPEN", false);
        }
    } else {
        keyword("FILTER", false);
        // Sharpening is set only within ImageFiltering, so a SHARPEN left on from an earlier frame
        // has to be cleared here too.
        keyword("SHARPEN", false);
    }

    // 4. Chromatic aberration and the glitch.
    if (ChromaticAberration) {
        keyword("CHROMA", true);
        if (GlitchAmount > 0.0f) {
            t = Time::realtimeSinceStartup();
            a = glitchWave(t);
            // Cubing the wave keeps its sign but flattens small values into short spikes: a wave
            // of 0.5 adds 25 times GlitchAmount, a wave of 1 adds 200 times.
            m.setFloat(id.Offset, 10.0f * Offset + 200.0f * GlitchAmount * a * a * a);
        } else {
            m.setFloat(id.Offset, 10.0f * Offset);
        }
        m.setFloat(id.FishEye, 0.1f * FishEyeDistortion);
    } else {
        keyword("CHROMA", false);
    }

    // 5. Lens distortion.
    if (Distortion) {
        m.setFloat(id.LensDistortion, -LensDistortion);
        keyword("DISTORTION", true);
    } else {
        keyword("DISTORTION", false);
    }

    // 6. Vignette.
    if (Vignette) {
        m.setColor(id.VignetteColor, VignetteColor);
        m.setFloat(id.VignetteAmount, 1.0f - VignetteAmount);
        // This is the value above less the softness: an amount of 0.3 and a softness of 0.2 give
        // 0.7 and 0.5.
        m.setFloat(id.VignetteSoftness, 1.0f - VignetteSoftness - VignetteAmount);
    } else {
        // The vignette has no keyword, so switching it off means writing values: these equal an
        // amount of 0 with a softness of 0.001.
        m.setFloat(id.VignetteAmount, 1.0f);
        m.setFloat(id.VignetteSoftness, 0.999f);
    }

    // The blurred source last: its final step reads the bloom and vignette values above.
    if (source && (Blur || Bloom)) setBlurSource(*source);
}

// The test is by address, so a pooled blur texture stays bound and only the camera's own image is
// removed.
void MobilePostProcessing::dropBorrowedSource(RenderTexture& source) {
    // A borrowed camera image must not outlive this step in the material.
    if (material->getTexture(ids().BlurTex).get() == &source)
        material->setTexture(ids().BlurTex, nullptr);
}

void MobilePostProcessing::onRenderImage(RenderTexture& source, RenderTexture& destination) {
    applySettings(&source);
    // 7. The composite.
    Graphics::blit(source, destination, material.get(), 1);
    dropBorrowedSource(source);
}

// Follows the same order as onRenderImage, but the composite goes straight to the screen without a
// destination texture.
bool MobilePostProcessing::onRenderImageToScreen(RenderTexture& source) {
    applySettings(&source);
    Graphics::blitToScreen(source, material.get(), 1);
    dropBorrowedSource(source);
    return true;
}

void MobilePostProcessing::onDestroy() {
    if (material) {
        // The material holds its own references to these volumes, so resetting the members alone
        // would not free them.
        material->setTexture(ids().LutTex, nullptr);
        material->setTexture(compositeIds().LutFine, nullptr);
    }
    converted3D.reset();
    fineLut = FineGrade{};
}

}  // namespace kes
