/*
 * Plays a parsed script against the running engine. Each beginFrame call hands commands to
 * runCurrent until one has to wait, one fails or the list ends; next_, waited_ and framesWaited_
 * hold the place and the progress between frames. Commands act on the game through the hooks,
 * while checks read the store, widgets or event list and return a text in which empty means
 * success. A text that isn't empty goes to fail, which sets exit code 1 and asks the engine to
 * quit. Earlier lines affect later ones through remembered_ and eventsFrom_.
 */
#include "scripting/ScriptRunner.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/store/KeyValueStore.h"

namespace kes {

namespace {

// An operator not listed here is taken as >=, so the caller must pass one of the six. Strings
// order character by character: "10" < "9" holds for texts but not for numbers.
template <class T>
bool compareWith(const T& a, const std::string& op, const T& b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a >= b;
}

// Fifteen significant digits hide binary rounding, so 0.1 + 0.2 prints as 0.3. compare() feeds
// this text back through parseNumber, so it has to stay a plain number.
std::string numberText(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

}  // namespace

// Parameters the script doesn't name are ignored, and an empty params list matches any event.
bool eventMatches(const AnalyticsEvent& event,
                  const std::vector<std::pair<std::string, std::string>>& params) {
    for (const auto& [name, wanted] : params) {
        const AnalyticsParameter* found = nullptr;
        // There is no break, so the last of several parameters with the same name is the one
        // compared.
        for (const auto& p : event.parameters)
            if (p.name == name) found = &p;
        if (!found) return false;
        if (const auto* text = std::get_if<std::string>(&found->value)) {
            if (*text != wanted) return false;
            continue;
        }
        double want = 0.0;
        // A wanted text that isn't a number is a plain mismatch against a numeric parameter, not a
        // script error.
        if (!parseNumber(wanted, want)) return false;
        const double have = std::holds_alternative<int>(found->value)
                                ? std::get<int>(found->value)
                                : std::get<double>(found->value);
        // The slack grows with the wanted value: 1e-9 up to 1, and 5e-6 for 5000.
        if (std::abs(have - want) > 1e-9 * std::max(1.0, std::abs(want))) return false;
    }
    return true;
}

std::string compareStoreValue(const std::string& key, const std::string& op,
                              const std::string& wanted, const KeyValueStore& store) {
    const KeyValueStore::Entry* found = nullptr;
    // found points into this local list, so the list has to live as long as found is used.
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
        // Parsed only after shown is filled, because the message quotes the stored number.
        if (!parseNumber(wanted, want))
            return "key '" + key + "' holds the number " + shown.str() + ", not text";
        // Floats are stored in 32 bits: compare equality with a little slack.
        if (std::holds_alternative<float>(found->value) && (op == "==" || op == "!=")) {
            // A stored 0.1f widens to about 0.1000000015 and would not equal 0.1 exactly. The
            // slack is 1e-4 up to 1 and relative above that, so 0.2 for a wanted 2000.
            const bool equal = std::abs(have - want) <= 1e-4 * std::max(1.0, std::abs(want));
            holds = (op == "==") == equal;
        } else {
            // Ints, and floats under an ordering operator, compare with no slack.
            holds = compareWith(have, op, want);
        }
    }
    if (holds) return "";
    return "expected " + key + " " + op + " " + wanted + ", found " + shown.str();
}

ScriptRunner::ScriptRunner(Engine& engine, std::vector<ScriptCommand> commands, ScriptHooks hooks,
                           KeyValueStore& store)
    : engine_(engine), commands_(std::move(commands)), hooks_(std::move(hooks)), store_(store) {
    // A recording starts with the first frame's time.
    if (!commands_.empty() && commands_[0].op == ScriptOp::Step) {
        // The time has to be ready before the first beginFrame, so a leading step is used up here
        // and skipped. Left in the list, it would hold back the commands after it by one frame.
        nextFrameTime_ = commands_[0].number;
        next_ = 1;
    }
}

// Only records the failure. The loop in beginFrame stops because finished_ is set, so no later
// line runs and this message stays.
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
        // A waiting command returns here and is run again next frame. Time left over is dropped:
        // with 0.4 s frames, a wait of 1 s ends on the third counted frame at 1.2 s, and a second
        // wait starts from 0, not 0.2.
        if (!runCurrent(fresh ? 0.0 : dt)) return;
        ++next_;
        // Progress belongs to one command. A framesWaited_ of 2 left behind would make a following
        // key line finish without pressing anything.
        waited_ = 0.0;
        framesWaited_ = 0;
        fresh = true;  // a command after a finished wait starts with no time spent
    }
    // The list ran out without a failure, so exitCode_ stays 0. An empty script gets here on its
    // first frame.
    if (!finished_) {
        finished_ = true;
        engine_.requestQuit();
    }
}

