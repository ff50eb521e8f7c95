#pragma once
// The flight test range: the player's jet (built as the gameplay scene builds it) behind
// the chase camera with the on-screen controls, a few
// drifting target drones and ground targets that come back after they are destroyed. No
// level runs: losing the jet starts the range again.
namespace kes {

class Engine;

struct RangeOptions {
    // The jet of content/jets.json to fly; -1 flies the selected jet ("currentPlayer").
    int jet = -1;
    int drones = 4;
    int groundTargets = 3;
    // Enemy aircraft that hunt the jet (none on the plain range).
    int enemyAircraft = 0;
    bool enemiesFire = true;
    // The interface: stick, buttons, heads-up labels.
    bool interface = true;
};

void buildRange(Engine& engine, const RangeOptions& options);
// The "range" scene.
void buildRangeScene(Engine& engine);

}  // namespace kes
