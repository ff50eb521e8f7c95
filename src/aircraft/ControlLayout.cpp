/*
 * Moves on-screen controls and remembers where they were put, with the key-value store as the only
 * link between editing and play. Dragging writes a slot's flag and canvas position on every
 * pointer event; restoring reads them back and shifts the control there. Both kinds of component
 * restore on start and on each update, so the stored place wins over any other position once the
 * flag is set. Slots are numbered from 1, while the table of their names starts at 0.
 */
#include "aircraft/ControlLayout.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "progress/StoreKeys.h"

namespace kes {

namespace {

// Turns a slot number known only at run time into a component type fixed at compile time. The fold
// tries S + 1 for each S, so slot 5 matches S = 4 and adds SlotDrag<5>; a number outside the
// sequence adds nothing and returns null.
template <int... S>
ControlDrag* addDragOf(GameObject& o, int slot, std::integer_sequence<int, S...>) {
    ControlDrag* out = nullptr;
    ((slot == S + 1 ? (out = o.addComponent<SlotDrag<S + 1>>(), 0) : 0), ...);
    return out;
}

template <int... S>
ControlDrop* addDropOf(GameObject& o, int slot, std::integer_sequence<int, S...>) {
    ControlDrop* out = nullptr;
    ((slot == S + 1 ? (out = o.addComponent<SlotDrop<S + 1>>(), 0) : 0), ...);
    return out;
}

// Searches depth first, the root included, and returns the first match in child order, or null.
GameObject* findUnder(GameObject& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (int i = 0; i < root.transform().childCount(); ++i)
        if (auto* f = findUnder(root.transform().child(i)->gameObject(), name)) return f;
    return nullptr;
}

}  // namespace

glm::vec2 canvasPlace(const RectTransform& rt) {
    // With a third coordinate of 1 the matrix's translation applies, so this is where the local
    // origin, the pivot, lands on the canvas.
    const glm::vec3 p = rt.localToCanvas() * glm::vec3(0.0f, 0.0f, 1.0f);
    return {p.x, p.y};
}

void placeOnCanvas(RectTransform& rt, glm::vec2 canvasPoint) {
    // Shifts by the remaining distance: a pivot at (300, 200) sent to (350, 180) moves by (50,
    // -20). A second call with the same point moves it by nothing, so restoring every frame causes
    // no drift. Parents must not be scaled or rotated against the canvas, or the two units differ.
    rt.anchoredPosition += canvasPoint - canvasPlace(rt);
}

std::string_view ControlSlot::slotName() const {
    return keys::kControlSlots[static_cast<std::size_t>(slot_ - 1)];
}

bool ControlSlot::restore() {
    auto& store = KeyValueStore::current();
    // A missing flag reads as empty, and the control then stays where the scene put it.
    if (store.getString(keys::customizedKey(slot_), "") != keys::kCustomizedOn) return false;
    const auto name = slotName();
    ButtonPosition = {store.getFloat(keys::slotXKey(name), 0.0f),
                      store.getFloat(keys::slotYKey(name), 0.0f),
                      store.getFloat(keys::slotZKey(name), 0.0f)};
    if (auto* rt = control.get()) placeOnCanvas(*rt, {ButtonPosition[0], ButtonPosition[1]});
    return true;
}

void ControlDrag::onBeginDrag(const PointerEvent& e) {
    auto* own = gameObject().getComponent<RectTransform>();
    Canvas* canvas = own ? own->canvas() : nullptr;
    if (!own || !canvas) return;
    // Measured from the press, not the current pointer, so the travel before the drag was
    // recognised is kept. A pivot at (100, 100) pressed at (110, 95) gives (-10, 5); the pointer
    // at (160, 95) then puts the pivot at (150, 100).
    grab_ = canvasPlace(*own) - canvas->screenToCanvas(e.pressPosition);
    onDrag(e);
}

void ControlDrag::onDrag(const PointerEvent& e) {
    auto* own = gameObject().getComponent<RectTransform>();
    Canvas* canvas = own ? own->canvas() : nullptr;
    if (!own || !canvas) return;
    placeOnCanvas(*own, canvas->screenToCanvas(e.position) + grab_);
    // Stored during the drag, not at its end: the next update restores from the store and would
    // pull a customized control back to its old place.
    auto& store = KeyValueStore::current();
    store.setString(keys::customizedKey(slot()), keys::kCustomizedOn);
    // The linked control's place is what gets stored, even when the dragged object is another one;
    // without a link it is the object's own.
    auto* rt = control.get() ? control.get() : own;
    const glm::vec2 at = canvasPlace(*rt);
    ButtonPosition = {at.x, at.y, 0.0f};
    const auto name = slotName();
    store.setFloat(keys::slotXKey(name), ButtonPosition[0]);
    store.setFloat(keys::slotYKey(name), ButtonPosition[1]);
    store.setFloat(keys::slotZKey(name), ButtonPosition[2]);
}

void ControlDrop::GetKey() {
    if (restore()) Log::info(keys::kCustomizedOn);
}

ControlDrag* addControlDrag(GameObject& control, int slot) {
    auto* d = addDragOf(control, slot, std::make_integer_sequence<int, 11>{});
    // Null when the object has no RectTransform; the drag then stores its own place.
    if (d) d->control = control.getComponent<RectTransform>();
    return d;
}

void attachControlLayout(GameObject& controls) {
    for (const auto& s : kLayoutControls) {
        GameObject* o = findUnder(controls, s.control);
        // A control absent from this layer is skipped, and the other slots are still attached.
        if (!o) continue;
        if (auto* d = addDropOf(*o, s.slot, std::make_integer_sequence<int, 11>{})) {
            d->control = o->getComponent<RectTransform>();
            // Controls the level shows later are in place already when they appear.
            d->restore();
        }
    }
}

void resetControlLayout() {
    auto& store = KeyValueStore::current();
    for (int slot = 1; slot <= static_cast<int>(keys::kControlSlots.size()); ++slot) {
        const auto name = keys::kControlSlots[static_cast<std::size_t>(slot - 1)];
        // Only the keys go. Controls already moved stay put, since restoring without the flag
        // changes nothing, until the scene lays them out again.
        store.deleteKey(keys::customizedKey(slot));
        store.deleteKey(keys::slotXKey(name));
        store.deleteKey(keys::slotYKey(name));
        store.deleteKey(keys::slotZKey(name));
    }
}

}  // namespace kes
