#pragma once
// The artificial horizon of the heads-up display: a line laid over the true horizon and
// short rungs every ten degrees above and below it, so the player sees which way is level
// even with only sky or sea in view.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Camera;

namespace horizon {
// The screen point and slope (degrees, counter-clockwise) of the line `pitch` degrees above
// the horizon straight ahead of the camera; visible is false when it lies behind it.
struct Rung {
    glm::vec2 screen{0.0f};
    float angle = 0.0f;
    bool visible = false;
};
Rung placeRung(const Camera& camera, float pitch);
}  // namespace horizon

class HorizonCue : public Component {
public:
    struct Line {
        Ref<GameObject> line;
        float pitch = 0.0f;  // degrees above the horizon
    };
    std::vector<Line> lines;

    void lateUpdate() override;
};

}  // namespace kes
