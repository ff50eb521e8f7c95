#pragma once
// The gameplay scene's presentation: the desert and green levels' post-processing on the
// chase camera, the wingman's radio calls, the typed objective and result messages, the
// result panel's star cues and the reward offer's bars waking one by one.
namespace kes {

class Engine;
class GameObject;
class GameManager;
class LevelManager;
struct GameContent;

void addGamePlayEffects(Engine& engine, GameObject& camera, LevelManager& lm, GameManager& gm,
                        const GameContent& content);

}  // namespace kes
