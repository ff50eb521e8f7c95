#pragma once
// Stand-in for the loading scene "Loading" until the real one exists: a 5 s bar, then the
// gameplay scene.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Engine;
class Image;

class PlaceholderLoading : public Component {
public:
    Ref<Image> bar;
    float duration = 5.0f;

    void start() override;
    void update() override;

private:
    float elapsed_ = 0.0f;
    bool loading_ = false;
};

void buildPlaceholderLoadingScene(Engine& engine);
// Registers the stand-in, leaving alone any real scene already registered by name.
void registerPlaceholderScenes(Engine& engine);

}  // namespace kes
