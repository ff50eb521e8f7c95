#include "platform/input/InputMap.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace kes {

namespace {

using nlohmann::json;

// A fault at a place in the file.
struct Fault {
    std::string path, what;
};

std::string escapePointer(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

const json& field(const json& obj, const char* name) {
    static const json none;
    auto it = obj.find(name);
    return it == obj.end() ? none : *it;
}

template <class E, class F>
std::vector<E> namesList(const json& v, const std::string& at, F lookup, const char* kind) {
    std::vector<E> out;
    if (v.is_null()) return out;
    if (!v.is_array()) throw Fault{at, "must be a list of names"};
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string here = at + "/" + std::to_string(i);
        if (!v[i].is_string()) throw Fault{here, "must be a name"};
        bool ok = false;
        E e = lookup(v[i].get<std::string>(), &ok);
        if (!ok)
            throw Fault{here,
                        std::string("unknown ") + kind + " \"" + v[i].get<std::string>() + "\""};
        out.push_back(e);
    }
    return out;
}

Key keyLookup(const std::string& n, bool* ok) {
    Key k = keyFromName(n);
    *ok = k != Key::Unknown;
    return k;
}
MouseButton mouseLookup(const std::string& n, bool* ok) {
    *ok = true;
    if (n == "Left") return MouseButton::Left;
    if (n == "Right") return MouseButton::Right;
    if (n == "Middle") return MouseButton::Middle;
    *ok = false;
    return MouseButton::Left;
}

float number(const json& v, const std::string& at, float def, float min, float max) {
    if (v.is_null()) return def;
    if (!v.is_number()) throw Fault{at, "must be a number"};
    const float f = v.get<float>();
    if (!(f >= min && f <= max))
        throw Fault{at, "must lie between " + std::to_string(min) + " and " + std::to_string(max)};
    return f;
}

bool flag(const json& v, const std::string& at, bool def) {
    if (v.is_null()) return def;
    if (!v.is_boolean()) throw Fault{at, "must be true or false"};
    return v.get<bool>();
}

std::optional<GamepadAxis> padAxis(const json& v, const std::string& at) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_string()) throw Fault{at, "must be a gamepad axis name"};
    bool ok = false;
    GamepadAxis a = gamepadAxisFromName(v.get<std::string>(), &ok);
    if (!ok) throw Fault{at, "unknown gamepad axis \"" + v.get<std::string>() + "\""};
    return a;
}

void checkKeys(const json& obj, const std::string& at, std::initializer_list<const char*> known) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) throw Fault{at + "/" + escapePointer(it.key()), "unknown setting"};
    }
}

AxisBinding parseAxis(const json& v, const std::string& at) {
    if (!v.is_object()) throw Fault{at, "must be an object"};
    checkKeys(v, at,
              {"positiveKeys", "negativeKeys", "sensitivity", "gravity", "gamepadAxis",
               "gamepadInvert", "deadZone", "mouse", "mouseScale", "mouseHold"});
    AxisBinding b;
    b.positiveKeys =
        namesList<Key>(field(v, "positiveKeys"), at + "/positiveKeys", keyLookup, "key");
    b.negativeKeys =
        namesList<Key>(field(v, "negativeKeys"), at + "/negativeKeys", keyLookup, "key");
    b.sensitivity = number(field(v, "sensitivity"), at + "/sensitivity", 0.0f, 0.0f, 1000.0f);
    b.gravity = number(field(v, "gravity"), at + "/gravity", 0.0f, 0.0f, 1000.0f);
    b.gamepadAxis = padAxis(field(v, "gamepadAxis"), at + "/gamepadAxis");
    b.gamepadInvert = flag(field(v, "gamepadInvert"), at + "/gamepadInvert", false);
    b.deadZone = number(field(v, "deadZone"), at + "/deadZone", 0.0f, 0.0f, 0.95f);
    const json& mouse = field(v, "mouse");
    if (!mouse.is_null()) {
        if (mouse == "x")
            b.mouse = AxisBinding::Mouse::X;
        else if (mouse == "y")
            b.mouse = AxisBinding::Mouse::Y;
        else
            throw Fault{at + "/mouse", "must be \"x\" or \"y\""};
    }
    b.mouseScale = number(field(v, "mouseScale"), at + "/mouseScale", 0.0f, -100.0f, 100.0f);
    const json& hold = field(v, "mouseHold");
    if (!hold.is_null()) {
        bool ok = hold.is_string();
        MouseButton m = ok ? mouseLookup(hold.get<std::string>(), &ok) : MouseButton::Left;
        if (!ok) throw Fault{at + "/mouseHold", "must be \"Left\", \"Right\" or \"Middle\""};
        b.mouseHold = m;
    }
    return b;
}

