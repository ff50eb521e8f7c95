/*
 * Eases the handle in two passes each frame, first for "Mouse Y" and then for "Mouse X", each
 * blending from the current local rotation.
 */
#include "aircraft/handleRotation.h"

#include "aircraft/PlayerController.h"
#include "kits/touchinput/TouchInput.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace kes {

namespace {
// Euler angles given in radians, composed Z, X, Y like every rotation of the engine.
glm::quat fromRadians(float x, float y, float z) {
    // quatFromEuler takes degrees, hence the conversion: 6 radians is about 344 degrees, the same
    // attitude as -16 degrees.
    return quatFromEuler(glm::degrees(glm::vec3(x, y, z)));
}
}  // namespace

void handleRotation::update() {
    const TouchInput& input = TouchInput::of(engine());
    Transform& t = transform();
    const float dt = Time::deltaTime();

    glm::quat q = t.localRotation();
    if (input.axis("Mouse Y") > 0.0f)
        t.setLocalRotation(nlerp(q, fromRadians(6.0f, 0.0f, q.z), 1.5f * dt));
    else if (input.axis("Mouse Y") < 0.0f)
        t.setLocalRotation(nlerp(q, fromRadians(-6.0f, 0.0f, q.z), 1.5f * dt));
    else
        t.setLocalRotation(nlerp(q, fromRadians(0.0f, 0.0f, q.z), dt));

    // Read again because the first pass has changed the rotation; blending from the old value
    // would discard that pass.
    q = t.localRotation();
    if (input.axis("Mouse X") > 0.0f)
        t.setLocalRotation(nlerp(q, fromRadians(q.x, 0.0f, 6.0f), 1.5f * dt));
    else if (input.axis("Mouse X") < 0.0f)
        t.setLocalRotation(nlerp(q, fromRadians(q.x, 0.0f, -6.0f), 1.5f * dt));
    else
        t.setLocalRotation(nlerp(q, fromRadians(q.x, 0.0f, 0.0f), dt));
}

}  // namespace kes
