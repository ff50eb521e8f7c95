#pragma once
// Hides a picture and its parent `timew8` seconds of game time after its first frame;
// every later frame schedules the same hide again.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class textscript : public Component {
public:
    Ref<GameObject> txtimage;
    float timew8 = 0.0f;
    Ref<GameObject> parent;

    void update() override;
    void hideThem();
};

}  // namespace kes
