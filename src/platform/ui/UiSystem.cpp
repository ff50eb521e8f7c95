/*
 * Translates device input into pointer events for interface elements, and paints the interface.
 * Each frame beginFrame feeds mouse and touches to a PointerDispatcher, which keeps one State per
 * held pointer id from press to release or cancel and remembers the targets found at the press.
 * Handlers are free to destroy objects or feed in more input, so the dispatcher copies its event
 * before each call and looks the pointer up again after calls that could have removed it. UiEvents
 * drives the same dispatcher through activeDispatcher().
 */
#include "platform/ui/UiSystem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/DeviceInput.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiPainter.h"

namespace kes {

namespace {

// First object from `start` up its parents with an enabled component of handler type H.
template <class H>
GameObject* findHandler(GameObject* start) {
    // A disabled or inactive handler does not stop the climb, so the event goes to the next parent
    // that can take it.
    for (GameObject* o = start; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        for (auto& c : o->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
    }
    return nullptr;
}

// Calls fn on every enabled H on the object. Handlers may destroy or hide things, so the
// list is taken first and each one checked again before its call.
template <class H, class F>
void sendTo(GameObject* object, F fn) {
    if (!object || object->destroyed()) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : object->components())
        if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        // The reference gives null once the component is gone, and an earlier handler in this loop
        // may also have disabled it.
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        fn(*dynamic_cast<H*>(c));
    }
}

GameObject* hitObject(glm::vec2 screen) {
    Graphic* g = UiEvents::raycast(screen);
    return g ? &g->gameObject() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- dispatcher

void PointerDispatcher::press(int id, glm::vec2 screen) {
    // A second press without a release first finishes the old one, so its handlers still get their
    // up event.
    if (pointers_.count(id)) release(id, screen);
    State st;
    GameObject* hit = hitObject(screen);
    st.overUi = hit != nullptr;
    // The three searches are independent and may end at different objects: a press on a button
    // inside a draggable parent can click the button or drag the parent, depending on how far it
    // moves.
    st.downTarget = findHandler<PointerDownHandler>(hit);
    st.clickTarget = findHandler<PointerClickHandler>(hit);
    st.dragTarget = findHandler<DragHandler>(hit);
    st.event.pointerId = id;
    st.event.position = st.event.pressPosition = screen;
    st.event.pressed = st.downTarget ? st.downTarget.get() : st.clickTarget.get();
    auto& s = pointers_[id] = st;
    // Copied because a handler may release this pointer, which erases the entry that `s` refers
    // to.
    const PointerEvent e = s.event;
    sendTo<PointerDownHandler>(s.downTarget.get(),
                               [&](PointerDownHandler& h) { h.onPointerDown(e); });
}

void PointerDispatcher::move(int id, glm::vec2 screen) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    State& s = it->second;
    s.event.delta = screen - s.event.position;
    s.event.position = screen;
    if (s.event.delta == glm::vec2(0.0f) && !s.dragging) return;
    // Distance is measured from the press and not from the last position, so many small moves add
    // up to a drag. With a threshold of 10, a press at (0, 0) followed by a move to (6, 8) is
    // exactly 10 away and starts one.
    if (!s.dragging && s.dragTarget &&
        glm::length(screen - s.event.pressPosition) >= dragThreshold) {
        s.dragging = s.event.dragging = true;
        const PointerEvent e = s.event;
        sendTo<DragHandler>(s.dragTarget.get(), [&](DragHandler& h) { h.onBeginDrag(e); });
    }
    // onBeginDrag may have ended the pointer, so `s` can no longer be used. If it is still held,
    // the move that started the drag also sends its first onDrag.
    auto again = pointers_.find(id);
    if (again == pointers_.end()) return;
    if (again->second.dragging && again->second.event.delta != glm::vec2(0.0f)) {
        const PointerEvent e = again->second.event;
        sendTo<DragHandler>(again->second.dragTarget.get(), [&](DragHandler& h) { h.onDrag(e); });
    }
}

void PointerDispatcher::release(int id, glm::vec2 screen) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    // Runs the final position through move first, so a jump straight to the release point can
    // still start a drag instead of counting as a click.
    move(id, screen);
    it = pointers_.find(id);
    if (it == pointers_.end()) return;
    State s = it->second;
    // Erased before any handler runs: a handler that releases the same id again finds nothing, and
    // one that presses it starts with fresh state.
    pointers_.erase(it);
    s.event.position = screen;
    const PointerEvent e = s.event;
    sendTo<PointerUpHandler>(s.downTarget.get(), [&](PointerUpHandler& h) { h.onPointerUp(e); });
    // A drag rules out a click, even when it ends over the element where it began. The hit test
    // runs after onPointerUp, so changes made by that handler count.
    if (!s.dragging && s.clickTarget) {
        // A click needs the release over the element that took the press.
        if (findHandler<PointerClickHandler>(hitObject(screen)) == s.clickTarget.get()) {
            PointerEvent ce = e;
            ce.clickCount = 1;
            sendTo<PointerClickHandler>(s.clickTarget.get(),
                                        [&](PointerClickHandler& h) { h.onPointerClick(ce); });
        }
    }
    if (s.dragging)
        sendTo<DragHandler>(s.dragTarget.get(), [&](DragHandler& h) { h.onEndDrag(e); });
}

