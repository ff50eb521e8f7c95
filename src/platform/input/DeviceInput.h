#pragma once
// Device input as the game sees it in one frame: keys, mouse, touches, the
// accelerometer and a gamepad. Backends (and scripts) feed events at any time;
// they take effect at the start of the next frame. Screen positions are pixels
// with the origin at the bottom-left corner and y pointing up.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"

namespace kes {

enum class Key {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Up,
    Down,
    Left,
    Right,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    PageUp,
    PageDown,
    Count
};
// "A", "Space", "LeftShift", "Up"...; Key::Unknown for a name it does not know.
Key keyFromName(std::string_view name);
std::string_view keyName(Key key);

enum class MouseButton { Left, Right, Middle, Count };
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    LeftStick,
    RightStick,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};
GamepadAxis gamepadAxisFromName(std::string_view name, bool* ok = nullptr);
GamepadButton gamepadButtonFromName(std::string_view name, bool* ok = nullptr);
// The names the two functions above read ("LeftX", "A", ...).
std::string_view gamepadAxisName(GamepadAxis axis);
std::string_view gamepadButtonName(GamepadButton button);

// One input as a frame takes it in (what a recording of a game keeps).
struct InputEvent {
    // Focus: the window gained (down) or lost the keyboard focus.
    enum class Kind { Key, MouseButton, MouseMove, Wheel, Touch, PadAxis, PadButton, Focus };
    Kind kind = Kind::Key;
    int code = 0;  // the Key, MouseButton, touch id, GamepadAxis or GamepadButton
    bool down = false;
    glm::vec2 position{0.0f};
    float value = 0.0f;
    TouchPhase phase = TouchPhase::Began;
};

class DeviceInput : public System {
public:
    DeviceInput();
    ~DeviceInput() override;
    // The input system of the current engine, or nullptr.
    static DeviceInput* current();

    // --- This frame ---
    bool key(Key k) const { return keys_[idx(k)]; }
    bool keyDown(Key k) const { return keysDown_[idx(k)]; }
    bool keyUp(Key k) const { return keysUp_[idx(k)]; }
    bool mouseButton(MouseButton b) const { return mouse_[idx(b)]; }
    bool mouseButtonDown(MouseButton b) const { return mouseDown_[idx(b)]; }
    bool mouseButtonUp(MouseButton b) const { return mouseUp_[idx(b)]; }
    glm::vec2 mousePosition() const { return mousePosition_; }
    glm::vec2 mouseDelta() const { return mouseDelta_; }
    float mouseWheel() const { return wheel_; }
    bool mousePresent() const { return mousePresent_; }
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Device tilt in g; zero on desktop.
    glm::vec3 acceleration() const { return acceleration_; }
    bool gamepadConnected() const { return gamepadConnected_; }
    float gamepadAxis(GamepadAxis a) const { return axes_[idx(a)]; }
    bool gamepadButton(GamepadButton b) const { return pad_[idx(b)]; }
    bool gamepadButtonDown(GamepadButton b) const { return padDown_[idx(b)]; }
    glm::ivec2 screenSize() const { return screenSize_; }
    bool anyKeyDown() const;
    // The window lost the player's attention this frame (another window took the keys).
    bool focusLost() const { return focusLost_; }
    // The kind of device that was last pressed or moved, so prompts can name its controls.
    enum class Device { Keyboard, Gamepad, Touch };
    Device lastDevice() const { return lastDevice_; }

    // --- Feeding (backends, scripts, tests) ---
    void feedKey(Key k, bool down);
    void feedMouseButton(MouseButton b, bool down);
    void feedMouseMove(glm::vec2 position);
    void feedMouseWheel(float amount);
    void feedTouch(int id, glm::vec2 position, TouchPhase phase);
    void feedAcceleration(glm::vec3 g) { acceleration_ = g; }
    void feedGamepadConnected(bool connected);
    void feedGamepadAxis(GamepadAxis a, float value);
    void feedGamepadButton(GamepadButton b, bool down);
    void setScreenSize(glm::ivec2 size) { screenSize_ = size; }
    void feedFocus(bool focused);

    // Called with every event as a frame takes it in, in order (recording a game).
    void setListener(std::function<void(const InputEvent&)> listener) {
        listener_ = std::move(listener);
    }

    // Turns the events fed since the last frame into this frame's state.
    void beginFrame(double realDt) override;

private:
    template <class E>
    static std::size_t idx(E e) {
        return static_cast<std::size_t>(e);
    }

    using EventKind = InputEvent::Kind;
    using Event = InputEvent;
    std::function<void(const InputEvent&)> listener_;

    std::vector<Event> queue_;
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys_{}, keysDown_{}, keysUp_{};
    std::array<bool, static_cast<std::size_t>(MouseButton::Count)> mouse_{}, mouseDown_{},
        mouseUp_{};
    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes_{};
    std::array<bool, static_cast<std::size_t>(GamepadButton::Count)> pad_{}, padDown_{};
    glm::vec2 mousePosition_{0.0f}, mouseDelta_{0.0f};
    float wheel_ = 0.0f;
    bool mousePresent_ = false;
    std::vector<Touch> touches_;
    glm::vec3 acceleration_{0.0f};
    bool gamepadConnected_ = false;
    bool focusLost_ = false;
    Device lastDevice_ = Device::Keyboard;
    glm::ivec2 screenSize_{1280, 720};
};

}  // namespace kes
