#pragma once
namespace kes {
class Engine;
// "splashGameScene": the privacy notice on the first run, the intro fly-by with captions
// and a skip button, the loading screen, then the menu.
void buildSplashGameScene(Engine& engine);
// "Loading": the fill bar in front of gameplay.
void buildLoadingScene(Engine& engine);
}  // namespace kes
