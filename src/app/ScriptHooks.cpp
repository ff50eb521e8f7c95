/*
 * Connects script commands to the running engine: makeScriptHooks fills a set of callbacks that
 * work widgets, feed device input, move the clock and write files, with an empty string for
 * success and a reason for failure in those that return text. Widgets are found by name or by a
 * path matched from its end. The output names a script gives pass through checkedOutputFile, which
 * settles where they may go and what they may replace. Callbacks that use the engine hold a
 * reference to it, so it must outlive their use.
 */
#include "app/ScriptHooks.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "kits/flightkit/DamageManager.h"
#include "kits/flightkit/FlightLevel.h"
#include "kits/touchinput/TouchInput.h"
#include "platform/engine/Engine.h"
#include "platform/input/DeviceInput.h"
#include "platform/render/Camera.h"
#include "platform/services/DateTime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvents.h"
#include "scripting/Autopilot.h"

namespace kes {

namespace {

// A leading or doubled slash yields an empty part, a trailing one does not: "/A" gives "" and "A",
// while "A/" gives just "A". Empty text gives no parts.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::istringstream in(path);
    for (std::string p; std::getline(in, p, '/');) parts.push_back(p);
    return parts;
}

// Climbs the parents while stepping back through the parts, so "Menu/Play" matches a Play directly
// under a Menu, however deep that Menu sits. Running out of parents before parts is a mismatch. An
// empty list would match every object, so findObjectByPath rules it out first.
bool matchesFromEnd(const GameObject& object, const std::vector<std::string>& parts) {
    const Transform* t = &object.transform();
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!t || t->gameObject().name() != *it) return false;
        t = t->parent();
    }
    return true;
}

// What the player sees of an object: it is active, and when it is a camera (a view such as
// "CockpitView"), that camera is the one switched on.
bool isShownToPlayer(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    const auto* camera = object.getComponent<Camera>();
    return !camera || camera->enabled();
}

// Siblings with the same name get the same path, so it does not identify an object uniquely.
std::string fullPath(const GameObject& object) {
    std::string path = object.name();
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

// The player's jet, or nullptr.
GameObject* playerJet(Engine& engine) {
    return FlightLevel::of(engine).playerJet(engine);
}

// Keeps the player's jet undamageable while on, across respawns and level changes.
class ScriptInvulnerability : public System {
public:
    explicit ScriptInvulnerability(Engine& engine) : engine_(engine) {}
    bool on = false;
    void beginFrame(double) override { apply(); }
    // Writes the flag both ways: while on is false, Invulnerable is set to false at every
    // beginFrame too. The jet is looked up afresh each time, which is how a respawned one gets the
    // setting.
    void apply() {
        GameObject* jet = playerJet(engine_);
        if (!jet) return;
        if (auto* damage = jet->getComponent<DamageManager>()) damage->Invulnerable = on;
    }

private:
    Engine& engine_;
};

// The object's own Text comes before one in its children. widgetTreeJson reads the object's own
// Text alone, so a button with its caption on a child has text for the widget hook but null in the
// dump.
const Text* textOf(const GameObject& object) {
    if (const auto* t = object.getComponent<Text>()) return t;
    return object.getComponentInChildren<Text>(true);
}

// An object without a Selectable counts as not interactable, even when it is shown.
bool isLive(const GameObject& object) {
    const auto* s = object.getComponent<Selectable>();
    return s && object.activeInHierarchy() && s->isInteractable();
}

// tolower is undefined for negative values other than EOF, and a plain char may be negative for
// bytes above 127, hence the cast to unsigned char.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A file shorter than n bytes puts the stream in a failed state, so it counts as not matching.
bool startsWith(const std::filesystem::path& file, const char* bytes, std::size_t n) {
    std::ifstream in(file, std::ios::binary);
    std::string head(n, '\0');
    return in.read(head.data(), static_cast<std::streamsize>(n)) &&
           std::equal(head.begin(), head.end(), bytes);
}

// symlink_status looks at the link itself, so a link to nothing counts as existing and then fails
// the regular-file test; following it would make it look new. The >> skips leading white space,
// and an empty file leaves first at 0, which is refused.
bool isNewOrJson(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return true;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file);
    char first = 0;
    in >> first;
    return first == '[' || first == '{';
}

// The canvas that canvas coordinates in a script refer to: the topmost one shown.
Canvas* topCanvas() {
    const auto all = Canvas::allCanvases();
    return all.empty() ? nullptr : all.back();
}

}  // namespace

bool isNewOrPng(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return true;
    // The array also holds a terminating zero, so the length 8 is passed by hand and not taken
    // from sizeof.
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    return std::filesystem::is_regular_file(file, ec) && startsWith(file, kSignature, 8);
}

