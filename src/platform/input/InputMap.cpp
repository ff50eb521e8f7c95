/*
 * Builds input maps from JSON content or from the defaults in code. The readers walk the content
 * tree and fail at the exact node that is wrong, after which requireEveryControl checks that no
 * control of the built-in map is absent. The OrThrow and readInputMapFile entry points let the
 * error out, while parseInputMap and loadInputMap wrap them and fall back to the built-in map. A
 * caller therefore gets a complete map or an exception, not a half-read one.
 */
#include "platform/input/InputMap.h"

#include "platform/content/ContentReader.h"

namespace kes {

namespace {

// Reads an optional list of names; an absent key gives an empty list. Order and duplicates are
// kept, and one bad entry rejects the whole list. The kind is used only in the error message.
template <class E, class F>
std::vector<E> namesList(const ContentNode& at, const std::string& key, F lookup,
                         const char* kind) {
    std::vector<E> out;
    if (!at.has(key)) return out;
    const ContentNode list = at[key];
    if (!list.isArray()) list.fail("must be a list of names");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ContentNode name = list[i];
        if (!name.isText()) name.fail("must be a name");
        bool ok = false;
        const std::string text = name.text(true);
        E e = lookup(text, &ok);
        if (!ok) name.fail(std::string("unknown ") + kind + " \"" + text + "\"");
        out.push_back(e);
    }
    return out;
}

// Success is judged by the result, so the text "Unknown" is refused too, although the key table
// contains it.
Key keyLookup(const std::string& n, bool* ok) {
    Key k = keyFromName(n);
    *ok = k != Key::Unknown;
    return k;
}
// The Left returned for an unknown name is only a filler; callers must test ok.
MouseButton mouseLookup(const std::string& n, bool* ok) {
    *ok = true;
    if (n == "Left") return MouseButton::Left;
    if (n == "Right") return MouseButton::Right;
    if (n == "Middle") return MouseButton::Middle;
    *ok = false;
    return MouseButton::Left;
}

// Reads an optional number with inclusive limits. The default is returned as it is, without a
// range check.
float number(const ContentNode& at, const std::string& key, float def, float min, float max) {
    if (!at.has(key)) return def;
    const ContentNode v = at[key];
    if (!v.isNumber()) v.fail("must be a number");
    const float f = v.number();
    // Written as a negated test so that NaN, which fails every comparison, is rejected as well.
    if (!(f >= min && f <= max))
        v.fail("must lie between " + std::to_string(min) + " and " + std::to_string(max));
    return f;
}

// An absent key means no axis, whereas a name that is present but unknown is an error.
std::optional<GamepadAxis> padAxis(const ContentNode& at, const std::string& key) {
    if (!at.has(key)) return std::nullopt;
    const ContentNode v = at[key];
    if (!v.isText()) v.fail("must be a gamepad axis name");
    bool ok = false;
    const std::string name = v.text(true);
    GamepadAxis a = gamepadAxisFromName(name, &ok);
    if (!ok) v.fail("unknown gamepad axis \"" + name + "\"");
    return a;
}

// Every field is optional, and a binding that sets none of them is valid and binds the axis to
// nothing.
AxisBinding readAxis(const ContentNode& v) {
    v.object();
    AxisBinding b;
    b.positiveKeys = namesList<Key>(v, "positiveKeys", keyLookup, "key");
    b.negativeKeys = namesList<Key>(v, "negativeKeys", keyLookup, "key");
    b.sensitivity = number(v, "sensitivity", 0.0f, 0.0f, 1000.0f);
    b.gravity = number(v, "gravity", 0.0f, 0.0f, 1000.0f);
    b.gamepadAxis = padAxis(v, "gamepadAxis");
    b.gamepadInvert = v.booleanOr("gamepadInvert", false);
    // The 0.95 limit leaves some stick travel above the dead zone to stretch back to 0..1; at 1
    // there would be none.
    b.deadZone = number(v, "deadZone", 0.0f, 0.0f, 0.95f);
    if (v.has("mouse")) {
        const ContentNode mouse = v["mouse"];
        // A value that is not text ends in the same failure as a wrong letter. None has no
        // spelling of its own: it is chosen by leaving the key out.
        const std::string m = mouse.isText() ? mouse.text(true) : std::string();
        if (m == "x")
            b.mouse = AxisBinding::Mouse::X;
        else if (m == "y")
            b.mouse = AxisBinding::Mouse::Y;
        else
            mouse.fail("must be \"x\" or \"y\"");
    }
    // A negative scale reverses the direction. Without this key the scale is 0, so naming a mouse
    // direction alone has no effect.
    b.mouseScale = number(v, "mouseScale", 0.0f, -100.0f, 100.0f);
    if (v.has("mouseHold")) {
        const ContentNode hold = v["mouseHold"];
        // One flag covers both faults, wrong type and unknown name, and mouseLookup runs only when
        // the value is text.
        bool ok = hold.isText();
        MouseButton m = ok ? mouseLookup(hold.text(true), &ok) : MouseButton::Left;
        if (!ok) hold.fail("must be \"Left\", \"Right\" or \"Middle\"");
        b.mouseHold = m;
    }
    return b;
}

ButtonBinding readButton(const ContentNode& v) {
    v.object();
    ButtonBinding b;
    b.keys = namesList<Key>(v, "keys", keyLookup, "key");
    b.gamepadButtons = namesList<GamepadButton>(
        v, "gamepadButtons",
        [](const std::string& n, bool* ok) { return gamepadButtonFromName(n, ok); },
        "gamepad button");
    b.mouseButtons = namesList<MouseButton>(v, "mouseButtons", mouseLookup, "mouse button");
    b.gamepadAxis = padAxis(v, "gamepadAxis");
    // The minimum is above 0 so that a trigger at rest cannot hold the button.
    b.gamepadAxisThreshold = number(v, "gamepadAxisThreshold", 0.5f, 0.01f, 1.0f);
    return b;
}

// Either section may be absent here; completeness is checked later by requireEveryControl.
InputMap readInputMap(const ContentNode& root) {
    if (!root.isObject()) root.fail("must be an object with \"axes\" and \"buttons\"");
    InputMap map;
    if (root.has("axes")) {
        const ContentNode axes = root["axes"];
        if (!axes.isObject()) axes.fail("must be an object of named axes");
        for (const auto& [name, axis] : axes.members()) map.axes[name] = readAxis(axis);
    }
    if (root.has("buttons")) {
        const ContentNode buttons = root["buttons"];
        if (!buttons.isObject()) buttons.fail("must be an object of named buttons");
        for (const auto& [name, button] : buttons.members()) map.buttons[name] = readButton(button);
    }
    return map;
}

}  // namespace

