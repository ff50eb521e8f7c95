#pragma once
// Scripted play: a text file of one command a line, run frame by frame against
// the same input paths a player uses.
//
//   wait SECONDS        frames SECONDS×60 headless, real time in a window
//   frames N            N frames
//   press NAME          click the UI button named NAME (or "Panel/Button")
//   hold BUTTON         hold a touch-kit button ("Fire1", "Fire4", "Roll")
//   release BUTTON
//   axis NAME VALUE     set a touch-kit axis ("Horizontal", "Mouse X", ...)
//   autopilot on|off
//   scene NAME          wait until the scene is open (fails after a time limit)
//   expect KEY OP VALUE compare a store key; OP is == != < <= > >=
//   screenshot FILE
//   # comment
#include <cstdint>
#include <string>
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
    Screenshot
};

struct ScriptCommand {
    ScriptOp op;
    int line = 0;
    std::string text;        // the line as written, for messages
    std::string name;        // button, axis, scene, key or file
    std::string compare;     // expect: the operator
    std::string value;       // expect: the value as written
    double number = 0.0;     // wait seconds, axis value
    std::int64_t count = 0;  // frames
    bool on = false;         // autopilot
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;  // "line N: ..." when malformed
};

ParsedScript parseScript(const std::string& text);

// The whole of `text` as a number; false when any of it is not.
bool parseNumber(const std::string& text, double& out);

}  // namespace kes
