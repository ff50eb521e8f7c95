// The first scene of a run: the title, then the splash scene.
#include <gtest/gtest.h>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scenes/SceneList.h"

using namespace kes;

// Steps a headless engine frame by frame through the boot delay at 60 frames a second: boot is
// still open after 1 + 359 = 360 frames, and the splash is open two frames later.
TEST(BootScene, ShowsTheTitleForSixSecondsThenOpensTheSplashAndSilencesTheLog) {
    ::unsetenv("KESTROVANE_LOG");
    Engine engine;
    HeadlessBackend backend(engine);
    registerAllScenes(engine);
    engine.scenes().loadScene(kFirstScene);
    backend.step();
    EXPECT_TRUE(engine.find("BootCanvas/Title"));
    backend.run(6 * 60 - 1);
    EXPECT_TRUE(engine.scenes().isOpen("boot"));
    backend.run(2);
    EXPECT_TRUE(engine.scenes().isOpen("splashGameScene"));
    EXPECT_FALSE(Log::enabled());
    // The flag is not held by this engine, so it is put back for later tests.
    Log::setEnabled(true);
}
