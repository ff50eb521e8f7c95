/*
 * Runs the engine in an SDL window with an OpenGL 3.3 core context. open creates the window,
 * context and renderer and adds the engine systems; after that each step polls SDL events into
 * DeviceInput, runs one engine frame and presents it. Showing a frame is spread over two steps:
 * present flushes the drawing and sets a flag, and showDrawnFrame swaps the buffers when the
 * render system is about to draw again. The destructor takes everything down in an order that
 * keeps the GL context alive until the renderer is gone, and it also copes with an open that
 * stopped halfway.
 */
#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

#include <stb_image_write.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/DeviceInput.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/services/AppServices.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UiSystem.h"

namespace kes {

namespace {

// Scancodes name a key's position rather than its letter, so controls stay in place on other
// keyboard layouts. Letters, 1 to 9 and the function keys are mapped by offset, which needs Key to
// list them in the same unbroken order as SDL: C is two after A in both.
Key keyFromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<Key>(int(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<Key>(int(Key::Num1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<Key>(int(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        // SDL places 0 after 9, so it falls outside the offset range above.
        case SDL_SCANCODE_0:
            return Key::Num0;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Enter;
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightCtrl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_PAGEUP:
            return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return Key::PageDown;
        // pollEvents drops keys that come back as Unknown.
        default:
            return Key::Unknown;
    }
}

// Returns false and leaves *out unset for a button with no counterpart, so the caller must test
// the result before reading it.
bool padButton(Uint8 b, GamepadButton* out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            *out = GamepadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            *out = GamepadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            *out = GamepadButton::X;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            *out = GamepadButton::Y;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            *out = GamepadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            *out = GamepadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            *out = GamepadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            *out = GamepadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            *out = GamepadButton::LeftStick;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            *out = GamepadButton::RightStick;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            *out = GamepadButton::DPadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            *out = GamepadButton::DPadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            *out = GamepadButton::DPadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            *out = GamepadButton::DPadRight;
            return true;
        default:
            return false;
    }
}

// SDL's stick Y axes grow downwards; invert tells the caller to negate the value so that up is
// positive. As with padButton, *out is set only when the result is true.
bool padAxis(Uint8 a, GamepadAxis* out, bool* invert) {
    *invert = false;
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            *out = GamepadAxis::LeftX;
            return true;
        case SDL_CONTROLLER_AXIS_LEFTY:
            *out = GamepadAxis::LeftY;
            *invert = true;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            *out = GamepadAxis::RightX;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            *out = GamepadAxis::RightY;
            *invert = true;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            *out = GamepadAxis::TriggerLeft;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            *out = GamepadAxis::TriggerRight;
            return true;
        default:
            return false;
    }
}

// Adapts SDL's lookup to the function type that gl::load takes. It is used once the context is
// current.
void* glLookup(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

}  // namespace

struct SdlBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Keyed by instance ID, which is what removal events carry. The open controllers belong to
    // this map and are closed on removal or in the destructor.
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    // Maps SDL's finger IDs to small numbers for DeviceInput. An entry lives from finger down to
    // finger up.
    std::map<SDL_FingerID, int> fingers;
    int nextFinger = 0;
    // Counter value at the start of the previous frame, from which the next frame's duration is
    // measured.
    Uint64 lastCounter = 0;
    Uint64 paceCounter = 0;  // when the next capped frame is due
    bool sdlUp = false;
    bool offscreen = false;
    bool drawnNotShown = false;  // a frame is drawn and waits for its swap
    // Last left stick position. An axis event brings one axis only, but the tilt fed to the game
    // needs both.
    glm::vec2 stick{0.0f};
};

// Only stores its arguments; everything that can fail is left to open.
SdlBackend::SdlBackend(Engine& engine, WindowOptions options)
    : impl_(std::make_unique<Impl>()), engine_(engine), options_(std::move(options)) {}

SdlBackend::~SdlBackend() {
    // The renderer's GL names must go while its context is still current.
    if (auto* rs = engine_.system<RenderSystem>()) rs->releaseRenderer();
    // This pointer does not own the renderer; the render system does, so it is stale after the
    // release above.
    renderer_ = nullptr;
    for (auto& [id, pad] : impl_->pads) SDL_GameControllerClose(pad);
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    // Quits just these subsystems instead of calling SDL_Quit, which would shut SDL down for the
    // rest of the process as well.
    if (impl_->sdlUp) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

// On failure this returns false with a reason and leaves whatever was already created to the
// destructor. The order is fixed: attributes, window, context, GL functions, renderer, and then
// the systems that need it.
bool SdlBackend::open(std::string* error) {
    // The caller may pass a null error when it does not want the reason.
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("SDL: ") + SDL_GetError());
    // Set as soon as there is something to quit, so the destructor also cleans up after a later
    // failure.
    impl_->sdlUp = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    impl_->offscreen = driver && std::string(driver) == "offscreen";
    // Game controllers are optional; a machine without the subsystem still plays.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::info("no game controller support: ", SDL_GetError());

    // These attributes apply to windows and contexts created afterwards, so they have to come
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high DPI allowed, the drawable can have more pixels than the window has units. That is
    // why drawableSize exists and why pollEvents scales mouse positions.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // Desktop fullscreen takes over the current resolution instead of switching the display mode.
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int w = std::max(64, options_.width), h = std::max(64, options_.height);
    impl_->window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!impl_->window) return fail(std::string("cannot open a window: ") + SDL_GetError());
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context)
        return fail(std::string("cannot create a GL 3.3 core context: ") + SDL_GetError());
    // Loading the GL functions and creating the renderer below both need a current context.
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    // Fails harmlessly on some X servers; the frame rate then follows the server.
    SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0);
    const char* missing = nullptr;
    if (!gl::load(glLookup, &missing))
        return fail(std::string("GL entry point missing: ") + (missing ? missing : "?"));
    std::string why;
    auto renderer = GlRenderer::create(&why);
    if (!renderer) return fail("renderer: " + why);
    // Kept before ownership moves into the render system further down; the local pointer is empty
    // after that.
    renderer_ = renderer.get();
    RenderSettings::softwareRasteriser =
        RenderSettings::isSoftwareRendererName(renderer_->rendererName());