// Like release but without the final move and without a click. The up and end-drag events are
// still sent so that handlers can leave their pressed or dragging state.
void PointerDispatcher::cancel(int id, glm::vec2 screen) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    State s = it->second;
    pointers_.erase(it);
    s.event.position = screen;
    const PointerEvent e = s.event;
    sendTo<PointerUpHandler>(s.downTarget.get(), [&](PointerUpHandler& h) { h.onPointerUp(e); });
    if (s.dragging)
        sendTo<DragHandler>(s.dragTarget.get(), [&](DragHandler& h) { h.onEndDrag(e); });
}

void PointerDispatcher::scroll(glm::vec2 screen, float amount) {
    if (amount == 0.0f) return;
    PointerEvent e;
    e.position = screen;
    // Scrolling needs no held pointer; the target is looked up afresh each time.
    GameObject* target = findHandler<ScrollHandler>(hitObject(screen));
    sendTo<ScrollHandler>(target, [&](ScrollHandler& h) { h.onScroll(e, amount); });
}

void PointerDispatcher::hover(glm::vec2 screen) {
    GameObject* hit = hitObject(screen);
    // Updated even when the hovered object stays the same, since a graphic without an enter
    // handler still counts as being over the interface.
    lastOverUi_ = hit != nullptr;
    GameObject* target = findHandler<PointerEnterHandler>(hit);
    PointerEvent e;
    e.position = screen;
    GameObject* old = hovered_.get();
    if (target == old) return;
    // Stored before the handlers run, so a nested hover call compares against the new target. The
    // exit goes out before the enter.
    hovered_ = target;
    sendTo<PointerExitHandler>(old, [&](PointerExitHandler& h) { h.onPointerExit(e); });
    sendTo<PointerEnterHandler>(target, [&](PointerEnterHandler& h) { h.onPointerEnter(e); });
}

bool PointerDispatcher::isOverUi(int id) const {
    auto it = pointers_.find(id);
    // The answer is fixed at the press: a drag that began on the interface counts as over it even
    // after leaving it. With no press held, only the mouse (-1) has a hover result to fall back
    // on.
    if (it != pointers_.end()) return it->second.overUi;
    return id == -1 && lastOverUi_;
}

PointerDispatcher& activeDispatcher() {
    if (auto* ui = UiSystem::current()) return ui->dispatcher();
    // Static so that a press and its later release reach the same pointer state when no UiSystem
    // is running.
    static PointerDispatcher fallback;
    return fallback;
}

// ---------------------------------------------------------------- system

UiSystem::UiSystem() : painter_(std::make_unique<UiPainter>()) {}
UiSystem::~UiSystem() = default;

UiSystem* UiSystem::current() {
    if (!Engine::hasCurrent()) return nullptr;
    return Engine::current().system<UiSystem>();
}

void UiSystem::beginFrame(double) {
    DeviceInput* in = DeviceInput::current();
    if (!in) return;
    const glm::vec2 mouse = in->mousePosition();
    if (in->mousePresent()) {
        // Hover, press, move and release run in this order, so a button that goes down and up
        // within one frame still makes a whole click.
        if (mouse != lastMouse_) dispatcher_.hover(mouse);
        if (in->mouseButtonDown(MouseButton::Left)) dispatcher_.press(-1, mouse);
        if (in->mouseButton(MouseButton::Left) || in->mouseButtonUp(MouseButton::Left))
            dispatcher_.move(-1, mouse);
        if (in->mouseButtonUp(MouseButton::Left)) dispatcher_.release(-1, mouse);
        if (in->mouseWheel() != 0.0f) dispatcher_.scroll(mouse, in->mouseWheel());
        lastMouse_ = mouse;
    }
    // A copy: handlers may feed new input while we walk.
    const std::vector<Touch> touches = in->touches();
    for (const Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began:
                dispatcher_.press(t.id, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A touch whose start was not seen is pressed here first, as move ignores ids that
                // are not down.
                if (!dispatcher_.isDown(t.id)) dispatcher_.press(t.id, t.position);
                dispatcher_.move(t.id, t.position);
                break;
            case TouchPhase::Ended:
                // A touch first seen at its end is pressed where it was before: position (120, 80)
                // with delta (20, 0) presses at (100, 80) and releases at (120, 80).
                if (!dispatcher_.isDown(t.id))
                    dispatcher_.press(t.id, t.position - t.deltaPosition);
                dispatcher_.release(t.id, t.position);
                break;
            case TouchPhase::Canceled:
                dispatcher_.cancel(t.id, t.position);
                break;
        }
    }
}

void UiSystem::paintOverlay(ScreenPainter& screen) {
    // The batches are rebuilt on each call; without clearing, the previous ones would be drawn
    // again underneath.
    painter_->clear();
    paintCanvases(*painter_);
    paintBatches(painter_->batches(), screen);
}

}  // namespace kes
