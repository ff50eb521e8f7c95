/*
 * Turns a queue of raw input events into a per-frame snapshot that the game polls. Most feed
 * methods only append to queue_; beginFrame then clears the one-frame edges and deltas, drains the
 * queue in order and updates the held state, so queries give the same answers until the next call,
 * apart from the gamepad connection, which is applied at once. An edge such as keyDown comes from
 * comparing an event with the held state before it is overwritten. The text tables at the top are
 * indexed by enum value, so their order must follow the enums.
 */
#include "platform/input/DeviceInput.h"

#include <algorithm>
#include <cmath>

namespace kes {

namespace {

// The instance built last, used by current() only while no engine is current.
DeviceInput* g_input = nullptr;

// Entry i names the Key with value i: index 27 is "0" for Key::Num0. The assertion below checks
// only the length, so two swapped names would still compile.
constexpr std::string_view kKeyNames[] = {
    "Unknown",  "A",         "B",       "C",        "D",   "E",         "F",         "G",
    "H",        "I",         "J",       "K",        "L",   "M",         "N",         "O",
    "P",        "Q",         "R",       "S",        "T",   "U",         "V",         "W",
    "X",        "Y",         "Z",       "0",        "1",   "2",         "3",         "4",
    "5",        "6",         "7",       "8",        "9",   "Up",        "Down",      "Left",
    "Right",    "Space",     "Enter",   "Escape",   "Tab", "Backspace", "LeftShift", "RightShift",
    "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt", "F1",  "F2",        "F3",        "F4",
    "F5",       "F6",        "F7",      "F8",       "F9",  "F10",       "F11",       "F12",
    "PageUp",   "PageDown"};
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Count));

// Must keep the order of GamepadAxis, and kButtonNames that of GamepadButton, since lookups cast
// the index straight to the enum.
constexpr std::string_view kAxisNames[] = {"LeftX",  "LeftY",       "RightX",
                                           "RightY", "TriggerLeft", "TriggerRight"};
constexpr std::string_view kButtonNames[] = {"A",
                                             "B",
                                             "X",
                                             "Y",
                                             "Back",
                                             "Start",
                                             "LeftShoulder",
                                             "RightShoulder",
                                             "LeftStick",
                                             "RightStick",
                                             "DPadUp",
                                             "DPadDown",
                                             "DPadLeft",
                                             "DPadRight"};

// Linear, case-sensitive search. A miss returns value 0, which for axes and buttons is a real
// control (LeftX, A), so callers that must tell the two apart have to pass ok.
template <class E, std::size_t N>
E fromName(const std::string_view (&names)[N], std::string_view name, bool* ok) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) {
            if (ok) *ok = true;
            return static_cast<E>(i);
        }
    if (ok) *ok = false;
    return static_cast<E>(0);
}

}  // namespace

Key keyFromName(std::string_view name) {
    bool ok = false;
    Key k = fromName<Key>(kKeyNames, name, &ok);
    return ok ? k : Key::Unknown;
}

// The key must be below Key::Count, because the index is used unchecked.
std::string_view keyName(Key key) {
    return kKeyNames[static_cast<std::size_t>(key)];
}

GamepadAxis gamepadAxisFromName(std::string_view name, bool* ok) {
    return fromName<GamepadAxis>(kAxisNames, name, ok);
}
GamepadButton gamepadButtonFromName(std::string_view name, bool* ok) {
    return fromName<GamepadButton>(kButtonNames, name, ok);
}
// The modulo wraps a value outside the table: GamepadAxis::Count is 6, and 6 % 6 = 0 gives
// "LeftX".
std::string_view gamepadAxisName(GamepadAxis axis) {
    return kAxisNames[static_cast<std::size_t>(axis) % std::size(kAxisNames)];
}
std::string_view gamepadButtonName(GamepadButton button) {
    return kButtonNames[static_cast<std::size_t>(button) % std::size(kButtonNames)];
}

DeviceInput::DeviceInput() {
    g_input = this;
}
// Clears the pointer only if it is still this object, so destroying an older instance leaves a
// newer one registered.
DeviceInput::~DeviceInput() {
    if (g_input == this) g_input = nullptr;
}

// A current engine decides alone: if it has no input system the result is nullptr, even when
// g_input is set.
DeviceInput* DeviceInput::current() {
    if (!Engine::hasCurrent()) return g_input;
    if (auto* in = Engine::current().system<DeviceInput>()) return in;
    return nullptr;
}

// Looks at presses that began this frame, on keys and mouse buttons; held keys and gamepad buttons
// do not count.
bool DeviceInput::anyKeyDown() const {
    return std::any_of(keysDown_.begin(), keysDown_.end(), [](bool b) { return b; }) ||
           std::any_of(mouseDown_.begin(), mouseDown_.end(), [](bool b) { return b; });
}

