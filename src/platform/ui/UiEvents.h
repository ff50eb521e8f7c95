#pragma once
// Pressing interface elements from scripts and tests through the same pointer path a
// player's mouse or finger takes, and asking what lies under a screen point.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kes {

class Button;
class GameObject;
class Graphic;

struct UiResult {
    bool ok = false;
    std::string reason;  // why it was refused, said of the element ("is not interactable")
    explicit operator bool() const { return ok; }
};

class UiEvents {
public:
    // Pointer down, up and click at the button's centre. Refused (and nothing sent) when
    // the button is hidden, disabled, not interactable or covered by another element.
    static UiResult click(Button& button);
    // The same for any element that takes clicks, found by object.
    static UiResult click(GameObject& object);
    // A full press and release at a screen point, whatever lies there.
    static UiResult clickAt(glm::vec2 screen);
    // Drags pointer `pointerId` from one point to another in `steps` moves.
    static void drag(glm::vec2 from, glm::vec2 to, int steps = 4, int pointerId = -1);
    // The topmost graphic that takes pointer hits at a screen point, or nullptr.
    static Graphic* raycast(glm::vec2 screen);
    // Every graphic that takes hits there, topmost first.
    static std::vector<Graphic*> raycastAll(glm::vec2 screen);
    // Whether pointer `pointerId` is over an interface element now (-1: the mouse).
    static bool isPointerOverUi(int pointerId = -1);
};

}  // namespace kes
