#pragma once
// The menu scene "DidivarovuDoda": main panel, hangar, modes, level list, settings, shop.
namespace kes {

class Engine;

void buildMenuScene(Engine& engine);

}  // namespace kes
