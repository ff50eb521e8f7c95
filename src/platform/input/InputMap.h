#pragma once
// Which keys, mouse movements and gamepad controls feed each named axis and button of the
// touch-input kit on the desktop. Read from content/input.json; the built-in map is the
// same as the shipped file, for when it cannot be read.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/DeviceInput.h"

namespace kes {

struct AxisBinding {
    std::vector<Key> positiveKeys, negativeKeys;
    // Keys move the value toward ±1 at `sensitivity` per second and back to 0 at `gravity`
    // per second; 0 jumps at once. Pressing the other way starts again from 0.
    float sensitivity = 0.0f;
    float gravity = 0.0f;
    std::optional<GamepadAxis> gamepadAxis;
    bool gamepadInvert = false;
    // Stick travel below this reads 0; the rest is stretched back to 0..1.
    float deadZone = 0.0f;
    // Mouse movement in pixels × mouseScale, only while mouseHold is held (when set).
    enum class Mouse { None, X, Y } mouse = Mouse::None;
    float mouseScale = 0.0f;
    std::optional<MouseButton> mouseHold;
};

struct ButtonBinding {
    std::vector<Key> keys;
    std::vector<GamepadButton> gamepadButtons;
    std::vector<MouseButton> mouseButtons;
    // A trigger past the threshold holds the button.
    std::optional<GamepadAxis> gamepadAxis;
    float gamepadAxisThreshold = 0.5f;
};

struct InputMap {
    std::map<std::string, AxisBinding, std::less<>> axes;
    std::map<std::string, ButtonBinding, std::less<>> buttons;

    // The map the game ships with (content/input.json holds the same).
    static InputMap builtIn();
};

struct InputMapLoad {
    InputMap map;
    // Empty when the file was good; else "file: /json/path: what is wrong".
    std::string error;
};

// Parses a mapping; `file` names it in errors. Any fault throws a ContentError.
InputMap parseInputMapOrThrow(std::string_view json, const std::string& file);
InputMap readInputMapFile(const std::filesystem::path& file);
// As above, but on error the map is the built-in one and the error is returned.
InputMapLoad parseInputMap(std::string_view json, const std::string& file);
InputMapLoad loadInputMap(const std::filesystem::path& file);
// input.json of contentDir().
std::filesystem::path defaultInputMapFile();

}  // namespace kes
