#include "scripting/ScriptRunner.h"

#include <cmath>
#include <sstream>

#include "platform/store/KeyValueStore.h"

namespace kes {

namespace {

template <class T>
bool compareWith(const T& a, const std::string& op, const T& b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a >= b;
}

}  // namespace

std::string compareStoreValue(const std::string& key, const std::string& op,
                              const std::string& wanted, const KeyValueStore& store) {
    const KeyValueStore::Entry* found = nullptr;
    const auto entries = store.entries();
    for (const auto& e : entries)
        if (e.key == key) found = &e;
    if (!found) return "key '" + key + "' is not in the store";

    std::ostringstream shown;
    bool holds = false;
    if (const auto* text = std::get_if<std::string>(&found->value)) {
        shown << '"' << *text << '"';
        holds = compareWith(*text, op, wanted);
    } else {
        double want = 0.0;
        double have = 0.0;
        if (const auto* i = std::get_if<int>(&found->value)) {
            have = *i;
            shown << *i;
        } else {
            have = std::get<float>(found->value);
            shown << std::get<float>(found->value);
        }
        if (!parseNumber(wanted, want))
            return "key '" + key + "' holds the number " + shown.str() + ", not text";
        // Floats are stored in 32 bits: compare equality with a little slack.
        if (std::holds_alternative<float>(found->value) && (op == "==" || op == "!=")) {
            const bool equal = std::abs(have - want) <= 1e-4 * std::max(1.0, std::abs(want));
            holds = (op == "==") == equal;
        } else {
            holds = compareWith(have, op, want);
        }
    }
    if (holds) return "";
    return "expected " + key + " " + op + " " + wanted + ", found " + shown.str();
}

ScriptRunner::ScriptRunner(Engine& engine, std::vector<ScriptCommand> commands, ScriptHooks hooks,
                           KeyValueStore& store)
    : engine_(engine), commands_(std::move(commands)), hooks_(std::move(hooks)), store_(store) {}

void ScriptRunner::fail(const ScriptCommand& c, const std::string& why) {
    finished_ = true;
    exitCode_ = 1;
    message_ = "line " + std::to_string(c.line) + ": " + why + " (\"" + c.text + "\")";
    engine_.requestQuit();
}

void ScriptRunner::beginFrame(double realDt) {
    if (finished_) return;
    // The first frame only starts the clock: waits count from the frame after.
    const double dt = started_ ? realDt : 0.0;
    started_ = true;
    bool fresh = false;
    while (!finished_ && next_ < commands_.size()) {
        if (!runCurrent(fresh ? 0.0 : dt)) return;
        ++next_;
        waited_ = 0.0;
        framesWaited_ = 0;
        fresh = true;  // a command after a finished wait starts with no time spent
    }
    if (!finished_) {
        finished_ = true;
        engine_.requestQuit();
    }
}

bool ScriptRunner::runCurrent(double realDt) {
    const ScriptCommand& c = commands_[next_];
    auto call = [&](const auto& hook, auto&&... args) {
        if (!hook) {
            fail(c, "not available in this run");
            return true;
        }
        const std::string why = hook(args...);
        if (!why.empty()) fail(c, why);
        return true;
    };
    switch (c.op) {
        case ScriptOp::Wait:
            waited_ += realDt;
            return waited_ >= c.number - 1e-6;
        case ScriptOp::Frames:
            if (framesWaited_ >= c.count) return true;
            ++framesWaited_;
            return false;
        case ScriptOp::Press:
            return call(hooks_.press, c.name);
        case ScriptOp::Hold:
            return call(hooks_.hold, c.name, true);
        case ScriptOp::Release:
            return call(hooks_.hold, c.name, false);
        case ScriptOp::Axis:
            return call(hooks_.axis, c.name, static_cast<float>(c.number));
        case ScriptOp::Autopilot:
            return call(hooks_.autopilot, c.on);
        case ScriptOp::Screenshot:
            return call(hooks_.screenshot, c.name);
        case ScriptOp::Scene:
            if (engine_.scenes().isOpen(c.name)) return true;
            waited_ += engine_.time().unscaledDeltaTime;
            if (waited_ > sceneTimeLimit) {
                fail(c, "scene '" + c.name + "' did not open within " +
                            std::to_string(static_cast<int>(sceneTimeLimit)) + " s");
                return true;
            }
            return false;
        case ScriptOp::Expect: {
            const std::string why = compareStoreValue(c.name, c.compare, c.value, store_);
            if (!why.empty()) fail(c, why);
            return true;
        }
    }
    return true;
}

}  // namespace kes
