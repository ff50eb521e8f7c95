#pragma once
// The on-screen controls of the touch-input kit. Each sits on an interface element (an
// object with a RectTransform and a graphic that takes pointer hits) and feeds named axes
// or a named button of TouchInput while a finger or the mouse holds it.
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace kes {

// A thumb stick: the offset of the finger from the element's centre, divided by
// movementRange and limited to a length of 1, is written to two axes.
class TouchStick : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public DragHandler {
public:
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    // Screen pixels for full deflection; 0 = half the element's smaller side.
    float movementRange = 0.0f;
    // The knob, moved with the finger (optional).
    Ref<RectTransform> handle;

    glm::vec2 value() const { return value_; }
    bool held() const { return pointer_ != kNone; }

    // The stick's own logic, also driven directly by tests: screen pixels.
    void press(int pointerId, glm::vec2 screen);
    void moveTo(int pointerId, glm::vec2 screen);
    void release(int pointerId);

    void onPointerDown(const PointerEvent& e) override { press(e.pointerId, e.position); }
    void onPointerUp(const PointerEvent& e) override { release(e.pointerId); }
    void onBeginDrag(const PointerEvent& e) override { moveTo(e.pointerId, e.position); }
    void onDrag(const PointerEvent& e) override { moveTo(e.pointerId, e.position); }
    void onEndDrag(const PointerEvent& e) override { release(e.pointerId); }
    void onDisable() override;

private:
    static constexpr int kNone = -1000;
    void write(glm::vec2 v);
    int pointer_ = kNone;
    glm::vec2 centre_{0.0f};
    glm::vec2 value_{0.0f};
};

// A button held while any finger (or the mouse) is down on it.
class TouchButton : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    TouchButton() = default;
    explicit TouchButton(std::string name) : buttonName(std::move(name)) {}
    std::string buttonName = "Fire1";

    bool held() const { return pointers_ > 0; }
    void press();
    void release();

    void onPointerDown(const PointerEvent&) override { press(); }
    void onPointerUp(const PointerEvent&) override { release(); }
    // Hidden or disabled while held (a cool-down does this): let go.
    void onDisable() override;

private:
    int pointers_ = 0;
};

}  // namespace kes