std::string ScriptRunner::compare(const ScriptCommand& c) const {
    if (!c.relative) return compareStoreValue(c.name, c.compare, c.value, store_);
    const auto it = remembered_.find(c.rememberedKey);
    if (it == remembered_.end()) return "'" + c.rememberedKey + "' was not remembered";
    // With 500 remembered and a delta of 200, the wanted text is "700", compared like a value
    // written in the script. A mismatch also reports what the expression came to.
    const std::string wanted = numberText(it->second + c.delta);
    const std::string why = compareStoreValue(c.name, c.compare, wanted, store_);
    if (why.empty()) return why;
    return why + " (" + c.value + " is " + wanted + ")";
}

// The caller must check that hooks_.widget is set, since calling an empty std::function throws. A
// widget that can't be found fails each of these checks, ExpectHidden included.
std::string ScriptRunner::widgetCheck(const ScriptCommand& c) const {
    WidgetState w;
    const std::string missing = hooks_.widget(c.name, w);
    if (!missing.empty()) return missing;
    switch (c.op) {
        case ScriptOp::ExpectShown:
            return w.shown ? "" : "'" + c.name + "' is hidden";
        case ScriptOp::ExpectHidden:
            return w.shown ? "'" + c.name + "' is shown" : "";
        case ScriptOp::ExpectLive:
            return w.interactable ? "" : "'" + c.name + "' is not live";
        case ScriptOp::ExpectDead:
            return w.interactable ? "'" + c.name + "' is live" : "";
        case ScriptOp::ExpectText: {
            if (!w.hasText) return "'" + c.name + "' has no text";
            const bool holds =
                c.compare == "==" ? w.text == c.value : w.text.find(c.value) != std::string::npos;
            if (holds) return "";
            return "'" + c.name + "' says \"" + w.text + "\"";
        }
        // Any other op would pass unchecked, which is why UntilShown swaps its op before calling.
        default:
            return "";
    }
}

// Counts from eventsFrom_ on. A null list counts as no events, so ExpectNoEvent passes on it.
// named also counts events whose parameters differ, for the message.
std::string ScriptRunner::eventCheck(const ScriptCommand& c) const {
    const std::vector<AnalyticsEvent>* events = hooks_.events();
    std::int64_t matches = 0;
    std::int64_t named = 0;
    if (events)
        for (std::size_t i = eventsFrom_; i < events->size(); ++i) {
            const AnalyticsEvent& e = (*events)[i];
            if (e.name != c.name) continue;
            ++named;
            if (eventMatches(e, c.params)) ++matches;
        }
    std::string what = "'" + c.name + "'";
    for (const auto& [k, v] : c.params) what += " " + k + "=" + v;
    if (c.op == ScriptOp::ExpectNoEvent)
        return matches == 0 ? "" : what + " was logged " + std::to_string(matches) + " times";
    // A negative count accepts one match or more; otherwise the number must be exact, so a count
    // of 2 fails on three matches.
    if (c.count < 0 ? matches > 0 : matches == c.count) return "";
    std::string why = what + " was logged " + std::to_string(matches) + " times";
    if (c.count >= 0) why += ", not " + std::to_string(c.count);
    if (named > matches)
        why += " (" + std::to_string(named) + " '" + c.name + "' with other parameters)";
    return why;
}

