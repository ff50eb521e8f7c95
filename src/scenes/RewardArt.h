#pragma once
// Pictures and small movers of the reward panels: tinted icons, a jet silhouette, the
// spinning strip of a lottery reel and the decorative rings that turn with the wheel.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/render/Color.h"
#include "platform/ui/Icons.h"

namespace kes {

class Image;

namespace rewardart {

// An icon of its own texture, its pixels multiplied by `tint` (white keeps a coloured icon).
std::shared_ptr<Sprite> tinted(Icon icon, Color tint);
// A delta-wing jet seen from above, nose up, 128 x 128.
std::shared_ptr<Sprite> jet(Color body, Color trim);
// A coin stack: three coins, 128 x 128.
std::shared_ptr<Sprite> coinStack();
// A soft round glow, 128 x 128.
std::shared_ptr<Sprite> glow(Color c);

}  // namespace rewardart

// The moving strip of a lottery reel while it spins: its two child pictures slide down and
// wrap, each wrap showing another symbol. The reel's window clips them.
class ReelScroll : public Component {
public:
    std::vector<std::shared_ptr<Sprite>> symbols;
    float speed = 1400.0f;  // canvas units per second
    float pitch = 150.0f;   // distance between the two pictures
    void update() override;

private:
    float offset_ = 0.0f;
    int next_ = 0;
};

// Turns its element at a steady rate while enabled (the rings around the wheel).
class RingTurn : public Component {
public:
    float degreesPerSecond = 90.0f;
    void update() override;
};

}  // namespace kes
