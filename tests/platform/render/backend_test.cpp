// The SDL backend: window events, focus, quitting, and the game binary's window run.
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/audio/AudioSource.h"
#include "platform/input/DeviceInput.h"
#include "platform/render/Camera.h"
#include "platform/render/GlFixture.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

namespace kes::test {
namespace {

// Every test here starts with an open offscreen window, or is skipped when no GL context can be
// had.
class Backend : public GlFixture {};

// The event only waits in SDL's queue; it takes effect in the next frame, so callers follow with
// draw() or run().
void pushWindowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    SDL_PushEvent(&e);
}

TEST_F(Backend, LosingFocusPausesSoundAndFlushesTheStore) {
    auto* store = engine->addSystem(KeyValueStore::inMemory());
    store->setInt("score", 1500);
    // There must be something to flush, or the check after the focus loss would pass without any
    // flush.
    ASSERT_TRUE(store->hasUnflushedWrites());
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    draw();
    EXPECT_FALSE(store->hasUnflushedWrites())
        << "nothing written is left behind when the player leaves";
    EXPECT_TRUE(AudioListener::paused());
    EXPECT_FALSE(backend->focused());
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    draw();
    EXPECT_FALSE(AudioListener::paused());
}

TEST_F(Backend, QuitEventAndCloseButtonEndTheRun) {
    for (const bool closeButton : {false, true}) {
        if (closeButton) {
            pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        } else {
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        }
        // 1000 frames is only a ceiling. The frame count below tells a run ended by the event from
        // one that used up its frames.
        EXPECT_EQ(backend->run(1000, std::nullopt), 0);
        EXPECT_TRUE(engine->quitRequested());
        EXPECT_LT(engine->time().frameCount, 5) << (closeButton ? "close button" : "quit event");
        // A fresh engine and window for the second case.
        TearDown();
        // The old engine has already been asked to quit, so the second case cannot run on it.
        SetUp();
    }
}

TEST_F(Backend, MouseAndTouchArriveInScreenPixelsFromTheBottomLeft) {
    // The fixture adds no input system itself, so finding one shows that the backend provides it.
    DeviceInput* in = engine->system<DeviceInput>();
    ASSERT_NE(in, nullptr);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = 0;
    e.motion.x = 10;
    e.motion.y = 20;  // SDL counts from the top
    SDL_PushEvent(&e);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window from the top left: 0.25 down a height
    // of 180 is 135 from the bottom, and 0.25 across 320 is 80.
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.25f;
    SDL_PushEvent(&f);
    // SDL's mouse copy of a touch must not be taken for a second pointer.
    SDL_Event g{};
    g.type = SDL_MOUSEBUTTONDOWN;
    g.button.which = SDL_TOUCH_MOUSEID;
    g.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&g);
    draw();
    // Half a pixel is added to point at the pixel's centre: 10 becomes 10.5, and 20 from the top
    // becomes 180 - 20.5 = 159.5 from the bottom.
    EXPECT_NEAR(in->mousePosition().x, 10.5f, 0.01f);
    EXPECT_NEAR(in->mousePosition().y, kHeight - 20.5f, 0.01f);
    ASSERT_EQ(in->touchCount(), 1);
    EXPECT_EQ(in->touches()[0].id, 0) << "finger ids are small numbers from 0";
    EXPECT_NEAR(in->touches()[0].position.x, kWidth * 0.25f, 0.01f);
    EXPECT_NEAR(in->touches()[0].position.y, kHeight * 0.75f, 0.01f);
    EXPECT_FALSE(in->mouseButton(MouseButton::Left));
    EXPECT_EQ(in->screenSize(), glm::ivec2(kWidth, kHeight));
}

TEST_F(Backend, ScreenshotIsAPngOfTheWindow) {
    const auto path = std::filesystem::temp_directory_path() / "kestrovane-backend-shot.png";
    // A picture left by an earlier run must not pass for this one's.
    std::filesystem::remove(path);
    EXPECT_EQ(backend->run(3, path.string()), 0);
    std::ifstream png(path, std::ios::binary);
    ASSERT_TRUE(png.good());
    // A PNG opens with an 8-byte signature, then the IHDR chunk's length and name, 4 bytes each,
    // so the width starts at byte 16 and the height at 20.
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    // The signature's first byte is not text; the letters start at the second.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header + 1), 3), "PNG");
    // PNG numbers are big-endian: the width 320 is stored as 0, 0, 1, 64, which gives 1 * 256 +
    // 64.
    const auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    EXPECT_EQ(be32(16), kWidth);
    EXPECT_EQ(be32(20), kHeight);
    std::string why;
    EXPECT_FALSE(backend->saveScreenshot("/nonexistent-dir/shot.png", &why));
    EXPECT_FALSE(why.empty());
}

