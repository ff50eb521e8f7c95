#pragma once
// Scrolls its renderer's main texture sideways with game time (belts, water, tracks).
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class MeshRenderer;

class texturesoffset : public Component {
public:
    float scrollSpeed = 0.5f;
    Ref<MeshRenderer> rend;

    void start() override;
    void update() override;
};

}  // namespace kes