void DeviceInput::feedKey(Key k, bool down) {
    queue_.push_back({EventKind::Key, static_cast<int>(k), down});
}
void DeviceInput::feedMouseButton(MouseButton b, bool down) {
    queue_.push_back({EventKind::MouseButton, static_cast<int>(b), down});
}
void DeviceInput::feedMouseMove(glm::vec2 position) {
    Event e{EventKind::MouseMove};
    e.position = position;
    queue_.push_back(e);
}
void DeviceInput::feedMouseWheel(float amount) {
    Event e{EventKind::Wheel};
    e.value = amount;
    queue_.push_back(e);
}
void DeviceInput::feedTouch(int id, glm::vec2 position, TouchPhase phase) {
    Event e{EventKind::Touch, id};
    e.position = position;
    e.phase = phase;
    queue_.push_back(e);
}
// Applied at once instead of through queue_, so the listener is not told. Unplugging zeroes the
// axes and held buttons, which would otherwise stay stuck at their last values with no release
// event to come.
void DeviceInput::feedGamepadConnected(bool connected) {
    gamepadConnected_ = connected;
    if (!connected) {
        axes_.fill(0.0f);
        pad_.fill(false);
    }
}
// Clamped before queueing, so the listener and axes_ see the same value.
void DeviceInput::feedGamepadAxis(GamepadAxis a, float value) {
    Event e{EventKind::PadAxis, static_cast<int>(a)};
    e.value = std::clamp(value, -1.0f, 1.0f);
    queue_.push_back(e);
}
void DeviceInput::feedGamepadButton(GamepadButton b, bool down) {
    queue_.push_back({EventKind::PadButton, static_cast<int>(b), down});
}

void DeviceInput::feedFocus(bool focused) {
    Event e{EventKind::Focus};
    e.down = focused;
    queue_.push_back(e);
}

void DeviceInput::beginFrame(double) {
    // Edges, deltas and the wheel last one frame. The held arrays keys_, mouse_, pad_ and axes_
    // are left alone, since they change only when an event says so.
    focusLost_ = false;
    keysDown_.fill(false);
    keysUp_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    padDown_.fill(false);
    mouseDelta_ = glm::vec2(0.0f);
    wheel_ = 0.0f;
    // Touches that ended last frame are gone; the others stand still until moved.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }

    // Swapping empties queue_ before the loop, so anything the listener feeds waits for the next
    // frame and cannot invalidate the iteration.
    std::vector<Event> events;
    events.swap(queue_);
    for (const Event& e : events) {
        // Runs before the event is applied, so a listener that queries this object sees the state
        // as it was before the event.
        if (listener_) listener_(e);
        switch (e.kind) {
            case EventKind::Focus:
                // Regaining focus later in the same frame does not clear the flag.
                if (!e.down) focusLost_ = true;
                break;
            case EventKind::Key: {
                const auto i = static_cast<std::size_t>(e.code);
                if (e.down) lastDevice_ = Device::Keyboard;
                // Must come before keys_[i] is overwritten. A repeated down while held gives no
                // second edge; a press and release within one frame sets both keyDown and keyUp
                // while key() reads false.
                if (e.down && !keys_[i]) keysDown_[i] = true;
                if (!e.down && keys_[i]) keysUp_[i] = true;
                keys_[i] = e.down;
                break;
            }
            case EventKind::MouseButton: {
                const auto i = static_cast<std::size_t>(e.code);
                if (e.down && !mouse_[i]) mouseDown_[i] = true;
                if (!e.down && mouse_[i]) mouseUp_[i] = true;
                mouse_[i] = e.down;
                break;
            }
            case EventKind::MouseMove:
                // The first position has nothing to be measured from and adds no delta. Later
                // moves add up: 10 to 14 to 20 in one frame gives 10.
                if (mousePresent_) mouseDelta_ += e.position - mousePosition_;
                mousePosition_ = e.position;
                mousePresent_ = true;
                break;
            case EventKind::Wheel:
                wheel_ += e.value;
                break;
            case EventKind::Touch: {
                lastDevice_ = Device::Touch;
                auto it = std::find_if(touches_.begin(), touches_.end(),
                                       [&](const Touch& t) { return t.id == e.code; });
                // An unknown id starts a touch as Began whatever phase was fed, unless the event
                // ends it, in which case there is nothing to end.
                if (it == touches_.end()) {
                    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) break;
                    touches_.push_back({e.code, e.position, glm::vec2(0.0f), TouchPhase::Began});
                    break;
                }
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                // An end overrides Began, so a tap that starts and finishes within one frame shows
                // up only as Ended. A move keeps Began, so the game does not miss the start of a
                // touch.
                if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
                    it->phase = e.phase;
                else if (it->phase != TouchPhase::Began)
                    it->phase = TouchPhase::Moved;
                break;
            }
            case EventKind::PadAxis:
                // Needs more than half travel, so small stick movements do not change the device
                // that prompts refer to.
                if (std::abs(e.value) > 0.5f) lastDevice_ = Device::Gamepad;
                axes_[static_cast<std::size_t>(e.code)] = e.value;
                break;
            case EventKind::PadButton: {
                const auto i = static_cast<std::size_t>(e.code);
                if (e.down) lastDevice_ = Device::Gamepad;
                if (e.down && !pad_[i]) padDown_[i] = true;
                pad_[i] = e.down;
                break;
            }
        }
    }
}

}  // namespace kes
