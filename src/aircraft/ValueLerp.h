#pragma once
// The gun-fire camera focus: eases one value toward 1.5 while the gun fires and toward 0.5
// otherwise, and writes it into the camera rig's follow-speed multiplier every frame.
#include "platform/engine/Component.h"

namespace kes {

class ValueLerp : public Component {
public:
    // The scene's component; cleared when it is destroyed.
    static ValueLerp* instance;

    float lerpDuration = 1.5f;
    float lerpedValue = 0.0f;
    float currentTime = 0.0f;
    // The easings begun by startFocus and EndFocus (0: none).
    SequenceId start = 0;
    SequenceId stop = 0;

    ValueLerp();
    ~ValueLerp() override;

    void startFocus();
    void EndFocus();
    Sequence LerpValue(float from, float to);

    void update() override;

private:
    float currentMultiplier() const;
};

}  // namespace kes
