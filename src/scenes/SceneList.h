#pragma once
// Every named scene of the game, registered with its builder.
namespace kes {

class Engine;

// The scene the game starts in when --scene is not given.
inline constexpr const char* kFirstScene = "boot";

void registerAllScenes(Engine& engine);

}  // namespace kes
