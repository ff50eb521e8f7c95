#pragma once
// The 3D side of the gameplay scene: the level groups with their enemies and ground
// targets, and the tutorial checkpoint (the jets come from scenes/PlayerJet.h).
#include <vector>

#include "levelplay/LevelContent.h"
#include "platform/engine/Object.h"

namespace kes {

class Engine;
class GameObject;
struct Level_Data;

// One enemy unit or ground target of level `level` under `parent`, on the environment's
// ground; its guns grow stronger with the level.
GameObject* buildUnit(Engine& engine, GameObject* parent, const UnitPlacement& unit,
                      int environment, int level);
// Level n's record and its hidden object group (second wave inside it, hidden too).
Level_Data buildLevel(Engine& engine, const LevelRecordContent& level);
// The checkpoint ring the tutorial jet flies through, hidden.
GameObject* buildCheckpoint(Engine& engine);

}  // namespace kes
