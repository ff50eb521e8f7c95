// The mobile post-processing effect's rules, headless: the lookup conversion, the blur
// step and downsampling, and the keywords and properties each setting gives.
#include <gtest/gtest.h>

#include "effects/LookupStrip.h"
#include "effects/MobilePostProcessing.h"
#include "effects/PostProcessingRules.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Screen.h"

namespace kes {
namespace {

// A strip whose every pixel names its own index in the pixel list (rows from the bottom).
std::shared_ptr<Texture2D> indexedStrip() {
    // The lookup strip is 16 tiles of 16 by 16 pixels laid side by side, so it holds 4096 pixels.
    // An index up to 4095 does not fit one byte, so red takes the low eight bits and green the
    // rest: pixel 3377 is stored as red 49, green 13, since 13 * 256 + 49 = 3377.
    auto strip = std::make_shared<Texture2D>(256, 16);
    for (int i = 0; i < 256 * 16; ++i) {
        std::uint8_t* p = &strip->data()[static_cast<std::size_t>(i) * 4];
        p[0] = static_cast<std::uint8_t>(i & 0xFF);
        p[1] = static_cast<std::uint8_t>(i >> 8);
        // A constant blue and a full alpha leave the index readable from red and green alone, and
        // let a reader check that a third channel is carried across unchanged.
        p[2] = 77;
        p[3] = 255;
    }
    return strip;
}

// Because each strip pixel carries its own index, the converted volume shows for each cell which
// pixel it was copied from. A swapped axis, a missed flip or a shifted tile then gives a wrong
// number and not just a slightly wrong colour.
TEST(LookupConversion, EveryCellOfTheVolumeIsTheStripPixelTheFormulaNames) {
    auto volume = convertLookupStrip(*indexedStrip());
    ASSERT_EQ(volume->width(), 16);
    ASSERT_EQ(volume->depth(), 16);
    for (int z = 0; z < 16; ++z)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // z picks the tile, x the column within it, and y counts from the opposite end of
                // the rows, hence 15 - y. Cell (1, 2, 3) comes from 1 + 48 + 256 * 13 = 3377.
                const int source = x + 16 * z + 256 * (15 - y);
                // The volume's own bytes run with x fastest, then y, then z, four bytes a cell.
                // Cell (1, 2, 3) is number 1 + 32 + 768 = 801 and starts at byte 3204.
                const std::size_t cell = static_cast<std::size_t>(x + 16 * y + 256 * z) * 4;
                const auto& d = volume->data();
                ASSERT_EQ(d[cell] | (d[cell + 1] << 8), source) << x << "," << y << "," << z;
                ASSERT_EQ(d[cell + 2], 77);
            }
    EXPECT_EQ(volume->wrap, TextureWrap::Clamp);
}

// In a neutral strip the cell position is the colour, so position 7 of 0 to 15 must read 7 / 15,
// which is exactly 119 / 255. The tolerance of 0.003 is below one 8-bit level (about 0.0039), so a
// cell that is one level off fails.
TEST(LookupConversion, TheNeutralStripMapsEveryColourToItself) {
    auto volume = convertLookupStrip(*neutralLookupStrip());
    // The unequal steps sample a spread of cells, with different positions on the three axes, in
    // place of all 4096.
    for (int z = 0; z < 16; z += 5)
        for (int y = 0; y < 16; y += 3)
            for (int x = 0; x < 16; x += 7) {
                const Color c = volume->getPixel(x, y, z);
                EXPECT_NEAR(c.r, x / 15.0f, 0.003f);
                EXPECT_NEAR(c.g, y / 15.0f, 0.003f);
                EXPECT_NEAR(c.b, z / 15.0f, 0.003f);
            }
}

// The composite's finer table: the clamped colour plus its nearest cell's decoded shift gives
// the volume's filtered read within two levels (the most is where a grade clips), for both
// tuned grades, and roughly for a strip that swaps channels (shifts near the largest).
TEST(LookupConversion, TheFineTableGivesTheVolumesFilteredReadWithinTwoLevels) {
    auto swapped = std::make_shared<Texture2D>(256, 16);
    auto neutral = neutralLookupStrip();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 256; ++x) {
            const Color c = neutral->getPixel(x, y);
            // Red takes the old blue, green the old red and blue the old green. Pure blue in thus
            // becomes pure red out, a shift of a whole unit in two channels, which stretches the
            // range the fine table has to store.
            swapped->setPixel(x, y, Color(c.b, c.r, c.g, 1.0f));
        }
    struct Case {
        const char* name;
        std::shared_ptr<Texture2D> strip;
        float tolerance;
    };
    const Case cases[] = {{"desert", gradeLookupStrip(Grade::WarmDesert), 2.5f / 255.0f},
                          {"green", gradeLookupStrip(Grade::CoolGreen), 2.5f / 255.0f},
                          {"swapped", swapped, 0.05f}};
    for (const Case& c : cases) {
        auto volume = convertLookupStrip(*c.strip);
        const FineGrade fine = fineGrade(*volume);
        ASSERT_EQ(fine.table->width(), kFineGradeSize);
        ASSERT_EQ(fine.table->depth(), kFineGradeSize);
        float worst = 0.0f;
        // The steps 5, 3 and 7 make the samples fall at many different offsets from the table's
        // cells, so the error is measured between cells and not just on them. Blue and green reach
        // 255 exactly; red ends at 252.
        for (int b = 0; b <= 255; b += 5)
            for (int g = 0; g <= 255; g += 3)
                for (int r = 0; r <= 255; r += 7) {
                    const glm::vec3 colour = glm::vec3(r, g, b) / 255.0f;
                    // Adding a half before the cut to integer rounds to the nearest cell, which
                    // works because the colour is never negative. A channel at 1 gives the size
                    // minus a half, which cuts to the last cell, so the index stays in range.
                    const glm::ivec3 cell = glm::ivec3(colour * float(kFineGradeSize - 1) + 0.5f);
                    const Color stored = fine.table->getPixel(cell.x, cell.y, cell.z);
                    // The table stores a shift in coded form: decode.x scales it and decode.y
                    // moves it, so that negative shifts can be held too. The result is added to
                    // the exact input colour, so only the shift suffers from the coarse cells.
                    const glm::vec3 graded =
                        colour + glm::vec3(stored) * fine.decode.x + fine.decode.y;
                    const glm::vec3 want = glm::vec3(sampleVolume(*volume, colour));
                    const glm::vec3 off = glm::abs(graded - want);
                    // The largest error of any channel over the whole sweep is kept, so one bad
                    // colour fails the case and cannot be hidden by a good average.
                    worst = std::max({worst, off.x, off.y, off.z});
                }
        EXPECT_LE(worst, c.tolerance) << c.name;
    }
    // No shift at all decodes to none.
    const FineGrade identity = fineGrade(*convertLookupStrip(*neutral));
    // A neutral grade has no shift anywhere, so the stored value has to cancel against decode.y.
    // The narrow tolerance matters, since an offset left here would tint the whole picture.
    const Color middle = identity.table->getPixel(7, 20, 31);
    EXPECT_NEAR(middle.r * identity.decode.x + identity.decode.y, 0.0f, 1e-4f);
}

