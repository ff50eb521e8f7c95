/*
 * Checks that an input map is read from JSON correctly and that a bad one gives an exact message
 * along with a map that still works. loadInputMap takes a path, while parseInputMap takes the text
 * and the name to show in messages. Both return an InputMapLoad with a map and an error, and the
 * error is empty on success. The tables compare whole error strings, so rewording a message means
 * changing its row here too.
 */
#include <gtest/gtest.h>

#include "platform/input/InputMap.h"

namespace kes {
namespace {

TEST(InputMap, TheShippedFileReadsCleanAndMatchesTheBuiltInMap) {
    const InputMapLoad load = loadInputMap(defaultInputMapFile());
    // Must stop the test on failure: a load that fails returns the built-in map, and comparing
    // that with itself would pass without testing the file.
    ASSERT_EQ(load.error, "");
    const InputMap builtIn = InputMap::builtIn();
    // Equal sizes, together with finding each built-in name below, mean the file can hold no extra
    // controls either.
    ASSERT_EQ(load.map.axes.size(), builtIn.axes.size());
    ASSERT_EQ(load.map.buttons.size(), builtIn.buttons.size());
    for (const auto& [name, b] : builtIn.buttons) {
        ASSERT_TRUE(load.map.buttons.count(name)) << name;
        EXPECT_EQ(load.map.buttons.at(name).keys, b.keys) << name;
        EXPECT_EQ(load.map.buttons.at(name).gamepadButtons, b.gamepadButtons) << name;
    }
    for (const auto& [name, a] : builtIn.axes) {
        ASSERT_TRUE(load.map.axes.count(name)) << name;
        const AxisBinding& f = load.map.axes.at(name);
        EXPECT_EQ(f.positiveKeys, a.positiveKeys) << name;
        EXPECT_EQ(f.negativeKeys, a.negativeKeys) << name;
        EXPECT_EQ(f.gamepadInvert, a.gamepadInvert) << name;
        EXPECT_EQ(f.mouse, a.mouse) << name;
        EXPECT_FLOAT_EQ(f.sensitivity, a.sensitivity) << name;
    }
}

TEST(InputMap, ABadFileNamesItsPlaceAndFaultAndFallsBackToTheBuiltInMap) {
    // An error reads as file name, JSON Pointer to the place, then the fault. In a pointer a slash
    // inside a name is written ~1, so axis "a/b" shows as a~1b. The number 1e400 is beyond a
    // double, whose largest value is about 1.8e308, so it is refused as unreadable before gravity
    // has a value to check.
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {"{", "in.json: /: is not valid JSON (byte 2)"},
        {R"({"axes": {"Mouse X": {"gravity": 1e400}}})",
         "in.json: /axes/Mouse X/gravity: holds a number too large to read"},
        {"[]", "in.json: /: must be an object with \"axes\" and \"buttons\""},
        {R"({"buttons": {"Fire1": {"keys": ["Space", "Hyperspace"]}}})",
         "in.json: /buttons/Fire1/keys/1: unknown key \"Hyperspace\""},
        {R"({"axes": {"Mouse X": {"deadZone": 2}}})",
         "in.json: /axes/Mouse X/deadZone: must lie between 0.000000 and 0.950000"},
        {R"({"axes": {"Mouse X": {"mouse": "z"}}})",
         "in.json: /axes/Mouse X/mouse: must be \"x\" or \"y\""},
        {R"({"buttons": {"Roll": {"gamepadButtons": ["Q"]}}})",
         "in.json: /buttons/Roll/gamepadButtons/0: unknown gamepad button \"Q\""},
        {R"({"buttons": {"Roll": {"key": ["A"]}}})",
         "in.json: /buttons/Roll/key: unknown member \"key\""},
        {R"({"axes": {"a/b": {"gamepadAxis": 3}}})",
         "in.json: /axes/a~1b/gamepadAxis: must be a gamepad axis name"},
    };
    for (const Case& c : cases) {
        const InputMapLoad load = parseInputMap(c.json, "in.json");
        EXPECT_EQ(load.error, c.error) << c.json;
        // No row mentions Fire4, so finding it shows that the built-in map came back and not a
        // half-read one.
        EXPECT_TRUE(load.map.buttons.count("Fire4")) << c.json;
    }
    EXPECT_EQ(loadInputMap("/nonexistent/input.json").error,
              "/nonexistent/input.json: /: cannot be read");
}

// A map that reads cleanly but leaves out a control the game reads would leave the player
// without it; a misspelt member is still named as such first.
TEST(InputMap, AMapWithoutOneOfTheGamesControlsIsRefused) {
    // One missing control is reported at a time, axes before buttons: the first row lacks
    // everything and Horizontal is named. An empty object counts as present, which is why the
    // fourth row gets as far as View.
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"axes": {}, "buttons": {}})", "in.json: /axes: missing axis \"Horizontal\""},
        {"{}", "in.json: /axes: missing axis \"Horizontal\""},
        {R"({"axes": {"Horizontal": {}, "Mouse X": {}, "Mouse Y": {}, "Vertical": {}}})",
         "in.json: /buttons: missing button \"Back\""},
        {R"({"axes": {"Horizontal": {}, "Mouse X": {}, "Mouse Y": {}, "Vertical": {}},
             "buttons": {"Back": {}, "Boost": {}, "Brake": {}, "Fire1": {}, "Fire4": {},
                         "Pause": {}, "Roll": {}}})",
         "in.json: /buttons: missing button \"View\""},
        {R"({"axes": {}, "butons": {}})", "in.json: /butons: unknown member \"butons\""},
    };
    for (const Case& c : cases) {
        const InputMapLoad load = parseInputMap(c.json, "in.json");
        EXPECT_EQ(load.error, c.error) << c.json;
        // The rows with no Mouse X of their own can get it only from the built-in map.
        EXPECT_TRUE(load.map.axes.count("Mouse X")) << c.json;
    }
    // Every control bound, even to nothing, and a control of the map's own is fine.
    const InputMapLoad bare = parseInputMap(
        R"({"axes": {"Horizontal": {}, "Mouse X": {}, "Mouse Y": {}, "Vertical": {}},
            "buttons": {"Back": {}, "Boost": {}, "Brake": {}, "Fire1": {}, "Fire4": {},
                        "Pause": {}, "Roll": {}, "View": {}, "Spare": {}}})",
        "in.json");
    // All four axes and eight buttons are there with empty bindings, so presence is what is
    // required, not a key.
    EXPECT_EQ(bare.error, "");
    EXPECT_TRUE(bare.map.buttons.count("Spare"));
}

}  // namespace
}  // namespace kes
