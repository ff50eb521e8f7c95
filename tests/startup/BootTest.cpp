// The boot scene: the title for 6 s of scaled time, then the splash scene.
#include "StartupFixture.h"
#include "platform/engine/Time.h"
#include "startup/LoadLevel.h"

namespace kes::test {
namespace {

TEST_F(StartupTest, TheBootDelayCountsScaledTimeAndSilencesTheLog) {
    ::unsetenv("KESTROVANE_LOG");
    engine.scenes().registerScene("splashGameScene", [](Engine& e) { e.createObject("Splash"); });
    engine.scenes().registerScene(
        "boot", [](Engine& e) { e.createObject("Boot")->addComponent<LoadLevel>(); });
    open("boot");
    EXPECT_FALSE(Log::enabled());
    run(2.0);
    Time::setTimeScale(0.0f);
    run(10.0);
    EXPECT_TRUE(isOpen("boot")) << "a paused clock holds the boot delay";
    Time::setTimeScale(1.0f);
    run(4.0);
    EXPECT_TRUE(isOpen("boot"));
    backend.step();
    EXPECT_TRUE(isOpen("splashGameScene"));
}

}  // namespace
}  // namespace kes::test
