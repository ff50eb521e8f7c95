#pragma once
// The level countdown: one second off every second of game time; below zero, while the
// level still runs, it closes the latch and fails the level.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Text;

class Timers : public Component {
public:
    Ref<Text> Timess;
    int timess = 120;

    static Timers* instance;

    Timers();
    ~Timers() override;
    void start() override;
    void update() override;

private:
    void tick() { timess -= 1; }
};

}  // namespace kes
