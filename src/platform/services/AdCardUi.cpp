/*
 * Shows an advert card with a label and a countdown. The widgets are built on the first show and
 * afterwards only switched on and off. Call show before countdown, since the kind it stores picks
 * the countdown's wording.
 */
#include "platform/services/AdCardUi.h"

#include "platform/ui/UiFactory.h"

namespace kes {

void AdCardUi::build() {
    auto* root = ui::canvas(engine_, "AdvertCard", 100);
    engine_.dontDestroyOnLoad(root);
    ui::panel(root, "Shade", ui::at({0.5f, 0.5f}, {0, 0}, {1280, 720}), rgb(0x000000, 0.7f));
    ui::panel(root, "Card", ui::at({0.5f, 0.5f}, {0, 0}, {620, 360}), rgb(0xf2f2f2));
    label_ =
        ui::label(root, "Label", ui::at({0.5f, 0.5f}, {0, 90}, {580, 60}), "", 32, rgb(0x202020));
    count_ = ui::label(root, "Countdown", ui::at({0.5f, 0.5f}, {0, 0}, {580, 60}), "", 44,
                       rgb(0x2f80d0));
    auto* close = ui::button(root, "AdvertCloseButton", ui::at({0.5f, 0.5f}, {0, -110}, {220, 60}),
                             "Close", rgb(0x666666));
    // The manager is looked up at click time and the listener captures nothing, so a click with no
    // current manager does nothing.
    close->onClick.addListener([] {
        if (auto* ads = AdsManager::current()) ads->closeCard();
    });
    card_ = root;
}

void AdCardUi::show(AdKind kind, const std::string& label) {
    if (!card_) build();
    kind_ = kind;
    if (auto* l = label_.get()) l->text = label;
    card_->setActive(true);
}

void AdCardUi::countdown(int secondsLeft) {
    if (auto* c = count_.get())
        c->text = (kind_ == AdKind::Rewarded ? "Reward in " : "Closes in ") +
                  std::to_string(secondsLeft) + " s";
}

void AdCardUi::hide() {
    // Only deactivated, so the next show reuses the same widgets.
    if (auto* c = card_.get()) c->setActive(false);
}

}  // namespace kes
