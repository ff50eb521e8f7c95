// The gameplay scene's presentation: which look the camera draws per environment and
// setting, and the wingman's first call.
#include "effects/MobilePostProcessing.h"
#include "effects/PlayVoice.h"
#include "effects/UITextTypeWriter.h"
#include "levelplay/GamePlayFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/RenderSettings.h"

namespace kes::test {
namespace {

TEST_F(GamePlayTest, EachEnvironmentDrawsItsOwnLookUnlessTheSettingIsOff) {
    struct Case {
        int level;
        int setting;    // -1: not stored
        bool software;  // drawn by a software rasteriser
        bool desert, green;
    };
    // With nothing stored, the look follows the level on a hardware renderer and is off on a
    // software one. A stored 0 turns it off and a stored 1 turns it on whatever the renderer, as
    // the last row shows.
    const Case cases[] = {
        {7, -1, false, true, false},   // desert
        {4, -1, false, false, true},   // green
        {1, -1, false, false, false},  // sea
        {7, 0, false, false, false},
        {4, 0, false, false, false},
        {4, 1, false, false, true},
        // On a software rasteriser the look is off until the player turns it on.
        {4, -1, true, false, false},
        {7, -1, true, false, false},
        {4, 1, true, false, true},
    };
    for (const Case& c : cases) {
        // The flag and the setting are in place before the level starts, so the scene is built
        // with them.
        RenderSettings::softwareRasteriser = c.software;
        // The store carries over from case to case, so "not stored" has to be made by deleting the
        // key that an earlier case may have written.
        if (c.setting < 0)
            store->deleteKey(keys::kPostProcessing);
        else
            store->setInt(keys::kPostProcessing, c.setting);
        startLevel(c.level);
        backend.step();
        auto* desert = engine.findObjectOfType<MobilePostProcessingDESERT>();
        auto* green = engine.findObjectOfType<MobilePostProcessinggREEN>();
        // Both components exist on the camera in every case, and only their enabled flags differ.
        // The sea level therefore has both of them, switched off.
        ASSERT_NE(desert, nullptr);
        ASSERT_NE(green, nullptr);
        EXPECT_EQ(desert->enabled(), c.desert) << "level " << c.level << " setting " << c.setting;
        EXPECT_EQ(green->enabled(), c.green) << "level " << c.level << " setting " << c.setting;
        EXPECT_EQ(&desert->gameObject(), engine.findWithTag("MainCamera"));
        EXPECT_TRUE(desert->LUT && desert->SourceLut) << "tuned with its grade";
    }
    // The flag is static and would otherwise stay true for later tests.
    RenderSettings::softwareRasteriser = false;
}

TEST(RenderSettings, SoftwareRasterisersAreKnownByTheirRendererNames) {
    // The telling word may stand among version and driver details, so the name is searched for it
    // and not compared as a whole. An empty name counts as hardware.
    for (const char* name : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa swrast",
                             "Microsoft Basic Render Driver Software Rasterizer"})
        EXPECT_TRUE(RenderSettings::isSoftwareRendererName(name)) << name;
    for (const char* name : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce", ""})
        EXPECT_FALSE(RenderSettings::isSoftwareRendererName(name)) << name;
}

TEST_F(GamePlayTest, TheWingmanCallsMissionStartAsTheLevelAppears) {
    startLevel(4);
    auto* radio = engine.findObjectOfType<PlayVoice>();
    ASSERT_NE(radio, nullptr);
    GameObject* call = radio->Sound1.get();
    ASSERT_NE(call, nullptr);
    // The two runs bracket the fourth second: still silent at 3.9 and on at 4.1.
    run(3.9);
    EXPECT_FALSE(call->activeSelf());
    run(0.2);
    EXPECT_TRUE(call->activeSelf());
    auto* source = call->getComponent<AudioSource>();
    // The clip is checked only after the call, so this does not ask for it to be there beforehand.
    ASSERT_TRUE(source->clip);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NE(source->clip->name().find("Mission start"), std::string::npos);
    // The level's objective follows in its short form.
    run(2.0);
    // By now 6.1 seconds have passed. The clip must suit the level, and for level 4 its name
    // contains "valley".
    auto* objective = radio->Sound2.get();
    ASSERT_TRUE(objective && objective->activeSelf());
    ASSERT_TRUE(objective->getComponent<AudioSource>()->clip);
    EXPECT_NE(objective->getComponent<AudioSource>()->clip->name().find("valley"),
              std::string::npos)
        << objective->getComponent<AudioSource>()->clip->name();
}

}  // namespace
}  // namespace kes::test
