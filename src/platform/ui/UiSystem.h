#pragma once
// The interface system: turns the device's mouse and touches into pointer events each
// frame (after device input). As the engine's overlay pass it paints the canvases over the
// frame when the render system asks, through whatever screen painter that one has.
#include <map>
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/render/ScreenPainter.h"
#include "platform/ui/PointerEvents.h"

namespace kes {

class UiPainter;

// Presses, drags and hovers of each pointer; shared by device input and UiEvents.
class PointerDispatcher {
public:
    void press(int pointerId, glm::vec2 screen);
    void move(int pointerId, glm::vec2 screen);
    void release(int pointerId, glm::vec2 screen);
    // A cancelled touch: up and end of drag, but no click.
    void cancel(int pointerId, glm::vec2 screen);
    void scroll(glm::vec2 screen, float amount);
    // Hover for the mouse (enter / exit).
    void hover(glm::vec2 screen);
    bool isDown(int pointerId) const { return pointers_.count(pointerId) > 0; }
    bool isOverUi(int pointerId) const;
    float dragThreshold = 6.0f;  // pixels

private:
    struct State {
        PointerEvent event;
        Ref<GameObject> downTarget, clickTarget, dragTarget;
        bool dragging = false;
        bool overUi = false;
    };
    std::map<int, State> pointers_;
    Ref<GameObject> hovered_;
    glm::vec2 hoverPos_{-1e9f};
    bool lastOverUi_ = false;
};

class UiSystem : public System, public OverlayPass {
public:
    UiSystem();
    ~UiSystem() override;
    // The UI system of the current engine, or nullptr.
    static UiSystem* current();
    PointerDispatcher& dispatcher() { return dispatcher_; }

    void beginFrame(double realDt) override;
    // Paints every canvas over the window. The render system calls it after the cameras,
    // whichever of the two systems was added first.
    void paintOverlay(ScreenPainter& screen) override;

private:
    PointerDispatcher dispatcher_;
    std::unique_ptr<UiPainter> painter_;
    glm::vec2 lastMouse_{-1e9f};
    bool mouseWasDown_ = false;
};

// The dispatcher UiEvents uses: the current UI system's, or a shared one when none runs.
PointerDispatcher& activeDispatcher();

}  // namespace kes
