#pragma once
// One level record of the gameplay scene; myLevels[n - 1] is level n.
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace kes {

struct Sprite;

struct SpawnPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct Level_Data {
    // Everything that belongs to the level; hidden until it is released.
    Ref<GameObject> LevelObject;
    // Where the jet starts once the tutorial has been done.
    SpawnPose SpawnPoint;
    std::string Objectives;
    std::string secondaryObjectives;
    int envNum = 0;  // 0 sea, 1 green, 2 desert; also the index into skies
    // Empty: the default instruction picture is stored here at the opening.
    std::shared_ptr<Sprite> instructionSprite;
    // Kill target, second wave included.
    int totalEnimies = 0;
    bool haveSecondaryEnemies = false;
    int secondaryEnemies = 0;
    Ref<GameObject> secondaryEnemiesObject;
};

}  // namespace kes