TEST(BlurStep, PassesAndShaderValueFollowTheStrength) {
    struct Case {
        float strength;
        int passes;
        float value;
    };
    const Case cases[] = {{0.0f, 1, 0.0f}, {0.2f, 1, 0.8f}, {0.3f, 2, 0.6f},
                          {0.5f, 2, 1.0f}, {1.0f, 4, 1.0f}, {1.2f, 5, 0.9f}};
    for (const Case& c : cases) {
        const BlurStep s = blurStep(c.strength);
        EXPECT_EQ(s.passes, c.passes) << c.strength;
        EXPECT_NEAR(s.value, c.value, 1e-4f) << c.strength;
    }
}

// In a draw pair the first number is read and the second written; -1 is the source image and the
// others index the temporaries. Each plan ends by writing temporary 0, the largest, which
// therefore holds the result. Four passes go down through 320x180, 160x90 and 80x45 and back up
// again. Counts outside 1 to 4 give an empty plan, which callers must be ready for.
TEST(BlurPlan, DownsamplingSizesAndDrawsPerPassCount) {
    struct Case {
        int passes;
        std::vector<glm::ivec2> sizes;
        std::vector<std::pair<int, int>> draws;
    };
    const Case cases[] = {
        {1, {{640, 360}}, {{-1, 0}}},
        {2, {{640, 360}, {320, 180}}, {{-1, 1}, {1, 0}}},
        {3, {{320, 180}, {160, 90}}, {{-1, 0}, {0, 1}, {1, 0}}},
        {4, {{320, 180}, {160, 90}, {80, 45}}, {{-1, 0}, {0, 1}, {1, 2}, {2, 1}, {1, 0}}},
        {5, {}, {}},
        {0, {}, {}},
    };
    for (const Case& c : cases) {
        const BlurPlan p = blurPlan(c.passes, 1280, 720);
        EXPECT_EQ(p.temporaries, c.sizes) << c.passes;
        EXPECT_EQ(p.draws, c.draws) << c.passes;
    }
    // Integer division of odd sizes.
    EXPECT_EQ(blurPlan(4, 1281, 721).temporaries[2], glm::ivec2(80, 45));
}

