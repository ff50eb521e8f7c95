#pragma once
#include <functional>
#include <string>

#include "scripting/ScriptRunner.h"

namespace kes {

class Engine;
class GameObject;

// Connects script commands to the game's real input paths: UI buttons through the
// UI event system, the touch-input kit's buttons and axes, the autopilot. `screenshot`
// saves the current frame (empty in headless runs, which have none).
ScriptHooks makeScriptHooks(Engine& engine,
                            std::function<std::string(const std::string&)> screenshot);

// The object named `nameOrPath` ("Button" or "Panel/Button", matched from the end),
// hidden or not; the first in creation order.
GameObject* findObjectByPath(Engine& engine, const std::string& nameOrPath);

}  // namespace kes