// True means the command is over, whether it passed or failed; finished_ tells the two apart.
// False keeps it current, with its counters, for the next frame.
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
    auto check = [&](const std::string& why) {
        if (!why.empty()) fail(c, why);
        return true;
    };
    // Waits on a condition in game time; "" when it holds.
    auto waitFor = [&](const std::string& why) {
        // The condition is tested before time is added, so one that comes true on the frame that
        // would pass the limit still succeeds.
        if (why.empty()) return true;
        waited_ += engine_.time().unscaledDeltaTime;
        if (waited_ > c.number + 1e-9) {
            fail(c, "still not so after " + numberText(c.number) + " s: " + why);
            return true;
        }
        return false;
    };
    switch (c.op) {
        case ScriptOp::Wait:
            waited_ += realDt;
            // The slack absorbs rounding: ten frames of 0.1 s add up to just under 1 and would
            // otherwise cost a wait of 1 s an eleventh frame.
            return waited_ >= c.number - 1e-6;
        case ScriptOp::Frames:
            // A count of 3 returns false in three frames and lets the next command run in the
            // fourth; 0 passes at once.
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
        case ScriptOp::Invulnerable:
            return call(hooks_.invulnerable, c.on);
        case ScriptOp::Screenshot:
            return call(hooks_.screenshot, c.name);
        case ScriptOp::Ui:
            return call(hooks_.ui, c.name);
        case ScriptOp::Scene:
            // Only waits for the scene, and does not load it.
            if (engine_.scenes().isOpen(c.name)) return true;
            waited_ += engine_.time().unscaledDeltaTime;
            if (waited_ > sceneTimeLimit) {
                fail(c, "scene '" + c.name + "' did not open within " +
                            std::to_string(static_cast<int>(sceneTimeLimit)) + " s");
                return true;
            }
            return false;
        case ScriptOp::Expect:
            return check(compare(c));
        case ScriptOp::ExpectMissing:
            return check(store_.hasKey(c.name) ? "key '" + c.name + "' is in the store" : "");
        case ScriptOp::Until:
            return waitFor(compare(c));
        case ScriptOp::Remember: {
            bool found = false;
            for (const auto& e : store_.entries()) {
                if (e.key != c.name) continue;
                found = true;
                // Ints and floats are both kept as double for compare() to add to. Remembering a
                // key again replaces its amount.
                if (const auto* i = std::get_if<int>(&e.value))
                    remembered_[c.name] = *i;
                else if (const auto* f = std::get_if<float>(&e.value))
                    remembered_[c.name] = *f;
                else
                    return check("key '" + c.name + "' holds text, not an amount");
            }
            return check(found ? "" : "key '" + c.name + "' is not in the store");
        }
        case ScriptOp::Key:
            // Down in one frame and up in the next, as a quick tap of a real key; the next
            // line waits for a frame that has seen the key go up, so it sees what it did.
            if (framesWaited_ == 0) {
                ++framesWaited_;
                // call() returns true even on success, so its result is dropped; returning
                // finished_ holds the line for another frame unless the hook failed.
                call(hooks_.key, c.key, true);
                return finished_;
            }
            if (framesWaited_ == 1) {
                ++framesWaited_;
                call(hooks_.key, c.key, false);
                return finished_;
            }
            return true;
        case ScriptOp::KeyDown:
        case ScriptOp::KeyUp:
            // As a recording writes them: the change reaches the game in the next frame.
            return call(hooks_.key, c.key, c.op == ScriptOp::KeyDown);
        case ScriptOp::Click:
            return call(hooks_.click, c.x, c.y);
        case ScriptOp::Drag:
            return call(hooks_.drag, c.name, c.x, c.y);
        case ScriptOp::ExpectShown:
        case ScriptOp::ExpectHidden:
        case ScriptOp::ExpectLive:
        case ScriptOp::ExpectDead:
        case ScriptOp::ExpectText:
            if (!hooks_.widget) return check("not available in this run");
            return check(widgetCheck(c));
        case ScriptOp::UntilShown: {
            if (!hooks_.widget) return check("not available in this run");
            // A copy, because the op must read ExpectShown for widgetCheck while c keeps the limit
            // and the text for messages.
            ScriptCommand shown = c;
            shown.op = ScriptOp::ExpectShown;
            return waitFor(widgetCheck(shown));
        }
        case ScriptOp::ExpectEvent:
        case ScriptOp::ExpectNoEvent:
            if (!hooks_.events) return check("not available in this run");
            return check(eventCheck(c));
        case ScriptOp::EventsSinceHere:
            if (!hooks_.events) return check("not available in this run");
            // Moves the start of the window past the events logged so far, so later event checks
            // count only newer ones.
            if (const auto* events = hooks_.events()) eventsFrom_ = events->size();
            return true;
        case ScriptOp::Clock:
            return call(hooks_.clock, c.number);
        case ScriptOp::Step:
            // Ends this frame's input; the next frame lasts c.number.
            if (framesWaited_ == 0) {
                ++framesWaited_;
                // Kept until takeFrameTime collects and clears it. Returning false leaves the
                // commands after the step for the next frame.
                nextFrameTime_ = c.number;
                return false;
            }
            return true;
        case ScriptOp::Mouse:
        case ScriptOp::MouseDown:
        case ScriptOp::MouseUp:
        case ScriptOp::Wheel:
        case ScriptOp::Touch:
        case ScriptOp::Gamepad:
        case ScriptOp::PadAxis:
        case ScriptOp::PadButton:
        case ScriptOp::Screen:
        case ScriptOp::Focus:
            // The hook gets the whole command and has to tell these ops apart by c.op.
            return call(hooks_.device, c);
    }
    // The switch has no default, so a compiler can warn about an op without a case; such an op
    // would count as done.
    return true;
}

}  // namespace kes
