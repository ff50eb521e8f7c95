/*
 * Turns script calls into the same press, move and release sequence that mouse and touch input
 * feed to activeDispatcher(), and answers which graphics lie under a screen point. Both click
 * overloads first check that the element can be reached: it is shown, and the topmost graphic at
 * its centre leads back to that same object. Only then do they dispatch, so a refusal by those
 * checks leaves no pointer state behind. The dispatcher does its own hit tests through raycast
 * too, so the checks and the real press agree on what is on top.
 */
#include "platform/ui/UiEvents.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/DeviceInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTraversal.h"

namespace kes {

namespace {

// Pointer id of presses made from scripts and tests.
constexpr int kScriptPointer = -100;

// Climbs from the object that was hit to the nearest one with an enabled click handler, so a hit
// on a label inside a button resolves to the button. A disabled handler is passed over and the
// climb goes on.
GameObject* clickHandlerFrom(GameObject* start) {
    for (GameObject* o = start; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        for (auto& c : o->components())
            if (c->isActiveAndEnabled() && dynamic_cast<PointerClickHandler*>(c.get())) return o;
    return nullptr;
}

UiResult refuse(std::string why) {
    return {false, std::move(why)};
}

UiResult clickObject(GameObject& object, GameObject& clickable) {
    auto* rt = object.getComponent<RectTransform>();
    if (!rt || !rt->canvas()) return refuse("is not on a canvas");
    Canvas* canvas = rt->canvas();
    if (!canvas->isActiveAndEnabled()) return refuse("is on a canvas that is not shown");
    const glm::vec2 centre = rt->screenCenter();
    Graphic* top = UiEvents::raycast(centre);
    if (!top) return refuse("has nothing at its centre that takes pointer hits");
    // Compares handlers rather than graphics: a child drawn over the element's centre is fine as
    // long as its clicks end up at the element.
    GameObject* taker = clickHandlerFrom(&top->gameObject());
    if (taker != &clickable) return refuse("is covered by '" + top->gameObject().name() + "'");
    PointerDispatcher& d = activeDispatcher();
    d.press(kScriptPointer, centre);
    d.release(kScriptPointer, centre);
    return {true, {}};
}

}  // namespace

UiResult UiEvents::click(Button& button) {
    GameObject& o = button.gameObject();
    if (!o.activeInHierarchy()) return refuse("is hidden");
    if (button.destroyed()) return refuse("is destroyed");
    if (!button.enabled()) return refuse("is disabled");
    if (!button.interactable) return refuse("is not interactable");
    // Passing the checks does not prove that the button reacted, so its own count has to change
    // before success is reported.
    const int before = button.clickCount();
    UiResult r = clickObject(o, o);
    if (r && button.clickCount() == before) return refuse("did not take the click");
    return r;
}

UiResult UiEvents::click(GameObject& object) {
    if (auto* b = object.getComponent<Button>()) return click(*b);
    if (!object.activeInHierarchy()) return refuse("is hidden");
    GameObject* clickable = clickHandlerFrom(&object);
    if (clickable != &object) return refuse("does not take clicks");
    return clickObject(object, object);
}

UiResult UiEvents::clickAt(glm::vec2 screen) {
    Graphic* top = raycast(screen);
    // Resolved before dispatch, because the handlers may change what lies at this point. The press
    // is sent even when nothing there takes clicks.
    GameObject* taker = top ? clickHandlerFrom(&top->gameObject()) : nullptr;
    PointerDispatcher& d = activeDispatcher();
    d.press(kScriptPointer, screen);
    d.release(kScriptPointer, screen);
    if (!taker)
        return refuse(top ? "'" + top->gameObject().name() + "' does not take clicks"
                          : "nothing there");
    return {true, {}};
}

void UiEvents::drag(glm::vec2 from, glm::vec2 to, int steps, int pointerId) {
    PointerDispatcher& d = activeDispatcher();
    d.press(pointerId, from);
    steps = std::max(1, steps);
    // Starts at 1 because the press already covers `from`: going from x = 0 to 100 in 4 steps
    // moves to 25, 50, 75 and 100.
    for (int i = 1; i <= steps; ++i)
        d.move(pointerId, from + (to - from) * (float(i) / float(steps)));
    d.release(pointerId, to);
}

std::vector<Graphic*> UiEvents::raycastAll(glm::vec2 screen) {
    std::vector<Graphic*> hits;
    const auto canvases = Canvas::allCanvases();
    // Canvases and the graphics inside them come in paint order, so both are walked backwards to
    // put the last painted first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<Graphic*> inCanvas;
        forEachGraphic(**it, [&](Graphic& g, const Rect& clip) {
            if (!g.raycastTarget) return;
            // A clip width of 0 means no mask applies, so only a positive width may reject the
            // point.
            if (clip.width > 0 && !clip.contains(screen)) return;
            if (g.hitTest(screen)) inCanvas.push_back(&g);
        });
        hits.insert(hits.end(), inCanvas.rbegin(), inCanvas.rend());
    }
    return hits;
}

Graphic* UiEvents::raycast(glm::vec2 screen) {
    const auto hits = raycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

bool UiEvents::isPointerOverUi(int pointerId) {
    // A held pointer answers from its press. The mouse also gets a fresh raycast, which finds an
    // element that appeared under a resting cursor.
    if (activeDispatcher().isOverUi(pointerId)) return true;
    if (pointerId == -1)
        if (auto* in = DeviceInput::current(); in && in->mousePresent())
            return raycast(in->mousePosition()) != nullptr;
    return false;
}

}  // namespace kes
