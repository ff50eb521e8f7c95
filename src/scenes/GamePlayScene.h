#pragma once
// The gameplay scene "DevadiGamePlay": every level of content/levels.json at once, the
// twelve jets, the tutorial jet and checkpoint, the skies and the interface, driven by
// LevelManager and GameManager. Also registers the environment scenes it adds on top.
namespace kes {

class Engine;
struct GameContent;

inline constexpr const char* kGamePlaySceneName = "DevadiGamePlay";

// Builds the scene from the shipped content; a bad content file is logged and the scene
// stays empty (the program checks the content before any scene starts).
void buildGamePlayScene(Engine& engine);
void buildGamePlayScene(Engine& engine, const GameContent& content);

// "DevadiGamePlay", "sea", "green" and "desert".
void registerGamePlayScenes(Engine& engine);

}  // namespace kes