class PostProcessing : public ::testing::Test {
protected:
    // The backend is built on the engine, so the engine has to be declared first; it is then also
    // destroyed last.
    Engine engine;
    HeadlessBackend backend{engine};
    // The engine's object owns the component and this is a plain pointer, so it must not be used
    // once that object has been destroyed.
    MobilePostProcessing* effect = nullptr;
    RenderTexture source{Screen::width(), Screen::height()};
    RenderTexture destination{Screen::width(), Screen::height(), false};

    void SetUp() override {
        // Shader globals are shared by the whole process, so a mask published by one test would be
        // seen by the next. They are cleared both before and after each test.
        Shader::clearGlobals();
        effect = engine.createObject("Camera")->addComponent<MobilePostProcessingDESERT>();
    }
    void TearDown() override { Shader::clearGlobals(); }
    // The material is dereferenced without a check, so the tests call this after a render or
    // applySettings.
    Material& m() { return *effect->material; }
    // This calls the effect directly and runs no engine frame. Work that the component does at its
    // start or in its frame update needs backend.step() first.
    void render() { effect->onRenderImage(source, destination); }
};

// The keyword sets are compared whole, so an extra keyword fails a case as surely as a missing
// one.
TEST_F(PostProcessing, KeywordsFollowEachCombinationOfSettings) {
    struct Case {
        bool blur, bloom, lut, filter;
        float sharpness;
        bool chroma, distortion;
        std::set<std::string> keywords;
    };
    const Case cases[] = {
        {false, false, false, false, 0, false, false, {}},
        {true, false, false, false, 0, false, false, {"BLUR"}},
        {false, true, false, false, 0, false, false, {"BLOOM"}},
        {true, true, false, false, 0, false, false, {"BLUR", "BLOOM"}},
        {false, false, true, false, 0, false, false, {"LUT"}},
        {false, false, false, true, 0, false, false, {"FILTER"}},
        {false, false, false, true, 0.5f, false, false, {"FILTER", "SHARPEN"}},
        {false, false, false, false, 0.5f, false, false, {}},  // sharpening needs the filter
        {false, false, false, false, 0, true, false, {"CHROMA"}},
        {false, false, false, false, 0, false, true, {"DISTORTION"}},
        {true,
         true,
         true,
         true,
         1,
         true,
         true,
         {"BLUR", "BLOOM", "LUT", "FILTER", "SHARPEN", "CHROMA", "DISTORTION"}},
    };
    for (const Case& c : cases) {
        // Each case follows the one before on the same material: keywords must go off too.
        effect->Blur = c.blur;
        effect->Bloom = c.bloom;
        effect->LUT = c.lut;
        effect->ImageFiltering = c.filter;
        effect->Sharpness = c.sharpness;
        effect->ChromaticAberration = c.chroma;
        effect->Distortion = c.distortion;
        render();
        // The case number is the distance of c from the array's start, which holds only while c is
        // a reference into the array and not a copy.
        EXPECT_EQ(m().keywords(), c.keywords) << "case " << (&c - cases);
    }
}

