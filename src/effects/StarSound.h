#pragma once
// The three star cues of a result panel: each shows its cue object (whose audio source
// plays when shown) a fixed time after it starts, so placed together they sound at 2, 2.5
// and 3 s, half a second apart.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class StarCue : public Component {
public:
    Ref<GameObject> StarSound_1;

    void start() override;
    Sequence showCue();

protected:
    virtual double delay() const = 0;
};

class StarSound : public StarCue {
protected:
    double delay() const override { return 2.0; }
};

class StarSoundd : public StarCue {
protected:
    double delay() const override { return 2.5; }
};

class StarSounddd : public StarCue {
protected:
    double delay() const override { return 3.0; }
};

}  // namespace kes
