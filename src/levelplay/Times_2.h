#pragma once
// A countdown that only displays: "mm:ss", switched off as it reaches 00:01.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Text;

class Times_2 : public Component {
public:
    static Times_2* Instance;
    float totalTime = 10.0f;
    Ref<Text> timer;

    Times_2();
    ~Times_2() override;
    void update() override;
};

}  // namespace kes
