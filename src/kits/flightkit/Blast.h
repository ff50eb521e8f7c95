#pragma once
// Where the flight kit sets off a blast: a destroyed aircraft or ground target, a missile
// hit. The game installs its own blasts; without them the kit shows a short flash.
#include <functional>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace kes {

class Engine;

class Blast {
public:
    // size 1 is an aircraft; a gun round's spark is about 0.2.
    using Factory = std::function<void(Engine&, glm::vec3 position, float size)>;
    static void setFactory(Factory factory);
    static void spawn(Engine& engine, glm::vec3 position, float size);
    // How many blasts were set off (for tests and the range's counters).
    static int count();
};

// The kit's own flash: a bright ball that swells and is gone after `life` seconds.
class BlastFlash : public Component {
public:
    float size = 1.0f;
    float life = 0.6f;
    void start() override;
    void update() override;

private:
    float age_ = 0.0f;
};

}  // namespace kes
