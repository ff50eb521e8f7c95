/*
 * Looks its renderer up once at start, then derives the offset from absolute game time, so no
 * rounding error builds up between frames.
 */
#include "effects/texturesoffset.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace kes {

void texturesoffset::start() {
    rend = getComponent<MeshRenderer>();
}

void texturesoffset::update() {
    if (auto* r = rend.get())
        r->material().setMainTextureOffset({Time::time() * scrollSpeed, 0.0f});
}

}  // namespace kes
