#pragma once
// Pointer events of the interface. A component receives an event kind by also deriving
// from that kind's handler; the event goes to the first handler of that kind on the hit
// object or up its parents. Mouse is pointer -1, each touch its own id.
#include <glm/glm.hpp>

namespace kes {

class GameObject;

struct PointerEvent {
    int pointerId = -1;
    glm::vec2 position{0.0f};       // screen pixels, bottom-left origin
    glm::vec2 delta{0.0f};          // movement since the last event of this pointer
    glm::vec2 pressPosition{0.0f};  // where it went down
    GameObject* pressed = nullptr;  // the object that took the press
    bool dragging = false;
    int clickCount = 0;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEvent& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEvent& e) = 0;
};
// Down and up on the same element, with no drag in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEvent& e) = 0;
};
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(const PointerEvent& e) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(const PointerEvent& e) = 0;
};
// Drags: begin once the pointer moved past the drag threshold, then one drag per movement,
// end on release. The handler that began a drag gets all of it.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onBeginDrag(const PointerEvent& e) = 0;
    virtual void onDrag(const PointerEvent& e) = 0;
    virtual void onEndDrag(const PointerEvent& e) = 0;
};
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void onScroll(const PointerEvent& e, float amount) = 0;
};

}  // namespace kes
