#pragma once
// The movable on-screen controls. Each of the eleven slots has a drag component (layout
// editor: the control follows the pointer and its place is stored) and an apply component
// (gameplay: the control is put at the stored place). Places are kept in the interface
// canvas's reference units (1280×720 scaled to the window), so a resized window keeps the
// layout; the flag "Customized" + slot reads "true" once the slot was moved.
#include <array>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerEvents.h"

namespace kes {

class RectTransform;

// The control's pivot in canvas units (origin bottom-left).
glm::vec2 canvasPlace(const RectTransform& rt);
// Moves the control so that its pivot sits at a canvas point.
void placeOnCanvas(RectTransform& rt, glm::vec2 canvasPoint);

class ControlSlot : public Component {
public:
    explicit ControlSlot(int slot) : slot_(slot) {}
    // The linked control (its field name in the layout is the slot's name).
    Ref<RectTransform> control;
    std::array<float, 3> ButtonPosition{0.0f, 0.0f, 0.0f};

    int slot() const { return slot_; }
    std::string_view slotName() const;
    // Restore: with the flag exactly "true", the stored place; false otherwise.
    bool restore();
    void start() override { restore(); }
    void update() override { restore(); }

private:
    int slot_;
};

// Editor side: follows the pointer while dragged and stores the place.
class ControlDrag : public ControlSlot, public DragHandler {
public:
    using ControlSlot::ControlSlot;
    // SetKey of the layout: restore.
    void SetKey() { restore(); }
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent&) override {}

private:
    // Where the control sits from the finger, so it does not jump to put its pivot there.
    glm::vec2 grab_{0.0f};
};

// Gameplay side: puts the control at the stored place.
class ControlDrop : public ControlSlot {
public:
    using ControlSlot::ControlSlot;
    // GetKey of the layout: restore, and the flag to the log when it is set.
    void GetKey();
    void start() override { GetKey(); }
    void update() override { GetKey(); }
};

template <int Slot>
class SlotDrag : public ControlDrag {
public:
    SlotDrag() : ControlDrag(Slot) {}
};
template <int Slot>
class SlotDrop : public ControlDrop {
public:
    SlotDrop() : ControlDrop(Slot) {}
};

using Fire_Drag = SlotDrag<1>;
using Zoom_Drag = SlotDrag<2>;
using GunChange_Drag = SlotDrag<3>;
using GunPickup_Drag = SlotDrag<4>;
using GunDrop_Drag = SlotDrag<5>;
using Jump_Drag = SlotDrag<6>;
using Movement_Drag = SlotDrag<7>;
using Reload_Drag = SlotDrag<8>;
using Run_Drag = SlotDrag<9>;
using Crouch_Drag = SlotDrag<10>;
using Gernade_Drag = SlotDrag<11>;
using Fire_Drop = SlotDrop<1>;
using Zoom_Drop = SlotDrop<2>;
using GunChange_Drop = SlotDrop<3>;
using GunPickup_Drop = SlotDrop<4>;
using GunDrop_Drop = SlotDrop<5>;
using Jump_Drop = SlotDrop<6>;
using Movement_Drop = SlotDrop<7>;
using Reload_Drop = SlotDrop<8>;
using Run_Drop = SlotDrop<9>;
using Crouch_Drop = SlotDrop<10>;
using Gernade_Drop = SlotDrop<11>;

// Which gameplay control each used slot moves (the element's name in the controls layer).
struct LayoutSlotControl {
    int slot;
    const char* control;
};
inline constexpr std::array<LayoutSlotControl, 6> kLayoutControls = {{
    {1, "FireControls"},
    {5, "AmmoReadout"},
    {6, "RollControl"},
    {7, "Joystick"},
    {8, "SpeedReadout"},
    {9, "RaceControls"},
}};

// Adds the apply component of every used slot to the controls found under `controls`.
void attachControlLayout(GameObject& controls);
// Adds a drag component of `slot` on `control`'s own object.
ControlDrag* addControlDrag(GameObject& control, int slot);
// Deletes every slot's flag and position keys: the scene's layout again.
void resetControlLayout();

}  // namespace kes
