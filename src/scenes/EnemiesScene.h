#pragma once
namespace kes {
class Engine;
// A look at the enemies on their own: helicopters closing in on a parked jet, a base guard
// in the distance, target markers on the heads-up display, drifting clouds and blasts.
void buildEnemiesScene(Engine& engine);
}  // namespace kes
