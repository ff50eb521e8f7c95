// The post-processing shader under the offscreen driver: each effect on against off, judged
// by the pixels where the effect should act.
#include <glm/gtx/string_cast.hpp>

#include "effects/LookupStrip.h"
#include "effects/MobilePostProcessing.h"
#include "platform/render/Camera.h"
#include "platform/render/GlFixture.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/RenderSettings.h"

namespace kes::test {
namespace {

class PostProcessingDrawing : public GlFixture {
protected:
    MobilePostProcessing* effect = nullptr;

    void TearDown() override {
        GlFixture::TearDown();
        RenderSettings::reset();
        Shader::clearGlobals();
    }
    // A camera over a plain background, with a white block in the middle when asked.
    void build(Color background, bool whiteBlock, float blockDistance = 5.0f) {
        RenderSettings::reset();
        engine->buildScope([&] {
            GameObject* o = engine->createObject("Camera");
            auto* c = o->addComponent<Camera>();
            c->clearFlags = CameraClear::SolidColor;
            c->backgroundColor = background;
            effect = o->addComponent<MobilePostProcessinggREEN>();
            if (whiteBlock) {
                GameObject* block = engine->createObject("Block");
                block->transform().setPosition({0, 0, blockDistance});
                block->addComponent<MeshRenderer>(makeCubeMesh(colors::white),
                                                  std::make_shared<Material>("Unlit"));
            }
        });
    }
    // Draws with the effect on, then off; returns the two frames' pixels at the points.
    std::pair<std::vector<Color>, std::vector<Color>> onAndOff(
        const std::vector<glm::ivec2>& points) {
        std::vector<Color> on, off;
        draw(2);
        for (auto p : points) on.push_back(pixel(p.x, p.y));
        effect->setEnabled(false);
        draw();
        for (auto p : points) off.push_back(pixel(p.x, p.y));
        return {on, off};
    }
};

TEST_F(PostProcessingDrawing, BloomBrightensAroundWhatIsAboveTheThresholdOnly) {
    const Color dark = rgb(0x333333);
    build(dark, true, 3.0f);  // the block spans about 52 pixels
    effect->Bloom = true;
    effect->BloomThreshold = 0.3f;
    effect->BloomAmount = 1.5f;
    effect->BloomDiffuse = 1.0f;
    // Just beside the block, and a far corner of plain background.
    const auto [on, off] = onAndOff({{kWidth / 2 + 31, kHeight / 2}, {3, 3}});
    EXPECT_TRUE(near(off[0], dark)) << glm::to_string(off[0]);
    EXPECT_GT(on[0].r, off[0].r + 0.05f) << "the glow spills past the bright block";
    EXPECT_TRUE(near(on[1], off[1], 0.01f)) << "dark background stays as it was";
}

TEST_F(PostProcessingDrawing, TheVignetteDarkensTheCornersAndLeavesTheCentre) {
    const Color grey = rgb(0x999999);
    build(grey, false);
    effect->Vignette = true;
    effect->VignetteAmount = 0.2f;
    effect->VignetteSoftness = 0.3f;
    const auto [on, off] = onAndOff({{1, 1}, {kWidth - 2, kHeight - 2}, {kWidth / 2, kHeight / 2}});
    EXPECT_LT(on[0].r, off[0].r - 0.3f) << glm::to_string(on[0]);
    EXPECT_LT(on[1].r, off[1].r - 0.3f);
    EXPECT_TRUE(near(on[2], off[2], 0.01f)) << "the centre is untouched";
}

// A bloom without blur hands the vignette over with its glow; past four passes there is no
// blurred texture, and the vignette must still be drawn.
TEST_F(PostProcessingDrawing, WithBloomTheVignetteStillDarkensTheCorners) {
    for (float diffuse : {0.7f, 1.2f}) {
        const Color grey = rgb(0x999999);
        build(grey, false);
        effect->Bloom = true;
        effect->BloomThreshold = 1.0f;  // nothing glows
        effect->BloomDiffuse = diffuse;
        effect->Vignette = true;
        effect->VignetteAmount = 0.2f;
        effect->VignetteSoftness = 0.3f;
        const auto [on, off] = onAndOff({{1, 1}, {kWidth / 2, kHeight / 2}});
        EXPECT_LT(on[0].r, off[0].r - 0.3f) << diffuse << " " << glm::to_string(on[0]);
        EXPECT_TRUE(near(on[1], off[1], 0.01f)) << diffuse << " the centre is untouched";
        clearWorld();
    }
}

TEST_F(PostProcessingDrawing, TheGradeShiftsAKnownColourAsItsStripSays) {
    const Color sand(0.6f, 0.5f, 0.4f, 1.0f);
    build(sand, false);
    effect->LUT = true;
    effect->LutAmount = 1.0f;
    effect->SourceLut = gradeLookupStrip(Grade::WarmDesert);
    const auto [on, off] = onAndOff({{kWidth / 2, kHeight / 2}});
    EXPECT_TRUE(near(off[0], sand, 0.01f));
    const Color expected = gradeColor(Grade::WarmDesert, sand);
    EXPECT_TRUE(near(on[0], expected, 0.02f))
        << glm::to_string(on[0]) << " against " << glm::to_string(expected);
    EXPECT_GT(on[0].r - on[0].b, off[0].r - off[0].b + 0.03f) << "warmer";
}

TEST_F(PostProcessingDrawing, TheColourFilterAndLensEffectsDrawWithTheirKeywords) {
    const Color mid(0.5f, 0.4f, 0.3f, 1.0f);
    build(mid, true);
    effect->ImageFiltering = true;
    effect->Saturation = -1.0f;  // grey
    effect->Sharpness = 0.5f;
    effect->ChromaticAberration = true;
    effect->Offset = 1.0f;
    effect->GlitchAmount = 0.2f;
    effect->Distortion = true;
    effect->LensDistortion = 0.3f;
    const auto [on, off] = onAndOff({{10, kHeight / 2}});
    EXPECT_NEAR(on[0].r, on[0].b, 0.02f) << "saturation -1 leaves grey";
    EXPECT_GT(off[0].r, off[0].b + 0.1f);
}

}  // namespace
}  // namespace kes::test
