#pragma once
// Scene-wiring helpers: load a scene by name, and clear a video surface.
#include <string>

#include "platform/engine/Component.h"

namespace kes {

class OpenSceneManager : public Component {
public:
    // Loads the named scene at once (an unknown name is the engine's error).
    void OpenScene(const std::string& name);
};

// On an object with a video player that draws into a texture: the texture is released
// whenever the object is shown or hidden, so no stale picture of the last run shows.
class MANAGEfRAME : public Component {
public:
    void onEnable() override;
    void onDisable() override;

private:
    void clearSurface();
};

}  // namespace kes
