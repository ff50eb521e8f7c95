#pragma once
#include "scripting/ScriptRunner.h"

namespace kes {

class Engine;

// Connects script commands to the game's real input paths: UI buttons through the
// UI event system, the touch-input kit's buttons and axes, the autopilot, screenshots.
ScriptHooks makeScriptHooks(Engine& engine);

}  // namespace kes
