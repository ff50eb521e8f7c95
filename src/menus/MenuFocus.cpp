/*
 * Drives the menus without a pointer. Each update turns key, d-pad and stick input into one
 * direction, which adjusts a focused slider or moves the focus, then handles press and back, drops
 * a focus that is no longer live and redraws the frame. Whether an element counts as live is asked
 * afresh through a raycast, so no list has to be kept in step with panels opening and closing.
 */
#include "menus/MenuFocus.h"

#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/input/DeviceInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiEvents.h"

namespace kes {

namespace {

// Walks up the parents starting at the object itself, so an object counts as within itself.
bool isWithin(const GameObject* o, const GameObject* root) {
    for (const Transform* t = &o->transform(); t; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

// Shown, interactable, and what the pointer would hit at its centre.
bool isLive(Selectable& s) {
    if (!s.isInteractable()) return false;
    auto* rt = s.gameObject().getComponent<RectTransform>();
    if (!rt) return false;
    // The topmost hit is often a child such as a label, so a hit on any descendant counts as a hit
    // on the element.
    Graphic* top = UiEvents::raycast(rt->screenCenter());
    return top && isWithin(&top->gameObject(), &s.gameObject());
}

glm::vec2 centreOf(const Selectable& s) {
    auto* rt = s.gameObject().getComponent<RectTransform>();
    return rt ? rt->screenCenter() : glm::vec2(0.0f);
}

}  // namespace

// Scores each point by its distance ahead plus 2.5 times its distance to the side, and keeps the
// lowest. Going right from the origin, (100, 0) scores 100 while the nearer (60, 40) scores 60 +
// 100 = 160 and loses. On a tie the earlier point stays.
int nearestInDirection(glm::vec2 from, glm::vec2 direction, const std::vector<glm::vec2>& points) {
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    // The direction must not be zero, since a zero vector has no unit length form; update calls
    // move only with a nonzero one.
    const glm::vec2 d = glm::normalize(direction);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec2 v = points[i] - from;
        const float along = glm::dot(v, d);
        // Drops points behind or level with the start, which also excludes the focused element
        // itself.
        if (along <= 1.0f) continue;
        const float across = std::abs(v.x * d.y - v.y * d.x);
        // Straight ahead wins over nearer but far to the side.
        const float score = along + 2.5f * across;
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::vector<Selectable*> MenuFocus::liveElements() const {
    std::vector<Selectable*> out;
    for (auto* b : engine().findObjectsOfType<Button>())
        if (isLive(*b)) out.push_back(b);
    for (auto* s : engine().findObjectsOfType<Slider>())
        if (isLive(*s)) out.push_back(s);
    return out;
}

void MenuFocus::focus(Selectable* s) {
    focused_ = s;
    placeFrame();
}

// Without a live focus the first step only lands on the first live element, whatever the
// direction. After that, points and live share indices, so the result of the search picks the
// element directly. If nothing lies that way, the focus stays.
void MenuFocus::move(glm::vec2 direction) {
    auto live = liveElements();
    if (live.empty()) return;
    Selectable* current = focused_.get();
    const bool currentLive = current && std::find(live.begin(), live.end(), current) != live.end();
    if (!currentLive) {
        focus(live.front());
        return;
    }
    std::vector<glm::vec2> points;
    for (auto* s : live) points.push_back(centreOf(*s));
    const int next = nearestInDirection(centreOf(*current), direction, points);
    if (next >= 0) focus(live[static_cast<std::size_t>(next)]);
}

void MenuFocus::pressFocused() {
    auto* s = focused_.get();
    if (!s) return;
    // Liveness is tested again because the button may have been covered or disabled since it was
    // focused. A focused slider ignores the press.
    if (auto* b = dynamic_cast<Button*>(s); b && isLive(*b)) UiEvents::click(*b);
}

bool MenuFocus::back() {
    // The first shown panel whose back button is not covered by another panel.
    for (auto& r : backRoutes) {
        auto* panel = r.panel.get();
        if (!panel || !panel->activeInHierarchy()) continue;
        auto* b = r.back.get() ? r.back->getComponent<Button>() : nullptr;
        // A covered back button falls through to the next route, so a panel beneath a modal is not
        // closed by mistake.
        if (b && isLive(*b)) return UiEvents::click(*b).ok;
    }
    return false;
}

void MenuFocus::update() {
    auto* in = DeviceInput::current();
    if (in) {
        glm::vec2 dir(0.0f);
        // Later tests overwrite earlier ones, so Right wins when several directions go down in the
        // same frame.
        if (in->keyDown(Key::Up) || in->gamepadButtonDown(GamepadButton::DPadUp)) dir = {0, 1};
        if (in->keyDown(Key::Down) || in->gamepadButtonDown(GamepadButton::DPadDown)) dir = {0, -1};
        if (in->keyDown(Key::Left) || in->gamepadButtonDown(GamepadButton::DPadLeft)) dir = {-1, 0};
        if (in->keyDown(Key::Right) || in->gamepadButtonDown(GamepadButton::DPadRight))
            dir = {1, 0};
        // The stick moves one step each time it is pushed past half way.
        const glm::vec2 stick(in->gamepadAxis(GamepadAxis::LeftX),
                              -in->gamepadAxis(GamepadAxis::LeftY));
        // The stick must come back to half way or less before it can step again; swinging it round
        // while held does nothing.
        const bool pushed = glm::length(stick) > 0.5f;
        // The longer axis decides the step, and an exact diagonal counts as vertical.
        if (pushed && !stickHeld_)
            dir = std::abs(stick.x) > std::abs(stick.y) ? glm::vec2(stick.x > 0 ? 1 : -1, 0)
                                                        : glm::vec2(0, stick.y > 0 ? 1 : -1);
        stickHeld_ = pushed;

        // Left and right change a focused slider by a share of its range: a step of 0.1 on a range
        // of 0 to 50 adds or removes 5. Up and down still move the focus, so the player can leave
        // the slider.
        auto* slider = dynamic_cast<Slider*>(focused_.get());
        if (slider && dir.x != 0.0f && dir.y == 0.0f && slider->isInteractable())
            slider->setValue(slider->value() +
                             dir.x * sliderStep * (slider->maxValue - slider->minValue));
        else if (dir != glm::vec2(0.0f))
            move(dir);
        // Runs after the move, so a direction and a press in one frame act on the newly focused
        // element.
        if (in->keyDown(Key::Enter) || in->keyDown(Key::Space) ||
            in->gamepadButtonDown(GamepadButton::A))
            pressFocused();
        if (in->keyDown(Key::Escape) || in->gamepadButtonDown(GamepadButton::B)) back();
    }
    // A focus whose element went away (its panel closed) is dropped.
    if (auto* s = focused_.get(); s && !isLive(*s)) focused_ = nullptr;
    // Placed again each frame so that the frame follows an element that moves or scrolls.
    placeFrame();
}

void MenuFocus::placeFrame() {
    auto* f = frame.get();
    if (!f) return;
    auto* s = focused_.get();
    auto* rt = f->getComponent<RectTransform>();
    auto* target = s ? s->gameObject().getComponent<RectTransform>() : nullptr;
    Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!target || !canvas) {
        f->setActive(false);
        return;
    }
    const Rect r = target->screenRect();
    const glm::vec2 lo = canvas->screenToCanvas(r.min()), hi = canvas->screenToCanvas(r.max());
    // With anchors and pivot all at the bottom left corner, the position below is measured from
    // the canvas corner. An element from (100, 50) to (300, 110) gets a frame at (94, 44) sized
    // 212 by 72, a margin of 6 on each side.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.0f, 0.0f};
    rt->anchoredPosition = lo - glm::vec2(6.0f);
    rt->sizeDelta = hi - lo + glm::vec2(12.0f);
    f->setActive(true);
}

}  // namespace kes
