#pragma once
// The three environment scenes the gameplay scene adds on top of itself: "sea" (water and
// rocky islets), "green" (rolling hills, woods and farms) and "desert" (dunes, mesas and
// an oasis), each with its ground, light, fog and scenery.
namespace kes {

class Engine;

void buildSeaScene(Engine& engine);
void buildGreenScene(Engine& engine);
void buildDesertScene(Engine& engine);
void registerEnvironmentScenes(Engine& engine);

}  // namespace kes