// Each setting gets a value that makes its conversion visible, and nearly all are switched on
// together, so one render covers them. Blur is not switched on, which leaves the pass count to the
// bloom.
TEST_F(PostProcessing, PropertiesAreTheWrittenArithmetic) {
    effect->Bloom = true;
    effect->BloomColor = Color(1, 0.5f, 0.25f, 1);
    effect->BloomAmount = 2.0f;
    effect->BloomDiffuse = 0.3f;
    effect->BloomThreshold = 0.8f;
    effect->BloomSoftness = 0.5f;
    effect->ImageFiltering = true;
    effect->Color = Color(1, 1, 0.5f, 1);
    effect->Exposure = 1.0f;
    effect->Gamma = 0.5f;
    effect->Contrast = 0.2f;
    effect->Brightness = 0.4f;
    effect->Saturation = -0.5f;
    effect->Sharpness = 0.5f;
    effect->ChromaticAberration = true;
    effect->Offset = 0.3f;
    effect->FishEyeDistortion = 2.0f;
    effect->Distortion = true;
    effect->LensDistortion = 0.7f;
    effect->Vignette = true;
    effect->VignetteColor = Color(0.1f, 0.2f, 0.3f, 1);
    effect->VignetteAmount = 0.3f;
    effect->VignetteSoftness = 0.4f;
    render();
    // The amount multiplies all four channels, alpha included: 1 becomes 2 and 0.25 becomes 0.5.
    EXPECT_EQ(m().getColor("_BloomColor"), Color(2, 1, 0.5f, 2));
    EXPECT_NEAR(m().getFloat("_BloomDiffuse"), 0.6f, 1e-5f);  // 0.3 -> two passes
    EXPECT_EQ(effect->numberOfPasses, 2);
    // x is the threshold. Threshold times softness, 0.8 * 0.5 = 0.4, is the width of the soft
    // knee; z is twice that, and w is one over four times it. The added 0.00001 keeps w finite
    // when the softness or the threshold is 0.
    const glm::vec4 data = m().getVector("_BloomData");
    EXPECT_NEAR(data.x, 0.8f, 1e-6f);
    EXPECT_NEAR(data.y, 0.4f, 1e-6f);
    EXPECT_NEAR(data.z, 0.8f, 1e-6f);
    EXPECT_NEAR(data.w, 1.0f / (1.6f + 0.00001f), 1e-5f);
    EXPECT_EQ(m().getColor("_Color"), Color(1.5f, 1.5f, 0.75f, 1.5f));
    // Contrast and saturation are set around 0 and passed on around 1, so 0.2 becomes 1.2 and -0.5
    // becomes 0.5. A saturation of -1 therefore reaches the shader as 0.
    EXPECT_NEAR(m().getFloat("_Contrast"), 1.2f, 1e-6f);
    EXPECT_NEAR(m().getFloat("_Brightness"), 0.0f, 1e-6f);
    EXPECT_NEAR(m().getFloat("_Saturation"), 0.5f, 1e-6f);
    // The two sharpening weights balance: 2.6 less four times 0.4 is 1. Changing one without the
    // other would alter the brightness of flat areas where four neighbours are subtracted.
    EXPECT_NEAR(m().getFloat("_CentralFactor"), 2.6f, 1e-6f);
    EXPECT_NEAR(m().getFloat("_SideFactor"), 0.4f, 1e-6f);
    // The offset is passed on ten times larger and the fish eye ten times smaller, and the lens
    // distortion changes its sign.
    EXPECT_NEAR(m().getFloat("_Offset"), 3.0f, 1e-6f);
    EXPECT_NEAR(m().getFloat("_FishEye"), 0.2f, 1e-6f);
    EXPECT_NEAR(m().getFloat("_LensDistortion"), -0.7f, 1e-6f);
    EXPECT_EQ(m().getColor("_VignetteColor"), Color(0.1f, 0.2f, 0.3f, 1));
    // The amount is turned round, 1 - 0.3 = 0.7, so a stronger vignette gives the shader a smaller
    // number.
    EXPECT_NEAR(m().getFloat("_VignetteAmount"), 0.7f, 1e-6f);
    EXPECT_NEAR(m().getFloat("_VignetteSoftness"), 0.3f, 1e-6f);
}

