#pragma once
// The gameplay scene's interface: heads-up display, touch-control layer, objective,
// tutorial hints, pause, complete, failed, reward-jet and loading panels, wired to the
// level and outcome controllers.
namespace kes {

class Engine;
class GameManager;
class LevelManager;
struct GameContent;

void buildGamePlayInterface(Engine& engine, LevelManager& level, GameManager& game,
                            const GameContent& content);

}  // namespace kes
