#pragma once
// Scripted play: a text file of one command a line, run frame by frame against the same
// input paths a player uses. docs/SCRIPTING.md is the manual; the command table in
// Script.cpp is the one list of commands.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kes {

enum class ScriptOp {
    Wait,
    Frames,
    Press,
    Hold,
    Release,
    Axis,
    Autopilot,
    Scene,
    Expect,
    ExpectMissing,
    Screenshot,
    Key,
    KeyDown,
    KeyUp,
    Click,
    Drag,
    ExpectShown,
    ExpectHidden,
    ExpectLive,
    ExpectDead,
    ExpectText,
    Until,
    UntilShown,
    Remember,
    ExpectEvent,
    ExpectNoEvent,
    EventsSinceHere,
    Clock,
    Invulnerable,
    Ui,
    // Device input as a recording writes it (see Recorder.h).
    Step,
    Mouse,
    MouseDown,
    MouseUp,
    Wheel,
    Touch,
    Gamepad,
    PadAxis,
    PadButton,
    Screen,
    Focus
};

struct ScriptCommand {
    ScriptOp op;
    int line = 0;
    std::string text;         // the line as written, for messages
    std::string name;         // button, axis, scene, key, widget, event or file
    std::string compare;      // expect/until: the operator; expect-text: "==" or "contains"
    std::string value;        // expect/until: the value as written; expect-text: the text
    double number = 0.0;      // wait seconds, axis value, clock seconds, until limit
    std::int64_t count = 0;   // frames; expect-event: times wanted (-1 = at least once)
    bool on = false;          // autopilot, invulnerable
    int key = 0;              // key commands: the device key (kes::Key)
    double x = 0.0, y = 0.0;  // click, drag: canvas coordinates
    // expect/until against a remembered amount: "@KEY + N".
    bool relative = false;
    std::string rememberedKey;
    double delta = 0.0;
    // touch: the phase word ("began", "moved", "ended", "canceled").
    std::string phase;
    // expect-event: PARAM=VALUE pairs.
    std::vector<std::pair<std::string, std::string>> params;
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;  // "line N: ..." when malformed
    int errorLine = 0;  // N, or 0
};

// Parses a whole script; the first malformed line stops it with no commands.
ParsedScript parseScript(const std::string& text);

// The whole of `text` as a finite number; false when any of it is not.
bool parseNumber(const std::string& text, double& out);

// Longest wait, `until` limit and clock move a script may ask for: a day of game time.
constexpr double kScriptMaxSeconds = 24.0 * 60.0 * 60.0;
// `until` and `until-shown` without a limit.
constexpr double kScriptDefaultUntil = 60.0;

}  // namespace kes
