#pragma once
// The intro video's three captions, each shown for its stretch of the film (game time,
// so a paused game holds them).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class VidTextManager : public Component {
public:
    std::vector<Ref<GameObject>> texts;

    void start() override;
    void enableTone();
    void disableTextone();
    void enableTtwo();
    void disableTexttwo();
    void enableThree();
    void disableTexthree();

private:
    void show(std::size_t i, bool on);
};

}  // namespace kes
