/*
 * Turns each device input into one line of script text and writes the lines to a file frame by
 * frame. The constructor writes a commented header and sets a listener that only queues lines in
 * pending_, as an input does not yet know its frame's time. beginFrame gets that time, puts any
 * change of screen size or gamepad before the queue, and writes it all out. applicationQuit has to
 * take the listener away while the device input still exists, because the listener holds a pointer
 * to this recorder.
 */
#include "scripting/Recorder.h"

#include <cstdio>

namespace kes {

namespace {

// The longest result, a negative double at 17 digits with a three-digit exponent, takes 24
// characters, so the buffer has room to spare.
std::string number(double v, int digits) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    return text;
}

// Floats round-trip through 9 significant digits, doubles through 17.
std::string f(float v) {
    return number(v, 9);
}

// Indexed by the event's button code modulo 3. The script parser accepts exactly these words, so a
// change here needs one there.
const char* const kMouseButtons[] = {"Left", "Right", "Middle"};
// Indexed by the phase's numeric value, so the order must follow the enum's.
const char* const kPhases[] = {"began", "moved", "stationary", "ended", "canceled"};

}  // namespace

std::string Recorder::line(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::Key:
            return std::string(e.down ? "keydown " : "keyup ") +
                   std::string(keyName(static_cast<Key>(e.code)));
        case K::MouseButton:
            return std::string(e.down ? "mousedown " : "mouseup ") + kMouseButtons[e.code % 3];
        case K::MouseMove:
            return "mouse " + f(e.position.x) + " " + f(e.position.y);
        case K::Wheel:
            return "wheel " + f(e.value);
        case K::Touch:
            return "touch " + std::to_string(e.code) + " " + f(e.position.x) + " " +
                   f(e.position.y) + " " + kPhases[static_cast<int>(e.phase)];
        case K::PadAxis:
            return "pad-axis " + std::string(gamepadAxisName(static_cast<GamepadAxis>(e.code))) +
                   " " + f(e.value);
        case K::Focus:
            return e.down ? "focus gained" : "focus lost";
        case K::PadButton:
            return "pad-button " +
                   std::string(gamepadButtonName(static_cast<GamepadButton>(e.code))) +
                   (e.down ? " down" : " up");
    }
    // Reached only for a kind outside the switch. The leading '#' makes the script parser skip the
    // line.
    return "# unknown input";
}

Recorder::Recorder(DeviceInput& input, const std::string& file, const RecordingStart& start)
    : input_(input), out_(file, std::ios::trunc) {
    out_ << "# A game recorded in a window. Replay it headless on a copy of the store it began\n"
            "# with:\n"
            "#   kestrovane --headless --seed "
         << start.seed << " --scene " << start.scene << " --level " << start.level << " --jet "
         << start.jet
         << " --script THIS-FILE --data-dir COPY-OF-THE-DATA-FOLDER\n"
            "# Each frame's inputs come before the step line that gives the frame's time.\n";
    input_.setListener([this](const InputEvent& e) { pending_.push_back(line(e)); });
}

Recorder::~Recorder() {
    out_.flush();
}

void Recorder::applicationQuit() {
    input_.setListener(nullptr);
    out_.flush();
}

void Recorder::beginFrame(double realDt) {
    ++frame_;
    if (input_.screenSize() != screen_) {
        screen_ = input_.screenSize();
        // Goes in front of the queue so that a replay changes the screen before it feeds inputs
        // whose positions were measured on it.
        pending_.insert(pending_.begin(),
                        "screen " + std::to_string(screen_.x) + " " + std::to_string(screen_.y));
    }
    if (input_.gamepadConnected() != gamepad_) {
        gamepad_ = input_.gamepadConnected();
        pending_.insert(pending_.begin(), gamepad_ ? "gamepad on" : "gamepad off");
    }
    // The first frame's time leads the script (the runner reads it before the first
    // frame); its inputs can only be replayed a frame late.
    const std::string step = "step " + number(realDt, 17);
    if (frame_ == 1) out_ << step << "\n";
    for (const auto& l : pending_) out_ << l << "\n";
    pending_.clear();
    if (frame_ > 1) out_ << step << "\n";
    // Limits what a crash can lose to the frames since the last flush, ten seconds at 60 a second.
    if (frame_ % 600 == 0) out_.flush();
}

}  // namespace kes
