#pragma once
// A button: a click on it (mouse, touch or UiEvents::click) calls the onClick handlers
// when it is interactable, after playing its click sound when it has one.
#include <functional>
#include <memory>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiSignal.h"

namespace kes {

class AudioClip;

class Button : public Selectable, public PointerClickHandler {
public:
    UiSignal<> onClick;
    // Played once per click when set.
    std::shared_ptr<AudioClip> clickSound;
    float clickVolume = 1.0f;

    // How many clicks reached the handlers.
    int clickCount() const { return clicks_; }
    void onPointerClick(const PointerEvent& e) override;
    // Presses the button from code: the handlers run when it is interactable.
    void press();

    // Called for every button click that has no clickSound of its own (menus set one).
    static void setDefaultClickSound(std::function<void()> hook);

private:
    int clicks_ = 0;
};

}  // namespace kes