TEST_F(PostProcessing, EverythingOffSetsOnlyTheVignetteDefaults) {
    render();
    EXPECT_TRUE(m().keywords().empty());
    // An exact count proves that the groups that are off write no floats at all. The two vignette
    // values are written even so, which replaces any left on the material by an earlier frame.
    EXPECT_EQ(m().floats().size(), 2u);
    EXPECT_FLOAT_EQ(m().getFloat("_VignetteAmount"), 1.0f);
    EXPECT_FLOAT_EQ(m().getFloat("_VignetteSoftness"), 0.999f);
    EXPECT_TRUE(m().vectors().empty());
    EXPECT_TRUE(m().textures().empty());
    // With all effects off the image still has to be drawn to the destination, or the destination
    // would stay without a picture.
    EXPECT_EQ(destination.drawCount(), 1u) << "the composite is drawn";
}

TEST_F(PostProcessing, TheBlurSourceIsBuiltByTheBlursPassCount) {
    struct Case {
        bool blur, bloom;
        float blurAmount, bloomDiffuse;
        glm::ivec2 size;  // of "_BlurTex"; 0 = the source image itself
        float blurValue;
    };
    // Sizes follow from the pass count: strength 0.3 gives two passes and a half-size result, 1.0
    // gives four passes and a quarter-size one. In the last row the bloom's 1.0 would ask for four
    // passes, but the blur's two are used, so the texture is 640x360.
    const Case cases[] = {
        {true, false, 0.3f, 1.0f, {640, 360}, 0.6f},  // half size after a quarter step
        {true, false, 1.0f, 1.0f, {320, 180}, 1.0f},  // four passes
        {true, false, 0.0f, 1.0f, {0, 0}, 0.0f},      // the source image, no temporaries
        {false, true, 1.0f, 0.2f, {640, 360}, 0.0f},  // bloom alone: one pass at 0.8
        {true, true, 0.3f, 1.0f, {640, 360}, 0.6f},   // the blur's count decides
    };
    for (const Case& c : cases) {
        effect->Blur = c.blur;
        effect->Bloom = c.bloom;
        effect->BlurAmount = c.blurAmount;
        effect->BloomDiffuse = c.bloomDiffuse;
        effect->applySettings(&source);
        auto blurred = m().getTexture("_BlurTex");
        ASSERT_TRUE(blurred) << "case " << (&c - cases);
        if (c.size == glm::ivec2(0))
            EXPECT_EQ(blurred.get(), &source);
        else
            EXPECT_EQ(glm::ivec2(blurred->width(), blurred->height()), c.size)
                << "case " << (&c - cases);
        if (c.blur) {
            EXPECT_NEAR(m().getFloat("_BlurAmount"), c.blurValue, 1e-5f);
        }
        // Clearing the texture stops a case from passing on the one before it. The check after the
        // loop depends on this too, since it expects no texture to be there.
        m().setTexture("_BlurTex", nullptr);
    }
    // Past four passes there is no blurred texture.
    effect->Blur = true;
    effect->Bloom = false;
    // Four times 1.2 is 4.8, so five passes are asked for and the plan is empty.
    effect->BlurAmount = 1.2f;
    effect->applySettings(&source);
    EXPECT_FALSE(m().getTexture("_BlurTex"));
}

