#pragma once
// Runs a parsed script, one command after another, at the start of each frame.
// What a command does to the game goes through hooks that the app wires to the
// device input, the UI event system, the touch-input kit, the autopilot, the clock,
// the analytics service and the renderer.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/services/Analytics.h"
#include "scripting/Script.h"

namespace kes {

class KeyValueStore;

// What a script can see of one widget.
struct WidgetState {
    bool shown = false;
    bool interactable = false;  // a live control: shown, enabled, interactable
    bool hasText = false;       // the widget (or a child) carries a text label
    std::string text;
};

// Each hook returns an empty string on success, else why it failed.
struct ScriptHooks {
    std::function<std::string(const std::string& button)> press;
    std::function<std::string(const std::string& button, bool down)> hold;
    std::function<std::string(const std::string& axis, float value)> axis;
    std::function<std::string(bool on)> autopilot;
    std::function<std::string(const std::string& file)> screenshot;
    // A device key (kes::Key) goes down or up through the device input.
    std::function<std::string(int key, bool down)> key;
    // A pointer press and release at canvas coordinates.
    std::function<std::string(double x, double y)> click;
    // The named widget dragged by the pointer to canvas coordinates.
    std::function<std::string(const std::string& widget, double x, double y)> drag;
    // Fills `out` for the named widget; "" when found.
    std::function<std::string(const std::string& widget, WidgetState& out)> widget;
    // Every analytics event logged since the run started, in order.
    std::function<const std::vector<AnalyticsEvent>*()> events;
    // Moves the device clock.
    std::function<std::string(double seconds)> clock;
    std::function<std::string(bool on)> invulnerable;
    // Writes the widget tree as JSON.
    std::function<std::string(const std::string& file)> ui;
    // Raw device input of a recording: mouse, mousedown/up, wheel, touch, gamepad,
    // pad-axis, pad-button, screen.
    std::function<std::string(const ScriptCommand& c)> device;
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

    // The time the next frame should last, when the script says (a recording's `step`);
    // a backend with a manual clock asks before each frame.
    std::optional<double> takeFrameTime() {
        auto t = nextFrameTime_;
        nextFrameTime_.reset();
        return t;
    }

private:
    // Runs the current command; false while it is still waiting.
    bool runCurrent(double realDt);
    void fail(const ScriptCommand& c, const std::string& why);
    // "" when the store comparison of an expect or until line holds.
    std::string compare(const ScriptCommand& c) const;
    std::string widgetCheck(const ScriptCommand& c) const;
    std::string eventCheck(const ScriptCommand& c) const;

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
    std::map<std::string, double> remembered_;
    std::size_t eventsFrom_ = 0;
    std::optional<double> nextFrameTime_;  // events before this index are out of the window
};

// Compares a stored value with the script's text of a value.
// Returns "" when `stored OP wanted` holds, else a description of the mismatch.
std::string compareStoreValue(const std::string& key, const std::string& op,
                              const std::string& wanted, const KeyValueStore& store);

// Whether an event carries every PARAM=VALUE: numbers compare as numbers, texts as text.
bool eventMatches(const AnalyticsEvent& event,
                  const std::vector<std::pair<std::string, std::string>>& params);

}  // namespace kes
