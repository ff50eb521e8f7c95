#include "scenes/BootScene.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace kes {

namespace {

// Until the splash and menu scenes exist the boot scene only announces itself.
class BootAnnouncer : public Component {
public:
    void start() override { Log::info("Kestrovane ", KESTROVANE_VERSION, " started"); }
};

}  // namespace

void buildBootScene(Engine& engine) {
    engine.createObject("Boot")->addComponent<BootAnnouncer>();
}

}  // namespace kes
