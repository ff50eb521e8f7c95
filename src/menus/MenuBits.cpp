/*
 * Holds the menu scene's small independent components, which act when shown, hidden, clicked or
 * updated each frame. The coin ladder reads its claimed flags from the key-value store, lets
 * menu::offerStates decide, and shows one child per button. Sharing copies text and runs a timed
 * note, while the showcase placer trades control between the orbit and spin components of one
 * camera. Scene references are tested before use, so an unwired one skips its step.
 */
#include "menus/MenuBits.h"

#include "aircraft/FlightView.h"
#include "menus/MainMenuUI.h"
#include "menus/MenuRules.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/DeviceInput.h"
#include "platform/services/AppServices.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiEvents.h"
#include "progress/StoreKeys.h"

namespace kes {

checkENableStatus* checkENableStatus::instance = nullptr;

namespace {

// Gives null for a missing object or an index past the last child. A negative index is not tested,
// so callers must pass zero or more.
GameObject* childOf(GameObject* o, int index) {
    if (!o || index >= o->transform().childCount()) return nullptr;
    return &o->transform().child(index)->gameObject();
}

}  // namespace

checkENableStatus::checkENableStatus() {
    instance = this;
}

checkENableStatus::~checkENableStatus() {
    // Clears the pointer only if it is still ours, so destroying an older object does not
    // unregister a newer one.
    if (instance == this) instance = nullptr;
}

void checkENableStatus::onEnable() {
    disableAll();
    enableBtns();
}

void checkENableStatus::disableAll() {
    for (auto& b : buttons)
        for (int c = 0; c < 3; ++c)
            if (auto* o = childOf(b.get(), c)) o->setActive(false);
}

void checkENableStatus::enableBtns() {
    auto& store = KeyValueStore::current();
    std::array<bool, 4> claimed{};
    for (std::size_t i = 0; i < 4; ++i)
        claimed[i] = store.getInt(keys::rewardedShopKey(keys::kRewardedShopRungs[i]), 0) == 1;
    const auto states = menu::offerStates(claimed);
    // With only the first rung claimed, the four buttons show child 2, 0, 1 and 1.
    for (std::size_t i = 0; i < 4; ++i) {
        const int child = states[i] == menu::OfferState::Available ? 0
                          : states[i] == menu::OfferState::Locked  ? 1
                          : states[i] == menu::OfferState::Claimed ? 2
                                                                   : -1;
        // A hidden rung leaves its children untouched, which is why onEnable runs disableAll
        // first.
        if (child < 0) continue;
        for (int c = 0; c < 3; ++c)
            if (auto* o = childOf(buttons[i].get(), c)) o->setActive(c == child);
    }
}

std::string ShareApp::sharedText() const {
    return subject + "\n" + body;
}

void ShareApp::shareText() {
    if (auto* menu = MainMenuUI::instance) {
        menu->PlaySound();
        if (auto* cam = menu->mainCam.get()) cam->sendMessage("Click");
    }
    // A desktop has no share sheet: the subject and body go on the clipboard instead.
    const bool copied = AppServices::of(engine()).copyToClipboard(sharedText());
    if (auto* t = toast.get(); t && copied) {
        // Cancels the pending hide, or a second press at 1.5 s would lose its note at 2 s instead
        // of 3.5 s.
        stopSequence(toastRun_);
        t->setActive(true);
        toastRun_ = startSequence(hideToast());
    }
}

Sequence ShareApp::hideToast() {
    co_await realSeconds(toastSeconds);
    if (auto* t = toast.get()) t->setActive(false);
}

void setMain::onEnable() {
    auto* cam = camera.get();
    if (!cam) return;
    if (auto* orbit = cam->getComponent<FreeOrbitCamera>()) orbit->setEnabled(false);
    if (auto* parent = cam->transform().parent())
        if (auto* spin = parent->gameObject().getComponent<CameraRotator>()) spin->setEnabled(true);
    cam->transform().setLocalPosition({540.7f, 23.54f, -500.0f});
    cam->transform().rotate(glm::vec3(2.48f, -96.0f, 0.0f));
    Log::error("enabled");
}

// Hands the camera back by reversing the two switches; the position set by onEnable stays.
void setMain::onDisable() {
    auto* cam = camera.get();
    if (!cam) return;
    if (auto* orbit = cam->getComponent<FreeOrbitCamera>()) orbit->setEnabled(true);
    if (auto* parent = cam->transform().parent())
        if (auto* spin = parent->gameObject().getComponent<CameraRotator>())
            spin->setEnabled(false);
}

void changeBtnPng::onEnable() {
    if (auto* img = getImg.get()) {
        img->sprite = enableSprite;
        // The size comes from the current sprite, so this must follow the assignment.
        img->setNativeSize();
    }
}

void changeBtnPng::onDisable() {
    if (auto* img = getImg.get()) {
        img->sprite = disableSprite;
        img->setNativeSize();
    }
}

void managelines::mylines() {
    auto* s = gameObject().getComponent<Slider>();
    auto* lines = speedLines.get();
    if (!s || !lines) return;
    // Exactly 50 already shows the lines.
    lines->setActive(s->value() >= 50.0f);
}

void Turntable::update() {
    // Scaling by frame time keeps the speed independent of frame rate: 20 degrees per second over
    // 0.05 s is 1 degree.
    transform().rotate(glm::vec3(0.0f, degreesPerSecond * Time::deltaTime(), 0.0f));
}

void FreeOrbitCamera::update() {
    auto* input = DeviceInput::current();
    if (!input || !input->mouseButton(MouseButton::Left)) return;
    if (UiEvents::isPointerOverUi(-1)) return;
    const float dx = input->mouseDelta().x;
    Transform& t = target.get() ? target->transform() : transform();
    // The mouse delta is already per frame, so no frame time is applied: 10 pixels at 0.3 turn 3
    // degrees. World space keeps the axis upright even on a tilted arm.
    if (dx != 0.0f) t.rotate(glm::vec3(0.0f, dx * degreesPerPixel, 0.0f), Space::World);
}

}  // namespace kes

#include "platform/ui/Text.h"

namespace kes {

void BalanceLabel::update() {
    // Reading every frame picks up a change made anywhere; a key not yet stored shows 0.
    if (auto* t = label.get()) t->text = std::to_string(KeyValueStore::current().getInt(key, 0));
}

}  // namespace kes
