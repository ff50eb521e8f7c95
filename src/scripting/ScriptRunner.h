#pragma once
// Runs a parsed script, one command after another, at the start of each frame.
// What a command does to the game goes through hooks that the app wires to the
// UI event system, the touch-input kit, the autopilot and the renderer.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "scripting/Script.h"

namespace kes {

class KeyValueStore;

// Each hook returns an empty string on success, else why it failed.
struct ScriptHooks {
    std::function<std::string(const std::string& button)> press;
    std::function<std::string(const std::string& button, bool down)> hold;
    std::function<std::string(const std::string& axis, float value)> axis;
    std::function<std::string(bool on)> autopilot;
    std::function<std::string(const std::string& file)> screenshot;
};

class ScriptRunner : public System {
public:
    ScriptRunner(Engine& engine, std::vector<ScriptCommand> commands, ScriptHooks hooks,
                 KeyValueStore& store);

    // Game time a `scene` command waits before it fails.
    double sceneTimeLimit = 120.0;

    bool finished() const { return finished_; }
    // 0 when every line passed, 1 at the first failure.
    int exitCode() const { return exitCode_; }
    // The failure, "line N: ...", or empty.
    const std::string& message() const { return message_; }

    void beginFrame(double realDt) override;

private:
    // Runs the current command; false while it is still waiting.
    bool runCurrent(double realDt);
    void fail(const ScriptCommand& c, const std::string& why);
    std::string expect(const ScriptCommand& c) const;

    Engine& engine_;
    std::vector<ScriptCommand> commands_;
    ScriptHooks hooks_;
    KeyValueStore& store_;
    std::size_t next_ = 0;
    double waited_ = 0.0;
    std::int64_t framesWaited_ = 0;
    bool started_ = false;
    bool finished_ = false;
    int exitCode_ = 0;
    std::string message_;
};

// Compares a stored value with the script's text of a value.
// Returns "" when `stored OP wanted` holds, else a description of the mismatch.
std::string compareStoreValue(const std::string& key, const std::string& op,
                              const std::string& wanted, const KeyValueStore& store);

}  // namespace kes
