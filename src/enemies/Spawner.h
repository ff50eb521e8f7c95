#pragma once
// A spawn-point marker: visible while a level is laid out, hidden when the scene starts.
// It spawns nothing itself.
#include "platform/engine/Engine.h"

namespace kes {

class Spawner : public Component {
public:
    void start() override;
};

}  // namespace kes
