// The menu's small components: the showcase camera placer, the two-sprite image and the
// speed-lines toggle.
#include <gtest/gtest.h>

#include "aircraft/FlightView.h"
#include "menus/MenuBits.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Icons.h"
#include "platform/ui/UiFactory.h"

namespace kes {
namespace {

// Builds small object trees by hand and checks three menu components without loading a scene. Two
// of them act when their object is shown or hidden, so those tests call setActive and read the
// result at once, with no frame run in between. Their holder is switched off before the component
// is added, which lets the test fill in the fields before the first showing. The engine is
// declared ahead of the backend because the backend is constructed from it.
class MenuBits : public ::testing::Test {
protected:
    MenuBits() : backend(engine) {}
    Engine engine;
    HeadlessBackend backend;
};

TEST_F(MenuBits, SetMainPlacesTheCameraAndHandsItToTheAutoSpinWhileShown) {
    GameObject* rig = engine.createObject("Rig");
    auto* spin = rig->addComponent<CameraRotator>();
    // Switched off first, so finding it on later proves that showing the placer did it.
    spin->setEnabled(false);
    GameObject* cam = engine.createObject("Cam", &rig->transform());
    auto* orbit = cam->addComponent<FreeOrbitCamera>();
    GameObject* holder = engine.createObject("Holder");
    holder->setActive(false);
    holder->addComponent<setMain>()->camera = cam;
    holder->setActive(true);
    EXPECT_EQ(cam->transform().localPosition(), glm::vec3(540.7f, 23.54f, -500.0f));
    // A turn of -96 degrees reads back as 264.
    EXPECT_NEAR(cam->transform().localEulerAngles().y, 360.0f - 96.0f, 1e-3f);
    EXPECT_NEAR(cam->transform().localEulerAngles().x, 2.48f, 1e-3f);
    const glm::quat once = cam->transform().localRotation();
    EXPECT_TRUE(spin->enabled());
    EXPECT_FALSE(orbit->enabled());
    holder->setActive(false);
    EXPECT_FALSE(spin->enabled());
    EXPECT_TRUE(orbit->enabled());
    // The turn adds up each time the placer is shown.
    holder->setActive(true);
    const glm::quat twice = cam->transform().localRotation();
    // The dot product of two unit quaternions is 1 when they are the same turn, so the second
    // showing must add to the first rotation; setting it afresh would give `once` again.
    EXPECT_NEAR(glm::dot(twice, once * once), 1.0f, 1e-5f);
}

TEST_F(MenuBits, TheTwoSpriteImageFollowsItsObjectAndTakesTheSpritesSize) {
    GameObject* canvas = ui::canvas(engine, "Canvas");
    Image* img = ui::image(canvas, "Img", ui::at({0.5f, 0.5f}, {0, 0}, {10, 10}), nullptr);
    GameObject* holder = ui::element(canvas, "Holder", ui::at({0.5f, 0.5f}, {0, 0}, {10, 10}));
    holder->setActive(false);
    auto* swap = holder->addComponent<changeBtnPng>();
    swap->getImg = img;
    swap->enableSprite = iconSprite(Icon::Check);
    swap->disableSprite = iconSprite(Icon::Lock);
    holder->setActive(true);
    EXPECT_EQ(img->sprite, swap->enableSprite);
    // The layout gave the image 10 by 10, so 128 shows that the sprite's own size replaced it.
    EXPECT_EQ(img->rectTransform()->sizeDelta, glm::vec2(128.0f));
    holder->setActive(false);
    EXPECT_EQ(img->sprite, swap->disableSprite);
}

TEST_F(MenuBits, SpeedLinesShowFromHalfWayOnTheSlider) {
    GameObject* canvas = ui::canvas(engine, "Canvas");
    Slider* s = ui::slider(canvas, "Slider", ui::at({0.5f, 0.5f}, {0, 0}, {100, 20}));
    s->maxValue = 100.0f;
    GameObject* lines = engine.createObject("Lines");
    // The toggle sits on the slider's own object and is given just the lines to switch.
    auto* toggle = s->gameObject().addComponent<managelines>();
    toggle->speedLines = lines;
    // 49.9 and 50 pin the threshold, with 50 itself counting as on. The order alternates off and
    // on, so a toggle that stuck in one state would fail.
    for (const auto& [value, on] :
         {std::pair{49.9f, false}, {50.0f, true}, {0.0f, false}, {100.0f, true}}) {
        s->setValueWithoutNotify(value);
        toggle->mylines();
        EXPECT_EQ(lines->activeSelf(), on) << value;
    }
}

}  // namespace
}  // namespace kes