// Returns the resolved path to write to, or an empty path with the reason in why. The extension
// must be passed in lower case with its dot, because just the file's own is lowered: "Shot.PNG"
// passes for ".png".
std::filesystem::path checkedOutputFile(const std::filesystem::path& folder,
                                        const std::string& file, const std::string& extension,
                                        std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path given(file);
    if (file.empty() || lower(given.extension().string()) != extension) {
        why = "'" + file + "' is not a " + extension + " file";
        return {};
    }
    // Both paths are resolved through existing links and ".." parts before they are compared. If
    // file is absolute, base / given is simply that file, and the test below decides whether it
    // lies in the folder.
    const fs::path base = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    const fs::path target = fs::weakly_canonical(base / given, ec);
    if (ec) {
        why = "cannot resolve '" + file + "'";
        return {};
    }
    // The first part of the relative path decides: with base /out, /out/a/b.png gives a/b.png and
    // passes, while /out2/b.png gives ../out2/b.png and is refused. A comparison of text prefixes
    // would have taken /out2 for /out.
    const auto rel = target.lexically_relative(base);
    if (rel.empty() || *rel.begin() == ".." || rel.is_absolute()) {
        why = "'" + file + "' is outside the output folder " + base.string();
        return {};
    }
    // ofstream does not create missing folders, so the parent has to be there already.
    if (!fs::is_directory(target.parent_path(), ec)) {
        why = "folder " + target.parent_path().string() + " does not exist";
        return {};
    }
    // Every extension but .png is judged as JSON, so a new kind of output needs its own test here.
    const bool replaceable = extension == ".png" ? isNewOrPng(target) : isNewOrJson(target);
    if (!replaceable) {
        why =
            "'" + file + "' exists and is not a " + extension.substr(1) + " file; it is left alone";
        return {};
    }
    return target;
}

GameObject* findObjectByPath(Engine& engine, const std::string& nameOrPath) {
    const auto parts = splitPath(nameOrPath);
    if (parts.empty()) return nullptr;
    // Remembers the first hidden match while the search goes on, which lets callers such as press
    // tell "hidden" from "not found". Among several shown matches the first in engine order wins.
    GameObject* hidden = nullptr;
    for (auto& o : engine.objects()) {
        if (o->destroyed() || !matchesFromEnd(*o, parts)) continue;
        if (o->activeInHierarchy()) return o.get();  // a shown match wins over a hidden one
        if (!hidden) hidden = o.get();
    }
    return hidden;
}

