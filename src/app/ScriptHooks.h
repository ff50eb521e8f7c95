#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "scripting/ScriptRunner.h"

namespace kes {

class Engine;
class GameObject;

struct ScriptHookSetup {
    // Saves the current frame to a checked path (empty in headless runs, which have none).
    std::function<std::string(const std::string&)> screenshot;
    // The events logged since the run started.
    const std::vector<AnalyticsEvent>* events = nullptr;
    // Where `screenshot` and `ui` write: a relative file is taken inside it, and a file
    // outside it is refused.
    std::filesystem::path outputFolder = ".";
};

// Connects script commands to the game's real input paths: keys through the device input
// (and so the input map), UI buttons and pointer moves through the UI event system, the
// touch-input kit's buttons and axes, the autopilot, the device clock.
ScriptHooks makeScriptHooks(Engine& engine, ScriptHookSetup setup);

// The object named `nameOrPath` ("Button" or "Panel/Button", matched from the end),
// hidden or not; a shown match wins, then the first in creation order.
GameObject* findObjectByPath(Engine& engine, const std::string& nameOrPath);

// The live widget tree as JSON: an array of {path, name, shown, interactable, text,
// rect: {x, y, width, height}} in screen pixels from the bottom-left corner.
std::string widgetTreeJson(Engine& engine);

// The path a script may write `file` to inside `folder`, or "" with `why` set: the file must
// end in `extension` and stay inside the folder, and an existing file is only replaced when
// `replaceable` says it is of the same kind.
std::filesystem::path checkedOutputFile(const std::filesystem::path& folder,
                                        const std::string& file, const std::string& extension,
                                        std::string& why);

// Whether `file` is missing (a new file may be written) or is a PNG picture.
bool isNewOrPng(const std::filesystem::path& file);

}  // namespace kes
