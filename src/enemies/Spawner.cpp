/*
 * Switches off the object's mesh renderer at start, if it has one.
 */
#include "enemies/Spawner.h"

#include "platform/render/MeshRenderer.h"

namespace kes {

void Spawner::start() {
    if (auto* renderer = getComponent<MeshRenderer>()) renderer->setEnabled(false);
}

}  // namespace kes
