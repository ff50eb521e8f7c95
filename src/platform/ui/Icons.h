#pragma once
// Interface pictures painted by the program: the icons the game needs and a few shapes
// for panels and buttons. Each is made once and shared; all of them sit in one texture.
#include <memory>

#include "platform/ui/Sprite.h"

namespace kes {

enum class Icon {
    Coin,
    Diamond,
    Lock,
    Star,
    Arrow,
    Gear,
    Play,
    Back,
    Pause,
    Home,
    Replay,
    Close,
    Check,
    Plus,
    Crosshair,
    Camera,
    Count
};

const char* iconName(Icon icon);
// A white-on-clear or coloured icon, 128 x 128 pixels.
std::shared_ptr<Sprite> iconSprite(Icon icon);
// A white rounded rectangle with nine-slice borders (panels, buttons, bars).
std::shared_ptr<Sprite> roundedRectSprite();
// A white disc (knobs, radial fills).
std::shared_ptr<Sprite> circleSprite();
// A white ring (radar, stick base).
std::shared_ptr<Sprite> ringSprite();
// A solid white patch: what an image with no sprite draws with.
std::shared_ptr<Sprite> whiteSprite();

}  // namespace kes
