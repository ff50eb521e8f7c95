// The menu scene "DidivarovuDoda": the shared helpers of its sections and the order in
// which they are built.
#include "scenes/MenuScene.h"
#include "scenes/MenuSceneParts.h"

#include "effects/mytextt.h"
#include "menus/MainMenuUI.h"
#include "menus/MenuBits.h"
#include "menus/MenuContent.h"
#include "menus/MenuFocus.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace kes {

namespace menuscene {

using ui::at;

// Shorthand for passing a component's owner as a parent; the pointer must not be null.
GameObject* obj(Component* c) {
    return &c->gameObject();
}

// Returns the same button so that creating, wiring and keeping it fit in one expression. It adds a
// listener and replaces none, so wiring a button twice gives it two calls.
Button* wired(Button* b, std::function<void()> call) {
    b->onClick.addListener(std::move(call));
    return b;
}

// The 1280 by 720 size is only a start; stretchToParent then ties the panel to its parent's edges.
GameObject* screenPanel(GameObject* parent, const std::string& name, Color color) {
    auto* img = ui::image(parent, name, at({0.5f, 0.5f}, {0, 0}, {1280, 720}), nullptr, color);
    img->rectTransform()->stretchToParent();
    return obj(img);
}

// Returns the card, where content goes; the shade is its parent and carries the given name. The
// dialog is left active, so the caller hides it. The child name "Card" is also part of the path
// that rewardBackRoutes searches.
GameObject* dialog(GameObject* parent, const std::string& name, const std::string& title,
                   glm::vec2 size) {
    GameObject* shade = screenPanel(parent, name, rgb(0x000000, 0.55f));
    auto* card = ui::panel(shade, "Card", at({0.5f, 0.5f}, {0, 0}, size), kPanel);
    auto* t =
        ui::label(obj(card), "Title", at({0.5f, 1}, {0, -44}, {size.x - 40, 56}), title, 36, kGold);
    t->bold = true;
    return obj(card);
}

// Everything scales with the badge's height. For 230 by 52, the icon is 41.6 across, and the label
// is 230 - 72.8 = 157.2 wide, shifted 20.8 to the right to clear it.
void coinBadge(GameObject* parent, const std::string& name, ui::Place place) {
    auto* back = ui::panel(parent, name, place, rgb(0x07101a, 0.85f));
    back->raycastTarget = false;
    const float h = place.size.y;
    ui::icon(obj(back), "CoinIcon", at({0, 0.5f}, {h * 0.6f, 0}, {h * 0.8f, h * 0.8f}), Icon::Coin);
    auto* label =
        ui::label(obj(back), "Coins", at({0.5f, 0.5f}, {h * 0.4f, 0}, {place.size.x - h * 1.4f, h}),
                  "0", h * 0.55f, kGold, TextAnchor::MiddleRight);
    label->bold = true;
    obj(label)->addComponent<mytextt>();
}

// Needs b.focus, so no section may call it before the MenuFocus exists.
void backRoute(MenuBuild& b, GameObject* panel, Button* back) {
    // Panels built later lie over earlier ones, so their back key is asked first.
    b.focus->backRoutes.insert(b.focus->backRoutes.begin(), {panel, obj(back)});
}

}  // namespace menuscene

void buildMenuScene(Engine& engine) {
    using namespace menuscene;
    RenderSettings::reset();
    // The values follow the order of MenuBuild's fields, so a new field in the middle must be
    // added here too.
    MenuBuild b{engine, nullptr, nullptr, nullptr, nullptr, {}, nullptr};
    GameObject* root = engine.createObject("MenuController");
    b.menu = root->addComponent<MainMenuUI>();
    auto* sound = root->addComponent<AudioSource>();
    b.menu->srcBtnClick = sound;
    b.menu->BtnClickClip = synthClip(Sfx::Click);
    b.menu->clickbtn = synthClip(Sfx::Click);
    b.menu->playbtnsound = synthClip(Sfx::Confirm);
    b.menu->backbtnsound = synthClip(Sfx::Back);
    const MenuContent& content = menuContent();
    b.menu->developerPage = content.developerPage;
    b.menu->privacyPolicy = content.privacyPolicy;
    b.menu->gamePage = content.gamePage;

    buildBackdrop(b);
    buildHangarStage(b);

    // The two 3D sections above run while the canvas and focus are still null; the interface
    // sections below need both.
    b.canvas = ui::canvas(engine, "MenuCanvas", 0);
    // On the controller, so the keys still work while the editor hides the menu canvas.
    b.focus = root->addComponent<MenuFocus>();
    buildMainPanel(b);
    buildHangarPanel(b);
    buildModePanel(b);
    buildLevelList(b);
    buildSidePanels(b);
    buildRewardDispatch(b);

    // The focus frame draws over every panel and takes no pointer hits.
    GameObject* top = ui::canvas(engine, "FocusCanvas", 50);
    GameObject* frame = ui::element(top, "FocusFrame", at({0, 0}, {0, 0}, {10, 10}));
    const Color gold = rgb(0xffd84a);
    // The anchors stretch a bar along one edge, so a zero in size means no extra length and the 5
    // is its thickness. All four bars therefore follow the frame when it is resized.
    auto bar = [&](const char* name, glm::vec2 amin, glm::vec2 amax, glm::vec2 size) {
        auto* img = ui::image(frame, name, at({0, 0}, {0, 0}, size), nullptr, gold);
        img->raycastTarget = false;
        auto* rt = img->rectTransform();
        rt->anchorMin = amin;
        rt->anchorMax = amax;
        rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = {0, 0};
    };
    bar("Top", {0, 1}, {1, 1}, {0, 5});
    bar("Bottom", {0, 0}, {1, 0}, {0, 5});
    bar("Left", {0, 0}, {0, 1}, {5, 0});
    bar("Right", {1, 0}, {1, 1}, {5, 0});
    frame->setActive(false);
    b.focus->frame = frame;
}

}  // namespace kes
