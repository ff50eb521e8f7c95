#pragma once
// Base of the interactive widgets: the interactable switch and the colour tint of the
// target graphic for normal, highlighted, pressed and disabled states.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/render/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace kes {

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    bool interactable = true;
    // The graphic tinted by state (the image on the same object when left empty).
    Ref<Graphic> targetGraphic;
    Color normalColor = colors::white;
    Color highlightedColor{0.92f, 0.92f, 0.92f, 1.0f};
    Color pressedColor{0.70f, 0.70f, 0.70f, 1.0f};
    Color disabledColor{0.62f, 0.62f, 0.62f, 0.6f};

    // Shown, enabled and interactable.
    bool isInteractable() const;
    bool isPressed() const { return pressed_ > 0; }
    bool isHighlighted() const { return hovered_ > 0; }
    // The tint the target graphic is drawn with now.
    Color currentTint() const;

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerEnter(const PointerEvent& e) override;
    void onPointerExit(const PointerEvent& e) override;
    void onDisable() override;
    void lateUpdate() override;

protected:
    // Puts the state's tint on the target graphic.
    void refreshTint();
    Graphic* graphic() const;
    int pressed_ = 0;
    int hovered_ = 0;
};

}  // namespace kes