// The game binary in its window: a screenshot run, and a clean stop on SIGTERM.
TEST(GameWindow, ShowcaseScreenshotRunWritesAPicture) {
    const auto dir = std::filesystem::temp_directory_path() / "kestrovane-window-test";
    std::filesystem::create_directories(dir);
    const auto shot = dir / "showcase.png";
    std::filesystem::remove(shot);
    // The variables set in front of the command apply to the game alone and let it run without a
    // display or a sound device.
    const std::string cmd = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " +
                            std::string(KESTROVANE_BINARY) +
                            " --scene showcase --windowed 640x360 --frames 10 --screenshot " +
                            shot.string() + " --data-dir " + dir.string() + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 20000u) << "a picture with something in it";
}

// The child's output, read without sleeping: each read waits for the game to write.
// The timeouts only keep a broken game from hanging the suite.
enum class Output { Came, Ended, Silent };
// The whole of seen is searched before each read, so a line split over two reads is still found
// and one already there returns at once. An empty line matches nothing and reads on to the end of
// the output. The timeout starts again with each wait; it does not limit the whole call.
Output readUntil(int fd, const std::string& line, std::string& seen, int timeoutMs) {
    while (line.empty() || seen.find(line) == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        // Zero is a timeout and a negative result an error; both count as silence.
        if (poll(&p, 1, timeoutMs) <= 0) return Output::Silent;
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return Output::Ended;  // closed: the game has exited
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    return Output::Came;
}

TEST(GameWindow, SigtermQuitsCleanly) {
    const auto dir = std::filesystem::temp_directory_path() / "kestrovane-sigterm-test";
    std::filesystem::create_directories(dir);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The game says "ready" on its standard output once its first frame has run.
        dup2(out[1], STDOUT_FILENO);
        // Standard output now holds the pipe. With the spare descriptors closed, the pipe ends
        // when the game does.
        close(out[0]);
        close(out[1]);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        setenv("KESTROVANE_READY_FILE", "/dev/stdout", 1);
        const std::string dataDir = dir.string();
        execl(KESTROVANE_BINARY, KESTROVANE_BINARY, "--scene", "showcase", "--windowed", "320x180",
              "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves the test process's exit handlers and buffered
        // output, copied by fork, alone.
        _exit(127);
    }
    // While the parent held a write end the pipe could not end, and the wait after SIGTERM would
    // time out even though the game had exited.
    close(out[1]);
    std::string seen;
    EXPECT_EQ(readUntil(out[0], "ready\n", seen, 30000), Output::Came)
        << "the game never ran a frame: " << seen;
    // Sent only after the wait for "ready", so that the signal meets a running game and not one
    // still starting up.
    kill(pid, SIGTERM);
    const Output end = readUntil(out[0], "", seen, 10000);
    close(out[0]);
    int status = 0;
    if (end != Output::Ended) {
        // A game that ignores SIGTERM is killed and waited for, so no process outlives the test.
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the game did not stop within 10 s of SIGTERM";
    }
    waitpid(pid, &status, 0);
    // This is false when a signal ended the process, as SIGTERM does by default when no handler is
    // installed.
    ASSERT_TRUE(WIFEXITED(status)) << "it was killed instead of quitting";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace kes::test

namespace kes::test {
namespace {

TEST(BackendOrder, InterfaceAddedBeforeTheWindowStillDrawsOverTheCameras) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine engine;
    // Both systems go in before the backend exists, which is the order under test: the interface
    // must not end up beneath the cameras because of it.
    engine.addSystem(std::make_unique<DeviceInput>());
    engine.addSystem(std::make_unique<UiSystem>());
    WindowOptions o;
    o.width = 160;
    o.height = 90;
    o.audio = false;
    SdlBackend backend(engine, o);
    std::string why;
    if (!backend.open(&why)) GTEST_SKIP() << why;
    engine.buildScope([&] {
        auto* cam = engine.createObject("Camera")->addComponent<Camera>();
        cam->clearFlags = CameraClear::SolidColor;
        cam->backgroundColor = colors::blue;
        // Canvas and image are as large as the window, so the interface covers the camera's blue
        // everywhere and one pixel is enough to tell which was drawn last.
        GameObject* canvas = ui::canvas(engine, "Canvas", 0, {160, 90});
        ui::image(canvas, "Red", ui::at({0, 0}, {0, 0}, {160, 90}), nullptr, colors::red);
    });
    backend.frame();
    int w = 0, h = 0;
    // Read before any present, as the fixture's draw() does.
    const auto px = backend.readPixels(&w, &h);
    ASSERT_FALSE(px.empty());
    // Four bytes a pixel: at 160x90 the middle is (45 * 160 + 80) * 4 = 29120. Red is at that byte
    // and blue two further on.
    const std::size_t mid = (static_cast<std::size_t>(h / 2) * w + w / 2) * 4;
    EXPECT_GT(px[mid], 200) << "red interface on top";
    EXPECT_LT(px[mid + 2], 50);
    // Shut down while the backend is still alive; the locals then go in reverse order, backend
    // before engine.
    engine.shutdown();
}

}  // namespace
}  // namespace kes::test
