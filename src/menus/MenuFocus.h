#pragma once
// Keyboard and gamepad use of the menus: arrows, the d-pad or the left stick move a
// visible focus between the live buttons of the shown panel (a button is live when it is
// shown, interactable and not covered); Enter or A presses it; left and right move a
// focused slider; Escape or B presses the shown panel's own back button.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Image;
class Selectable;

class MenuFocus : public Component {
public:
    // A panel and the button its back key presses; the first shown panel of the list wins,
    // so modals go first.
    struct BackRoute {
        Ref<GameObject> panel;
        Ref<GameObject> back;
    };
    std::vector<BackRoute> backRoutes;
    // The frame drawn around the focused element (four bars under one element).
    Ref<GameObject> frame;
    float sliderStep = 0.1f;

    void update() override;

    // The live elements the focus can move between, in creation order.
    std::vector<Selectable*> liveElements() const;
    Selectable* focused() const { return focused_.get(); }
    void focus(Selectable* s);
    // Moves the focus toward a direction of the screen (x right, y up).
    void move(glm::vec2 direction);
    void pressFocused();
    // The back key: true when a back button was pressed.
    bool back();

private:
    void placeFrame();
    Ref<Selectable> focused_;
    bool stickHeld_ = false;
};

// The nearest element from `from` in `direction` (screen points), or -1.
int nearestInDirection(glm::vec2 from, glm::vec2 direction, const std::vector<glm::vec2>& points);

}  // namespace kes
