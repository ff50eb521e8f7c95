#pragma once
// An off-screen waypoint: a picture kept inside the screen that points at a target, and
// the distance from the player to the marker's own object.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Image;
class Text;

class MissionWayPoint : public Component {
public:
    Ref<Image> img;
    Ref<GameObject> target;
    Ref<Text> Distance;
    Ref<GameObject> Player;

    void update() override;
    // The picture shows only while the marker runs and its target is out.
    void onEnable() override;
    void onDisable() override;

    // Where the picture goes for a target at `screenPoint` (pixels): a target behind the
    // marker is pushed to the nearer side edge; the point is then kept `size` / 2 from
    // every edge of the screen.
    static glm::vec2 placement(glm::vec2 screenPoint, bool behind, glm::vec2 size,
                               glm::ivec2 screen);
    // "123m": the distance truncated to whole units.
    static std::string distanceText(float distance);
};

}  // namespace kes