    // Device input first, so the interface sees this frame's presses.
    if (!engine_.system<DeviceInput>()) engine_.addSystem(std::make_unique<DeviceInput>());
    // Other systems are added only if missing, so a caller may bring its own. A render system is
    // refused, because this renderer and the showDrawnFrame callback are given only to the one
    // added below.
    if (auto* rs = engine_.system<RenderSystem>()) {
        (void)rs;
        return fail("the engine already has a render system");
    }
    // The callback captures this, so it is valid only while the backend lives. It swaps the
    // previous frame in just before new drawing starts.
    engine_.addSystem(std::make_unique<RenderSystem>(std::move(renderer)))
        ->setBeforeDrawing([this] { showDrawnFrame(); });
    if (!engine_.system<UiSystem>()) engine_.addSystem(std::make_unique<UiSystem>());
    if (options_.audio && !engine_.system<AudioSystem>()) {
        auto audio = std::make_unique<AudioSystem>();
        // The system is added whatever the outcome of opening the device.
        audio->open();
        engine_.addSystem(std::move(audio));
    }
    // Gives input the real size before the first poll, which sets it again on each frame.
    if (auto* in = DeviceInput::current()) in->setScreenSize(drawableSize());
    // This system is optional. SDL reports success as 0, so both lambdas turn that into true.
    if (auto* app = engine_.system<AppServices>()) {
        app->setOpener(
            [](const std::string& address) { return SDL_OpenURL(address.c_str()) == 0; });
        app->setClipboard(
            [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
    }
    // Read last, so the first frame's duration leaves out the time spent on setup.
    impl_->lastCounter = SDL_GetPerformanceCounter();
    return true;
}

glm::ivec2 SdlBackend::drawableSize() const {
    // Before open there is no window to ask, so the requested size is returned.
    if (!impl_->window) return {options_.width, options_.height};
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    // At least 1 by 1, so code that divides by a side does not meet zero while the window exists.
    return {std::max(1, w), std::max(1, h)};
}

std::string SdlBackend::rendererName() const {
    return renderer_ ? renderer_->rendererName() : "none";
}

void SdlBackend::handleFocus(bool focused) {
    // SDL may report the same state twice; pausing, input and the store flush should run once per
    // change.
    if (focused == focused_) return;
    focused_ = focused;
    AudioListener::setPause(!focused);
    if (auto* in = engine_.system<DeviceInput>()) in->feedFocus(focused);
    // Leaving the game may be the last thing the player does: keep what they earned.
    if (!focused)
        if (auto* store = engine_.system<KeyValueStore>()) store->flushDurably();
}

// Drains SDL's whole queue into DeviceInput and returns false once a quit was asked for. Without a
// DeviceInput the events are still drained, and closing, focus changes and F11 still work.
bool SdlBackend::pollEvents() {
    DeviceInput* in = engine_.system<DeviceInput>();
    // Measured once per poll, so all events of a batch are converted with the same size.
    const glm::ivec2 drawable = drawableSize();
    int ww = 1, wh = 1;
    if (impl_->window) SDL_GetWindowSize(impl_->window, &ww, &wh);
    // Window coordinates (top-left origin) to drawable pixels (bottom-left origin).
    auto toScreen = [&](int x, int y) {
        const float sx = float(drawable.x) / float(std::max(1, ww)),
                    sy = float(drawable.y) / float(std::max(1, wh));
        // The half aims at the centre of the window unit. With an 800x600 window and a 1600x1200
        // drawable, the scale is 2 and the top-left position (0, 0) becomes (1, 1199).
        return glm::vec2((float(x) + 0.5f) * sx, float(drawable.y) - (float(y) + 0.5f) * sy);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) handleFocus(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) handleFocus(true);
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // F11 is the window's own key: fullscreen on the desktop and back.
                if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                    e.key.keysym.scancode == SDL_SCANCODE_F11 && impl_->window) {
                    // The desktop flag includes the plain fullscreen bit, so either kind of
                    // fullscreen counts as full.
                    const bool full =
                        SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(impl_->window,
                                            full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                }
                // Auto-repeat is dropped so that a held key stays a single press. F11 reaches the
                // game as well as the window.
                if (in && !e.key.repeat) {
                    const Key k = keyFromScancode(e.key.keysym.scancode);
                    if (k != Key::Unknown) in->feedKey(k, e.type == SDL_KEYDOWN);
                }
                break;
            case SDL_MOUSEMOTION:
                // SDL also turns touches into mouse events marked with this ID. They are skipped
                // here because the finger events below already report the touch, which would
                // otherwise count twice.
                if (in && e.motion.which != SDL_TOUCH_MOUSEID)
                    in->feedMouseMove(toScreen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (in && e.button.which != SDL_TOUCH_MOUSEID) {
                    // The position goes first, so the click lands where it happened even if no
                    // motion event came before it.
                    in->feedMouseMove(toScreen(e.button.x, e.button.y));
                    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                    if (e.button.button == SDL_BUTTON_LEFT)
                        in->feedMouseButton(MouseButton::Left, down);
                    if (e.button.button == SDL_BUTTON_RIGHT)
                        in->feedMouseButton(MouseButton::Right, down);
                    if (e.button.button == SDL_BUTTON_MIDDLE)
                        in->feedMouseButton(MouseButton::Middle, down);
                }
                break;
            case SDL_MOUSEWHEEL:
                if (in && e.wheel.which != SDL_TOUCH_MOUSEID) in->feedMouseWheel(float(e.wheel.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (!in) break;
                auto it = impl_->fingers.find(e.tfinger.fingerId);
                // A move or release of a finger whose press was never seen is ignored. Numbers are
                // not reused: with fingers 0 and 1 down, lifting 0 and touching again gives 2.
                if (it == impl_->fingers.end()) {
                    if (e.type != SDL_FINGERDOWN) break;
                    it = impl_->fingers.emplace(e.tfinger.fingerId, impl_->nextFinger++).first;
                }
                // Finger positions run from 0 to 1 with the origin at the top left, so y is
                // flipped: 0.25 on a 1200 pixel high drawable becomes 900.
                const glm::vec2 p(e.tfinger.x * float(drawable.x),
                                  (1.0f - e.tfinger.y) * float(drawable.y));
                const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
                in->feedTouch(it->second, p, phase);
                // Erased only after the feed, which still reads the number through the iterator.
                if (e.type == SDL_FINGERUP) impl_->fingers.erase(it);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // In this event, which is a device index, while removal events carry an instance
                // ID. The controller is therefore opened by index and stored under its instance
                // ID.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    impl_->pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                    if (in) in->feedGamepadConnected(true);
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED: {
                auto it = impl_->pads.find(e.cdevice.which);
                if (it != impl_->pads.end()) {
                    SDL_GameControllerClose(it->second);
                    impl_->pads.erase(it);
                }
                // Only when the last controller leaves are the tilt and the stored stick cleared;
                // otherwise the game would keep leaning the way the stick last pointed.
                if (in && impl_->pads.empty()) {
                    in->feedGamepadConnected(false);
                    in->feedAcceleration(glm::vec3(0.0f));
                    impl_->stick = glm::vec2(0.0f);
                }
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                GamepadAxis a;
                bool invert = false;
                if (in && padAxis(e.caxis.axis, &a, &invert)) {
                    // The raw range is -32768 to 32767, so the lowest value would come out
                    // slightly below -1 without the limit.
                    float v = std::max(-1.0f, float(e.caxis.value) / 32767.0f);
                    if (invert) v = -v;
                    in->feedGamepadAxis(a, v);
                    // Stored after the inversion, so up is positive in stick.y. At rest the tilt
                    // below is (0, -0.3, -0.9); a stick pushed fully up gives y = -0.3 + 0.7 =
                    // 0.4, and fully down gives -1.0.
                    if (a == GamepadAxis::LeftX) impl_->stick.x = v;
                    if (a == GamepadAxis::LeftY) impl_->stick.y = v;
                    // No accelerometer on a desktop: the left stick stands in for tilt, level
                    // at the usual hand-held angle.
                    in->feedAcceleration(
                        glm::vec3(impl_->stick.x, -0.3f + impl_->stick.y * 0.7f, -0.9f));
                }
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                GamepadButton b;
                if (in && padButton(e.cbutton.button, &b))
                    in->feedGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            default:
                break;
        }
    }
    // Passed on with each poll, so a resize needs no event handling of its own.
    if (in) in->setScreenSize(drawable);
    return !quit_;
}

void SdlBackend::frame() {
    // The engine still runs this frame after the request; run tests for the quit before starting
    // another.
    if (!pollEvents()) engine_.requestQuit();
    const Uint64 now = SDL_GetPerformanceCounter();
    double dt = double(now - impl_->lastCounter) / double(SDL_GetPerformanceFrequency());
    impl_->lastCounter = now;
    // A fixed time replaces the measured one, which makes the game's time independent of the
    // machine's speed. It also switches off the frame-rate cap in present.
    if (options_.fixedFrameTime > 0.0) dt = options_.fixedFrameTime;
    engine_.frame(dt);
}

void SdlBackend::present() {
    // The frame is rasterised from now on; it is swapped in when the next one starts drawing
    // (showDrawnFrame), after that one's events and logic.
    if (renderer_) {
        // Sends the queued GL commands on their way without waiting for them, so drawing can
        // proceed while the next frame's events and logic run.
        renderer_->flush();
        impl_->drawnNotShown = true;
    } else if (impl_->window) {
        SDL_GL_SwapWindow(impl_->window);
    }
    // A frame-rate cap (--fps-cap) sleeps out what is left of the frame's share.
    auto* app = engine_.system<AppServices>();
    const int cap = app ? app->targetFrameRate() : 0;
    if (cap <= 0 || options_.fixedFrameTime > 0.0) return;
    const double frequency = double(SDL_GetPerformanceFrequency());
    const Uint64 now = SDL_GetPerformanceCounter();
    // Zero means no capped frame has run yet, so the schedule starts now.
    if (impl_->paceCounter == 0) impl_->paceCounter = now;
    // The due time advances from the previous due time and not from now, so a late wake-up in one
    // frame is made up in the next. With a cap of 60 and 10,000,000 ticks a second, each share is
    // 166,666 ticks.
    impl_->paceCounter += Uint64(frequency / cap);
    if (impl_->paceCounter > now) {
        // The delay is cut to whole milliseconds, so 6.7 ms left asks for 6; the remainder is not
        // lost, because the schedule does not depend on the wake-up time. The test above keeps the
        // unsigned difference from wrapping.
        SDL_Delay(Uint32(double(impl_->paceCounter - now) * 1000.0 / frequency));
    } else if (double(now - impl_->paceCounter) > frequency * 0.25) {
        impl_->paceCounter = now;  // far behind (a slow frame, a stall): start again
    }
}

void SdlBackend::showDrawnFrame() {
    // Both the render system's callback and the end of run come here; the flag makes sure each
    // drawn frame is swapped once.
    if (!impl_->drawnNotShown) return;
    impl_->drawnNotShown = false;
    if (impl_->window) SDL_GL_SwapWindow(impl_->window);
    // An invisible surface's swap waits for nothing: without this the program queues frames
    // faster than a software renderer draws them, and its memory grows without bound.
    if (impl_->offscreen && renderer_) renderer_->finish();
}

// For callers that keep their own loop. The frame drawn here is not swapped in until the next step
// draws.
void SdlBackend::step() {
    frame();
    present();
}

// Without a frame count, or with a negative one, this runs until a quit is requested. The result
// is 1 if the screenshot failed and 0 otherwise. A screenshot needs a frame count, and a quit
// before the last frame means none is taken.
int SdlBackend::run(std::optional<std::int64_t> frames, std::optional<std::string> screenshot) {
    const std::int64_t limit = frames.value_or(-1);
    int code = 0;
    for (std::int64_t i = 0; limit < 0 || i < limit; ++i) {
        if (engine_.quitRequested()) break;
        frame();
        const bool last = limit >= 0 && i == limit - 1;
        // Taken before this frame is swapped, because GL leaves the back buffer's content
        // undefined after a swap.
        if (last && screenshot) {
            std::string why;
            if (!saveScreenshot(*screenshot, &why)) {
                Log::error("screenshot: ", why);
                code = 1;
            }
        }
        present();
    }
    // No further frame will trigger the swap, so the last one is shown here.
    showDrawnFrame();
    return code;
}

// Returns RGBA rows from the top down. Without a renderer the result is empty and width and height
// are left untouched.
std::vector<std::uint8_t> SdlBackend::readPixels(int* width, int* height) const {
    if (!renderer_) return {};
    int w = 0, h = 0;
    auto bottomUp = renderer_->readPixels(nullptr, &w, &h);
    std::vector<std::uint8_t> top(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // GL delivers the bottom row first, so rows are copied in reverse: with a height of 3, output
    // row 0 comes from row 2.
    for (int y = 0; y < h; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * (h - 1 - y)), row,
                    top.begin() + static_cast<std::ptrdiff_t>(row * y));
    if (width) *width = w;
    if (height) *height = h;
    return top;
}

bool SdlBackend::saveScreenshot(const std::string& path, std::string* error) const {
    int w = 0, h = 0;
    auto pixels = readPixels(&w, &h);
    if (pixels.empty()) {
        if (error) *error = "nothing was drawn";
        return false;
    }
    // The window's alpha is meaningless in a picture.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    // The last argument is the length of a row in bytes, four per pixel with no padding. The PNG
    // writer expects the top row first, which is the order readPixels provides.
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace kes
