#pragma once
// The player's jet, built one way for every scene that flies it (the gameplay scene's
// hangar jets and tutorial jet, the flight range) from its entry in content/jets.json:
// flying body, flight model, damage, weapons, cockpit view and flight controller.
#include <string>

#include "platform/engine/Engine.h"

namespace kes {

struct JetContent;

// How far the player's views reach: the far plane of the cockpit and chase cameras.
inline constexpr float kPlayerViewDistance = 6000.0f;

// One jet, hidden: the scene places it and shows it when it is flown. The gun is launcher
// 0 and the missile rack launcher 1 (selected, so "Fire1" fires missiles and "Fire4" the
// gun); both spend what the jet carries, then the stored "Bullets" / "Missiles" reserve.
GameObject* buildPlayerJet(Engine& engine, const JetContent& jet, const std::string& name);

// What the guns and racks of these scenes fire.
Prefab gunRoundPrefab(float damage);
Prefab missilePrefab(float damage);

}  // namespace kes