TEST_F(PostProcessing, TheMaskIsPublishedAtStartAndIsPlainWhiteWhenNone) {
    backend.step();
    EXPECT_EQ(Shader::globalTexture("_MaskTex"), Texture2D::white());
    auto mask = std::make_shared<Texture2D>(8, 8, colors::black);
    auto* other = engine.createObject("Other")->addComponent<MobilePostProcessinggREEN>();
    // The mask is set before the step in which the new component starts, because publishing
    // happens at the start. There is one global slot, so the later component's mask replaces the
    // white one.
    other->BlurMask = mask;
    backend.step();
    EXPECT_EQ(Shader::globalTexture("_MaskTex"), mask);
}

TEST_F(PostProcessing, ANewStripIsConvertedOnTheNextFrameAndTheVolumeGoesWithTheComponent) {
    backend.step();
    EXPECT_FALSE(effect->converted3D);
    effect->SourceLut = indexedStrip();
    EXPECT_FALSE(effect->converted3D) << "not before the next frame";
    backend.step();
    ASSERT_TRUE(effect->converted3D);
    EXPECT_EQ(effect->previous, effect->SourceLut);
    // Holding the first volume keeps its address in use, so the later comparison with the second
    // volume cannot be fooled by reused memory.
    auto first = effect->converted3D;
    backend.step();
    EXPECT_EQ(effect->converted3D, first) << "an unchanged strip is not converted again";
    effect->SourceLut = neutralLookupStrip();
    backend.step();
    EXPECT_NE(effect->converted3D, first);
    effect->LUT = true;
    render();
    EXPECT_EQ(m().getTexture("_LutTex"), effect->converted3D);
    // The weak pointer watches the volume without keeping it alive. The test's own reference has
    // to be dropped as well, and the material, which holds the volume as its lookup texture, has
    // to let go of it too.
    std::weak_ptr<Texture3D> volume = effect->converted3D;
    first.reset();
    // From here on effect points to an object that is going away, so only the weak pointer is read
    // afterwards.
    engine.destroy(&effect->gameObject());
    backend.step();
    EXPECT_TRUE(volume.expired()) << "destroyed with the component";
}

TEST_F(PostProcessing, TheGlitchFollowsRealTime) {
    effect->ChromaticAberration = true;
    effect->Offset = 0.1f;
    effect->GlitchAmount = 0.5f;
    backend.run(30);
    render();
    const float t = engine.time().realtimeSinceStartup;
    EXPECT_FLOAT_EQ(effect->t, t);
    EXPECT_FLOAT_EQ(effect->a, glitchWave(t));
    // The offset of 0.1 gives the base of 1, and the glitch adds 100 times the cube of the wave.
    // The cube keeps low values small: a wave of 0.125 adds only about 0.2.
    EXPECT_NEAR(m().getFloat("_Offset"), 1.0f + 100.0f * std::pow(glitchWave(t), 3.0f), 1e-4f);
    effect->GlitchAmount = 0.0f;
    render();
    EXPECT_FLOAT_EQ(m().getFloat("_Offset"), 1.0f);
}

// At time 0 each sine is 0, which leaves 1 * 0.5 * 0.5 * 0.5 = 0.125. The first factor runs from 0
// to 2 and the others from 0.25 to 0.75, so the product is never negative and stays below 0.85.
TEST(GlitchWave, IsTheProductOfItsFourWaves) {
    EXPECT_NEAR(glitchWave(0.0f), 0.125f, 1e-6f);
    const float t = 0.7f;
    EXPECT_NEAR(glitchWave(t),
                (std::sin(6 * t) + 1) * (0.25f * std::sin(16 * t) + 0.5f) *
                    (0.25f * std::sin(19 * t) + 0.5f) * (0.25f * std::sin(27 * t) + 0.5f),
                1e-6f);
}

}  // namespace
}  // namespace kes
