#pragma once
// The scripts' autopilot: flies the player's jet toward the nearest living enemy or
// ground target and fires when it is lined up, through the touch-input kit's axes and
// buttons, exactly as a player's stick and fire buttons would. Commands are worked out
// at the end of each frame and count for the next, like a finger on the screen.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"

namespace kes {

class FlightSystem;

struct AutopilotCommand {
    float stickX = 0.0f;   // "Mouse X": roll right (with a little yaw) when positive
    float stickY = 0.0f;   // "Mouse Y": nose down when positive
    bool gun = false;      // "Fire4"
    bool missile = false;  // "Fire1"
};

// What the autopilot decides for a jet at `position` with `rotation`, flying at a
// target at `target` (nullptr: none), with the flight model's roll and pitch rates.
// `climbing` is kept between calls: set when the jet gets too low, cleared once it has
// climbed high enough to dive again.
AutopilotCommand steerToward(const glm::vec3& position, const glm::quat& rotation,
                             const glm::vec3* target, glm::vec2 rates, float groundHeight,
                             bool& climbing);

class Autopilot : public System {
public:
    explicit Autopilot(Engine& engine) : engine_(engine) {}
    void setOn(bool on);
    bool on() const { return on_; }
    // Height below which the autopilot climbs away from the ground.
    float groundHeight = 0.0f;

    void endOfFrame() override;

private:
    void release();
    Sequence manoeuvre();

    // The target as the last frame saw it, for the manoeuvre.
    struct Foe {
        bool turnsWithUs = false;  // a fighter, or a ground target it circles
        float distance = 0.0f;
        float offNose = 0.0f;   // radians
        float tooClose = 0.0f;  // nearer than this and off the nose, it runs out
    };

    Engine& engine_;
    bool on_ = false;
    bool climbing_ = false;
    Foe foe_;
    bool runningOut_ = false;  // from a fighter, before turning to meet it
    Ref<GameObject> current_;  // the target it is after
};

}  // namespace kes
