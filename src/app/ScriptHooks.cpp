#include "app/ScriptHooks.h"

#include "platform/engine/Engine.h"

namespace kes {

ScriptHooks makeScriptHooks(Engine& engine) {
    ScriptHooks hooks;
    (void)engine;
    return hooks;
}

}  // namespace kes
