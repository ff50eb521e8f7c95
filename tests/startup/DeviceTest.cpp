// The device probes: the memory event, the frame-rate cap and the frame-rate label.
#include "StartupFixture.h"
#include "analytics/Events.h"
#include "platform/ui/Text.h"
#include "startup/DeviceQuality.h"

namespace kes::test {
namespace {

TEST_F(StartupTest, TheMemoryEventIsLoggedOnceTwoSecondsAfterTheProbeStarts) {
    app->setMemoryProbe([] { return 2843; });
    engine.scenes().registerScene("Probe", [](Engine& e) {
        e.createObject("Probe")->addComponent<GraphicsQualityManager>();
    });
    open("Probe");
    backend.step();  // the probe starts
    run(2.0 - 1.0 / 60);
    EXPECT_EQ(count("system_memory2843"), 0);
    backend.step();
    EXPECT_EQ(events->names(), std::vector<std::string>{"system_memory2843"});
    run(30.0);
    EXPECT_EQ(count("system_memory2843"), 1) << "once per probe";
    EXPECT_EQ(app->targetFrameRate(), 0) << "no setting changes with it";
}

TEST_F(StartupTest, OnTheDesktopTheFrameRateCapSetsNothing) {
    app->setTargetFrameRate(0);
    engine.createObject("Cap")->addComponent<FPS60>();
    EXPECT_EQ(app->targetFrameRate(), 0);
}

TEST_F(StartupTest, TheFrameRateLabelStartsTenTimesTooHighAndSettles) {
    GameObject* canvas = addFrameRateLabel(engine);
    GameObject* label = engine.find("FrameRateCanvas/fpsText");
    ASSERT_EQ(label, nullptr) << "hidden until F3";
    input->feedKey(Key::F3, true);
    backend.step();
    input->feedKey(Key::F3, false);
    label = engine.find("FrameRateCanvas/fpsText");
    ASSERT_NE(label, nullptr) << "F3 shows it";
    auto* fps = label->getComponent<ShowFPS>();
    // Its first frame: a tenth of 1/60 s, so 600 a second.
    backend.step();
    EXPECT_NEAR(fps->deltaTime, 1.0f / 600.0f, 1e-7f);
    EXPECT_EQ(label->getComponent<Text>()->text, "600");
    run(2.0);
    // Settled: 1/60 s rounded up, which the float smoothing leaves at 60 or just over.
    const int settled = std::stoi(label->getComponent<Text>()->text);
    EXPECT_GE(settled, 60);
    EXPECT_LE(settled, 61);

    // The label is kept across scene loads and F3 hides it again.
    open("DidivarovuDoda");
    EXPECT_TRUE(canvas->activeInHierarchy());
    input->feedKey(Key::F3, true);
    backend.step();
    EXPECT_EQ(engine.find("FrameRateCanvas/fpsText"), nullptr);
}

TEST(ShownFramesPerSecond, RoundsUpAndNeverDividesByZero) {
    EXPECT_EQ(shownFramesPerSecond(1.0f / 60.0f), 60);
    EXPECT_EQ(shownFramesPerSecond(0.0174f), 58);
    EXPECT_EQ(shownFramesPerSecond(0.0f), 0);
}

TEST(EventNames, NumberedEventsAreBuiltAsTheCatalogueWritesThem) {
    EXPECT_EQ(events::systemMemory(2843), "system_memory2843");
    EXPECT_EQ(events::modeSelection(16), "mode_selection16");
    EXPECT_EQ(events::missionHome(3), "mode3");
    EXPECT_EQ(events::levelStarted(7), "level_7_start");
    EXPECT_EQ(events::levelPaused(7), "level_no7_pause");
    EXPECT_EQ(events::levelCompleted(24), "level_complete_24");
    EXPECT_EQ(events::levelFailed(3), "level_failed_3");
}

}  // namespace
}  // namespace kes::test