ButtonBinding parseButton(const json& v, const std::string& at) {
    if (!v.is_object()) throw Fault{at, "must be an object"};
    checkKeys(v, at,
              {"keys", "gamepadButtons", "mouseButtons", "gamepadAxis", "gamepadAxisThreshold"});
    ButtonBinding b;
    b.keys = namesList<Key>(field(v, "keys"), at + "/keys", keyLookup, "key");
    b.gamepadButtons = namesList<GamepadButton>(
        field(v, "gamepadButtons"), at + "/gamepadButtons",
        [](const std::string& n, bool* ok) { return gamepadButtonFromName(n, ok); },
        "gamepad button");
    b.mouseButtons = namesList<MouseButton>(field(v, "mouseButtons"), at + "/mouseButtons",
                                            mouseLookup, "mouse button");
    b.gamepadAxis = padAxis(field(v, "gamepadAxis"), at + "/gamepadAxis");
    b.gamepadAxisThreshold =
        number(field(v, "gamepadAxisThreshold"), at + "/gamepadAxisThreshold", 0.5f, 0.01f, 1.0f);
    return b;
}

InputMap parseRoot(const json& root) {
    if (!root.is_object()) throw Fault{"", "must be an object with \"axes\" and \"buttons\""};
    checkKeys(root, "", {"axes", "buttons"});
    InputMap map;
    const json& axes = field(root, "axes");
    if (!axes.is_null()) {
        if (!axes.is_object()) throw Fault{"/axes", "must be an object of named axes"};
        for (auto it = axes.begin(); it != axes.end(); ++it)
            map.axes[it.key()] = parseAxis(*it, "/axes/" + escapePointer(it.key()));
    }
    const json& buttons = field(root, "buttons");
    if (!buttons.is_null()) {
        if (!buttons.is_object()) throw Fault{"/buttons", "must be an object of named buttons"};
        for (auto it = buttons.begin(); it != buttons.end(); ++it)
            map.buttons[it.key()] = parseButton(*it, "/buttons/" + escapePointer(it.key()));
    }
    return map;
}

}  // namespace

InputMap InputMap::builtIn() {
    InputMap m;
    auto steer = [](std::vector<Key> pos, std::vector<Key> neg, GamepadAxis pad, bool invert,
                    AxisBinding::Mouse mouse) {
        AxisBinding b;
        b.positiveKeys = std::move(pos);
        b.negativeKeys = std::move(neg);
        b.sensitivity = 3.0f;
        b.gravity = 3.0f;
        b.gamepadAxis = pad;
        b.gamepadInvert = invert;
        b.deadZone = 0.15f;
        b.mouse = mouse;
        b.mouseScale = 0.05f;
        b.mouseHold = MouseButton::Right;
        return b;
    };
    m.axes["Mouse X"] = steer({Key::Right, Key::D}, {Key::Left, Key::A}, GamepadAxis::LeftX, false,
                              AxisBinding::Mouse::X);
    m.axes["Mouse Y"] = steer({Key::Up, Key::W}, {Key::Down, Key::S}, GamepadAxis::LeftY, true,
                              AxisBinding::Mouse::Y);
    AxisBinding horizontal = steer({Key::Right, Key::D}, {Key::Left, Key::A}, GamepadAxis::LeftX,
                                   false, AxisBinding::Mouse::None);
    horizontal.mouseHold.reset();
    horizontal.mouseScale = 0.0f;
    m.axes["Horizontal"] = horizontal;
    AxisBinding vertical = m.axes["Horizontal"];
    vertical.positiveKeys = {Key::Up, Key::W};
    vertical.negativeKeys = {Key::Down, Key::S};
    vertical.gamepadAxis = GamepadAxis::LeftY;
    vertical.gamepadInvert = true;
    m.axes["Vertical"] = vertical;

    ButtonBinding gun;
    gun.keys = {Key::Space};
    gun.gamepadAxis = GamepadAxis::TriggerRight;
    gun.gamepadButtons = {GamepadButton::RightShoulder};
    m.buttons["Fire4"] = gun;
    ButtonBinding missile;
    missile.keys = {Key::LeftCtrl, Key::RightCtrl, Key::Enter};
    missile.gamepadAxis = GamepadAxis::TriggerLeft;
    missile.gamepadButtons = {GamepadButton::LeftShoulder};
    m.buttons["Fire1"] = missile;
    ButtonBinding roll;
    roll.keys = {Key::LeftShift, Key::RightShift};
    roll.gamepadButtons = {GamepadButton::A};
    m.buttons["Roll"] = roll;
    ButtonBinding view;
    view.keys = {Key::C};
    view.gamepadButtons = {GamepadButton::Y};
    m.buttons["View"] = view;
    return m;
}

InputMapLoad parseInputMap(std::string_view text, const std::string& file) {
    InputMapLoad out;
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        out.map = InputMap::builtIn();
        out.error = file + ": not valid JSON at byte " + std::to_string(e.byte);
        return out;
    }
    try {
        out.map = parseRoot(root);
    } catch (const Fault& f) {
        out.map = InputMap::builtIn();
        out.error = file + ": " + (f.path.empty() ? std::string("/") : f.path) + ": " + f.what;
    }
    return out;
}

InputMapLoad loadInputMap(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        InputMapLoad out;
        out.map = InputMap::builtIn();
        out.error = file.string() + ": cannot be read";
        return out;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseInputMap(text.str(), file.string());
}

std::filesystem::path defaultInputMapFile() {
#ifdef KESTROVANE_CONTENT_DIR
    return std::filesystem::path(KESTROVANE_CONTENT_DIR) / "input.json";
#else
    return std::filesystem::path("content") / "input.json";
#endif
}

}  // namespace kes