// These names are also the list of controls every input file must bind, so adding one here makes
// files without it fail to load.
InputMap InputMap::builtIn() {
    InputMap m;
    // Shared settings for the steering axes. At 3 per second a held key takes a third of a second
    // to go from 0 to 1, and at 0.05 per pixel a 20-pixel drag with the right button held gives 1.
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
    // Same keys and stick as "Mouse X" but without the mouse, so the hold button and scale that
    // steer() fills in are cleared again.
    AxisBinding horizontal = steer({Key::Right, Key::D}, {Key::Left, Key::A}, GamepadAxis::LeftX,
                                   false, AxisBinding::Mouse::None);
    horizontal.mouseHold.reset();
    horizontal.mouseScale = 0.0f;
    m.axes["Horizontal"] = horizontal;
    // Copied to keep the speeds and dead zone of the horizontal axis; only the keys and the stick
    // axis differ.
    AxisBinding vertical = m.axes["Horizontal"];
    vertical.positiveKeys = {Key::Up, Key::W};
    vertical.negativeKeys = {Key::Down, Key::S};
    vertical.gamepadAxis = GamepadAxis::LeftY;
    vertical.gamepadInvert = true;
    m.axes["Vertical"] = vertical;

    // A trigger given here uses the default threshold of 0.5. Reusing a name would replace the
    // earlier binding.
    auto button = [&m](const char* name, std::vector<Key> keys, std::vector<GamepadButton> pad,
                       std::optional<GamepadAxis> trigger = std::nullopt) {
        ButtonBinding b;
        b.keys = std::move(keys);
        b.gamepadButtons = std::move(pad);
        b.gamepadAxis = trigger;
        m.buttons[name] = b;
    };
    button("Fire4", {Key::Space}, {GamepadButton::RightShoulder});
    button("Fire1", {Key::LeftCtrl, Key::RightCtrl, Key::Enter},
           {GamepadButton::LeftShoulder, GamepadButton::X});
    button("Roll", {Key::LeftShift, Key::RightShift}, {GamepadButton::A});
    button("Boost", {Key::PageUp, Key::E}, {}, GamepadAxis::TriggerRight);
    button("Brake", {Key::PageDown, Key::Q}, {}, GamepadAxis::TriggerLeft);
    button("View", {Key::C}, {GamepadButton::Y});
    button("Pause", {Key::Escape, Key::P}, {GamepadButton::Start});
    // Escape is bound to Pause as well, so one press feeds both buttons.
    button("Back", {Key::Escape}, {GamepadButton::B});
    return m;
}

namespace {
// A map that leaves out one of the controls the game reads would leave the player without
// it, so every name of the built-in map must be bound (to nothing, if need be). Checked
// after the reader, so that a misspelt name is reported as the misspelling.
void requireEveryControl(const InputMap& map, const std::string& file) {
    // Only names are compared, so empty bindings pass and extra names are accepted. The first
    // missing name is reported, axes before buttons.
    const InputMap all = InputMap::builtIn();
    for (const auto& entry : all.axes)
        if (!map.axes.count(entry.first))
            throw ContentError(file, "/axes", "missing axis \"" + entry.first + "\"");
    for (const auto& entry : all.buttons)
        if (!map.buttons.count(entry.first))
            throw ContentError(file, "/buttons", "missing button \"" + entry.first + "\"");
}
}  // namespace

InputMap parseInputMapOrThrow(std::string_view text, const std::string& file) {
    InputMap map;
    readContentText(text, file, [&](const ContentNode& root) { map = readInputMap(root); });
    requireEveryControl(map, file);
    return map;
}

InputMap readInputMapFile(const std::filesystem::path& file) {
    InputMap map;
    readContentFile(file, [&](const ContentNode& root) { map = readInputMap(root); });
    requireEveryControl(map, file.string());
    return map;
}

namespace {
// Catches only ContentError; other exceptions still reach the caller. The error text is set only
// on the fallback path, so an error tells the caller that the built-in map is in use.
template <class Read>
InputMapLoad loadOrBuiltIn(Read&& read) {
    InputMapLoad out;
    try {
        out.map = read();
    } catch (const ContentError& e) {
        out.map = InputMap::builtIn();
        out.error = e.what();
    }
    return out;
}
}  // namespace

InputMapLoad parseInputMap(std::string_view text, const std::string& file) {
    return loadOrBuiltIn([&] { return parseInputMapOrThrow(text, file); });
}

InputMapLoad loadInputMap(const std::filesystem::path& file) {
    return loadOrBuiltIn([&] { return readInputMapFile(file); });
}

// Only composes the path, without checking that the file exists.
std::filesystem::path defaultInputMapFile() {
    return contentDir() / "input.json";
}

}  // namespace kes
