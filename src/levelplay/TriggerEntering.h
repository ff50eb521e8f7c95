#pragma once
// A trigger object that removes itself `lifetime` seconds (scaled) after it starts, and
// logs the tag of the first matching object to fly in.
#include <string>

#include "platform/engine/Component.h"

namespace kes {

class TriggerEntering : public Component {
public:
    std::string Tag;
    float lifetime = 2.0f;

    static TriggerEntering* instance;

    TriggerEntering();
    ~TriggerEntering() override;
    void start() override;
    void onTriggerEnter(Collider& other) override;
};

}  // namespace kes
