/*
 * Merges keys, mouse, gamepad, on-screen controls and scripts into named buttons and axes. The
 * named reads first call poll, which samples the devices once per frame number and keeps their
 * share in desktop, apart from what other sources feed. For buttons, settle joins both shares into
 * held and stamps the frame of each change, which buttonDown and buttonUp compare with the current
 * frame; axis shares are summed when read. Pointer, touch and tilt queries skip this state and ask
 * DeviceInput directly.
 */
#include "kits/touchinput/TouchInput.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace kes {

namespace {

float deadZoned(float v, float deadZone) {
    const float a = std::fabs(v);
    if (a <= deadZone) return 0.0f;
    // Rescales the rest of the range so that the output grows from 0 at the edge of the dead zone:
    // a zone of 0.2 and an input of 0.6 give 0.5.
    return std::copysign(std::min(1.0f, (a - deadZone) / (1.0f - deadZone)), v);
}

// Moves a key-driven value toward its target at the binding's rates.
float easeKeys(float value, float target, const AxisBinding& b, float dt) {
    if (target != 0.0f && value * target < 0.0f) value = 0.0f;  // reversed: start from 0
    // Sensitivity sets the speed toward a pressed direction, gravity the speed back to 0. A
    // sensitivity of 3 with dt 0.1 moves the value by 0.3; a rate of 0 or less jumps straight to
    // the target.
    const float rate = target != 0.0f ? b.sensitivity : b.gravity;
    if (rate <= 0.0f) return target;
    const float step = rate * dt;
    // Landing exactly on the target when it is within one step keeps the value from swinging
    // around it.
    if (std::fabs(target - value) <= step) return target;
    return value + std::copysign(step, target - value);
}

}  // namespace

TouchInput::TouchInput() : map_(InputMap::builtIn()) {
    // Starts the clock at the present moment; from 0, the first poll would see the engine's whole
    // running time as dt and a held key would jump to its target.
    if (Engine::hasCurrent()) polledAt_ = Engine::current().time().unscaledTime;
}

TouchInput& TouchInput::of(Engine& engine) {
    if (auto* t = engine.system<TouchInput>()) return *t;
    auto kit = std::make_unique<TouchInput>();
    InputMapLoad load = loadInputMap(defaultInputMapFile());
    if (!load.error.empty()) Log::error("input map: ", load.error, " (using the built-in map)");
    // The loaded map is taken over after an error too, so the message above relies on the loader
    // returning the built-in map in that case.
    kit->setMap(std::move(load.map));
    return *engine.addSystem(std::move(kit));
}

TouchInput* TouchInput::find(const Engine& engine) {
    return engine.system<TouchInput>();
}

TouchInput& TouchInput::current() {
    return of(Engine::current());
}

std::int64_t TouchInput::frame() const {
    return Engine::hasCurrent() ? Engine::current().time().frameCount : 0;
}

void TouchInput::beginFrame(double) {
    inFrame_ = true;
}

void TouchInput::settle(ButtonState& b, std::int64_t stamp) {
    const bool now = b.desktop || !b.holders.empty();
    // Only a change of the combined state is stamped: a finger joining a held key, or one of two
    // holders leaving, makes no new edge.
    if (now && !b.held) b.downFrame = stamp;
    if (!now && b.held) b.upFrame = stamp;
    b.held = now;
}

TouchInput::ButtonState& TouchInput::buttonState(std::string_view name) const {
    auto it = buttons_.find(name);
    // The lookup takes a string_view without building a string; one is made only for a new name.
    // References into a std::map stay valid when other names are added later.
    if (it == buttons_.end()) it = buttons_.emplace(std::string(name), ButtonState{}).first;
    return it->second;
}

TouchInput::AxisState& TouchInput::axisState(std::string_view name) const {
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), AxisState{}).first;
    return it->second;
}