// The result is one flat array in the engine's object order; nesting shows in the path alone.
// Objects without a RectTransform are left out.
std::string widgetTreeJson(Engine& engine) {
    nlohmann::json tree = nlohmann::json::array();
    for (auto& o : engine.objects()) {
        if (o->destroyed()) continue;
        const auto* rt = o->getComponent<RectTransform>();
        if (!rt) continue;
        nlohmann::json w;
        w["path"] = fullPath(*o);
        w["name"] = o->name();
        w["shown"] = isShownToPlayer(*o);
        w["interactable"] = isLive(*o);
        if (const auto* t = o->getComponent<Text>())
            w["text"] = t->text;
        else
            w["text"] = nullptr;
        // Stays null for a widget without a canvas, so readers of the dump must expect that.
        nlohmann::json rect = nullptr;
        if (rt->canvas()) {
            const Rect r = rt->screenRect();
            rect = {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
        }
        w["rect"] = rect;
        tree.push_back(std::move(w));
    }
    return tree.dump(1) + "\n";
}

// The events and screenshot hooks are set just when setup supplies them, so test them before
// calling; runApp gives no screenshot callback when it has no window.
ScriptHooks makeScriptHooks(Engine& engine, ScriptHookSetup setup) {
    ScriptHooks hooks;
    hooks.press = [&engine](const std::string& name) -> std::string {
        GameObject* target = findObjectByPath(engine, name);
        if (!target) return "no button named '" + name + "'";
        if (!target->activeInHierarchy()) return "button '" + name + "' is hidden";
        const UiResult r = UiEvents::click(*target);
        return r.ok ? std::string() : "button '" + name + "' " + r.reason;
    };
    hooks.hold = [&engine](const std::string& button, bool down) {
        TouchInput::of(engine).scriptHold(button, down);
        return std::string();
    };
    hooks.axis = [&engine](const std::string& axis, float value) {
        // Values beyond full deflection are cut, so 3 becomes 1.
        TouchInput::of(engine).scriptAxis(axis, std::clamp(value, -1.0f, 1.0f));
        return std::string();
    };
    hooks.autopilot = [&engine](bool on) {
        // The system is added on first use, even to switch it off, and later calls find the same
        // one, so pilots do not pile up.
        Autopilot* pilot = engine.system<Autopilot>();
        if (!pilot) pilot = engine.addSystem(std::make_unique<Autopilot>(engine));
        pilot->setOn(on);
        return std::string();
    };
    hooks.key = [&engine](int key, bool down) -> std::string {
        auto* input = engine.system<DeviceInput>();
        if (!input) return "no device input in this run";
        input->feedKey(static_cast<Key>(key), down);
        return {};
    };
    hooks.click = [](double x, double y) -> std::string {
        const Canvas* canvas = topCanvas();
        if (!canvas) return "no interface is shown";
        const UiResult r = UiEvents::clickAt(
            canvas->canvasToScreen({static_cast<float>(x), static_cast<float>(y)}));
        return r.ok ? std::string()
                    : "click at " + std::to_string(x) + " " + std::to_string(y) + " found " +
                          r.reason;
    };
    hooks.drag = [&engine](const std::string& name, double x, double y) -> std::string {
        GameObject* target = findObjectByPath(engine, name);
        if (!target) return "no widget named '" + name + "'";
        if (!target->activeInHierarchy()) return "widget '" + name + "' is hidden";
        const auto* rt = target->getComponent<RectTransform>();
        if (!rt || !rt->canvas()) return "widget '" + name + "' is not on a canvas";
        // The end point is in the coordinates of the widget's own canvas, unlike click, which uses
        // the topmost one.
        const glm::vec2 to =
            rt->canvas()->canvasToScreen({static_cast<float>(x), static_cast<float>(y)});
        UiEvents::drag(rt->screenCenter(), to);
        return {};
    };
    hooks.widget = [&engine](const std::string& name, WidgetState& out) -> std::string {
        const GameObject* o = findObjectByPath(engine, name);
        if (!o) return "no widget named '" + name + "'";
        out.shown = isShownToPlayer(*o);
        out.interactable = isLive(*o);
        // The text fields are written just when a Text is found, so out should arrive with its
        // defaults.
        if (const Text* t = textOf(*o)) {
            out.hasText = true;
            out.text = t->text;
        }
        return {};
    };
    hooks.device = [&engine](const ScriptCommand& c) -> std::string {
        auto* in = engine.system<DeviceInput>();
        if (!in) return "no device input in this run";
        const glm::vec2 at(static_cast<float>(c.x), static_cast<float>(c.y));
        // A name other than Right or Middle means the left button.
        const auto mouseButton = [&] {
            return c.name == "Right"    ? MouseButton::Right
                   : c.name == "Middle" ? MouseButton::Middle
                                        : MouseButton::Left;
        };
        switch (c.op) {
            case ScriptOp::Mouse:
                in->feedMouseMove(at);
                break;
            case ScriptOp::MouseDown:
            case ScriptOp::MouseUp:
                in->feedMouseButton(mouseButton(), c.op == ScriptOp::MouseDown);
                break;
            case ScriptOp::Wheel:
                in->feedMouseWheel(static_cast<float>(c.number));
                break;
            case ScriptOp::Focus:
                in->feedFocus(c.on);
                break;
            case ScriptOp::Touch: {
                // A phase that matches none of the four names becomes Canceled.
                const TouchPhase phase = c.phase == "began"        ? TouchPhase::Began
                                         : c.phase == "moved"      ? TouchPhase::Moved
                                         : c.phase == "stationary" ? TouchPhase::Stationary
                                         : c.phase == "ended"      ? TouchPhase::Ended
                                                                   : TouchPhase::Canceled;
                in->feedTouch(static_cast<int>(c.count), at, phase);
                break;
            }
            case ScriptOp::Gamepad:
                in->feedGamepadConnected(c.on);
                break;
            case ScriptOp::PadAxis:
                in->feedGamepadAxis(gamepadAxisFromName(c.name), static_cast<float>(c.number));
                break;
            case ScriptOp::PadButton:
                in->feedGamepadButton(gamepadButtonFromName(c.name), c.on);
                break;
            case ScriptOp::Screen:
                // x and y carry the width and height here, cut to whole pixels: 800.9 becomes 800.
                in->setScreenSize({static_cast<int>(c.x), static_cast<int>(c.y)});
                break;
            default:
                return "not a device input";
        }
        return {};
    };
    // The hook keeps a copy of the pointer, so the event list must exist whenever the hook is
    // called; runApp holds it in its recording sink.
    if (setup.events) hooks.events = [events = setup.events] { return events; };
    hooks.clock = [](double seconds) {
        DateTime::moveBy(seconds);
        return std::string();
    };
    hooks.invulnerable = [&engine](bool on) {
        auto* keeper = engine.system<ScriptInvulnerability>();
        if (!keeper) keeper = engine.addSystem(std::make_unique<ScriptInvulnerability>(engine));
        keeper->on = on;
        // Applied at once, so the change does not wait for the next beginFrame.
        keeper->apply();
        return std::string();
    };
    // The lambdas below take their own copies of the folder, because setup is gone once this
    // function returns.
    const std::filesystem::path folder = setup.outputFolder;
    hooks.ui = [&engine, folder](const std::string& file) {
        std::string why;
        const auto path = checkedOutputFile(folder, file, ".json", why);
        if (path.empty()) return why;
        std::ofstream out(path, std::ios::trunc);
        out << widgetTreeJson(engine);
        return out ? std::string() : "cannot write " + path.string();
    };
    if (setup.screenshot)
        hooks.screenshot = [shot = std::move(setup.screenshot), folder](const std::string& file) {
            std::string why;
            // The callback is handed the resolved path, not the script's text, and its own answer
            // is passed on as the result.
            const auto path = checkedOutputFile(folder, file, ".png", why);
            if (path.empty()) return why;
            return shot(path.string());
        };
    return hooks;
}

}  // namespace kes