void TouchInput::poll() const {
    const std::int64_t f = frame();
    if (polledFrame_ == f) return;
    const double now = Engine::hasCurrent() ? Engine::current().time().unscaledTime : 0.0;
    // Unscaled time lets key axes keep easing while the game's time scale is 0, and the lower
    // bound of 0 stops a clock that went back from easing them the wrong way.
    const float dt = static_cast<float>(std::max(0.0, now - polledAt_));
    polledFrame_ = f;
    polledAt_ = now;
    const DeviceInput* in =
        Engine::hasCurrent() ? Engine::current().system<DeviceInput>() : nullptr;

    for (const auto& [name, bind] : map_.buttons) {
        bool held = false, tapped = false;
        if (in) {
            for (Key k : bind.keys) {
                held = held || in->key(k);
                tapped = tapped || in->keyDown(k);
            }
            if (in->gamepadConnected()) {
                for (GamepadButton p : bind.gamepadButtons) {
                    held = held || in->gamepadButton(p);
                    tapped = tapped || in->gamepadButtonDown(p);
                }
                if (bind.gamepadAxis)
                    held = held || in->gamepadAxis(*bind.gamepadAxis) >= bind.gamepadAxisThreshold;
            }
            for (MouseButton m : bind.mouseButtons) {
                held = held || in->mouseButton(m);
                tapped = tapped || in->mouseButtonDown(m);
            }
        }
        ButtonState& b = buttonState(name);
        // Pressed and let go again within one frame still counts as a press.
        if (tapped && !held && !b.held) {
            // Both stamps are set by hand because settle sees no change in held. For this frame
            // buttonDown and buttonUp are then both true while button is false.
            b.downFrame = f;
            b.upFrame = f;
        }
        // Kept apart from holders, so letting go of the key does not end a hold by a finger or a
        // script.
        b.desktop = held;
        settle(b, f);
    }

    for (const auto& [name, bind] : map_.axes) {
        AxisState& a = axisState(name);
        float target = 0.0f;
        if (in) {
            bool pos = false, neg = false;
            for (Key k : bind.positiveKeys) pos = pos || in->key(k);
            for (Key k : bind.negativeKeys) neg = neg || in->key(k);
            // Opposite keys held together cancel out to a target of 0.
            target = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
        }
        // Only the key part is eased and remembered; gamepad and mouse are added to a copy, or
        // they would feed back into the next frame's easing.
        a.keyValue = easeKeys(a.keyValue, target, bind, dt);
        float value = a.keyValue;
        if (in && in->gamepadConnected() && bind.gamepadAxis) {
            const float raw =
                in->gamepadAxis(*bind.gamepadAxis) * (bind.gamepadInvert ? -1.0f : 1.0f);
            value += deadZoned(raw, bind.deadZone);
        }
        if (in && bind.mouse != AxisBinding::Mouse::None &&
            (!bind.mouseHold || in->mouseButton(*bind.mouseHold))) {
            const glm::vec2 d = in->mouseDelta();
            value += (bind.mouse == AxisBinding::Mouse::X ? d.x : d.y) * bind.mouseScale;
        }
        a.desktop = value;
    }
}

float TouchInput::axis(std::string_view name) const {
    poll();
    auto it = axes_.find(name);
    if (it == axes_.end()) return 0.0f;
    float v = it->second.desktop;
    // The sum is not limited here: two sources at 1 read as 2.
    for (const auto& [source, value] : it->second.sources) v += value;
    return v;
}

bool TouchInput::button(std::string_view name) const {
    poll();
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.held;
}

bool TouchInput::buttonDown(std::string_view name) const {
    poll();
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.downFrame == frame();
}

bool TouchInput::buttonUp(std::string_view name) const {
    poll();
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.upFrame == frame();
}

void TouchInput::holdButton(std::string_view name, SourceId source, bool down) {
    // Brings the device share up to date first, so that the change below is judged against this
    // frame's state and not an older one.
    poll();
    ButtonState& b = buttonState(name);
    auto it = std::find(b.holders.begin(), b.holders.end(), source);
    // A source is listed once however often it reports down, so a single release is enough to
    // remove it.
    if (down && it == b.holders.end()) b.holders.push_back(source);
    if (!down && it != b.holders.end()) b.holders.erase(it);
    // Between render and the next beginFrame the stamp is one ahead: a press fed after frame 10 is
    // stamped 11, and buttonDown reports it in frame 11.
    settle(b, stamp());
}

void TouchInput::setAxis(std::string_view name, SourceId source, float value) {
    AxisState& a = axisState(name);
    if (value == 0.0f)
        a.sources.erase(source);
    else
        a.sources[source] = value;
}

void TouchInput::releaseAll(SourceId source) {
    for (auto& [name, b] : buttons_) {
        auto it = std::find(b.holders.begin(), b.holders.end(), source);
        // Buttons the source does not hold are skipped, so their state and stamps stay as they
        // are.
        if (it == b.holders.end()) continue;
        b.holders.erase(it);
        settle(b, stamp());
    }
    for (auto& [name, a] : axes_) a.sources.erase(source);
}

namespace {
const DeviceInput* device() {
    return Engine::hasCurrent() ? Engine::current().system<DeviceInput>() : nullptr;
}
// Gives touches() something lasting to refer to when there is no device, as it returns a
// reference.
const std::vector<Touch> kNoTouches;
}  // namespace

glm::vec2 TouchInput::pointerPosition() const {
    const DeviceInput* in = device();
    if (!in) return glm::vec2(0.0f);
    if (in->touchCount() > 0) return in->touches().front().position;
    return in->mousePosition();
}

bool TouchInput::pointerHeld() const {
    const DeviceInput* in = device();
    return in && (in->touchCount() > 0 || in->mouseButton(MouseButton::Left));
}

int TouchInput::touchCount() const {
    const DeviceInput* in = device();
    return in ? in->touchCount() : 0;
}

const std::vector<Touch>& TouchInput::touches() const {
    const DeviceInput* in = device();
    return in ? in->touches() : kNoTouches;
}

glm::vec3 TouchInput::acceleration() const {
    const DeviceInput* in = device();
    return in ? in->acceleration() : glm::vec3(0.0f);
}

}  // namespace kes
