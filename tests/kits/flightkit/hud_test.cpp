/*
 * Drives a jet with a heads-up display and reads back the label texts and the lock marker. SetUp
 * wires the jet, its second launcher, a main camera and the canvas widgets together; the tests
 * then change flight or launcher state and step frames, after which the display has copied that
 * state to the widgets. The marker follows the launcher's lock, so its test first lets the seeker
 * hold a target.
 */
#include "FlightKitFixture.h"

#include "kits/flightkit/FlightHUD.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace kes::test {
namespace {

// The jet's heads-up display on a 1280 x 720 canvas, seen by a camera at the jet.
class HudTest : public FlightKitTest {
protected:
    GameObject* jet = nullptr;
    FlightHUD* hud = nullptr;
    WeaponLauncher* rack = nullptr;
    Image* marker = nullptr;

    void SetUp() override {
        FlightKitTest::SetUp();
        jet = makeJet("jet", {0, 100, 0});
        jet->getComponent<FlightSystem>()->Speed = 0.0f;
        auto* weapons = jet->getComponent<WeaponController>();
        weapons->CurrentWeapon = 1;
        rack = weapons->launcher(1);
        rack->TargetLockedTexture = std::make_shared<Sprite>();
        // Keeps the lock picture whatever the stored tutorial state says; without a picture the
        // marker stays hidden.
        rack->DropLockTextureInTutorial = false;
        rack->InfinityAmmo = false;
        rack->Ammo = 3;
        GameObject* eye = engine.createObject("Eye", &jet->transform());
        eye->setTag("MainCamera");
        eye->addComponent<Camera>();
        GameObject* canvas = ui::canvas(engine, "Hud");
        hud = jet->addComponent<FlightHUD>();
        hud->SpeedText = ui::label(canvas, "Speed", ui::at({0, 1}, {100, -40}, {200, 40}), "");
        hud->AmmoText = ui::label(canvas, "Ammo", ui::at({0, 1}, {100, -80}, {200, 40}), "");
        // Anchored at the bottom-left corner, so the anchored position reads directly as canvas
        // pixels.
        marker = ui::image(canvas, "Lock", ui::at({0, 0}, {0, 0}, {60, 60}), nullptr);
        hud->LockMarker = marker;
    }
};

TEST_F(HudTest, LabelsShowTheAirspeedAndWhatEachLauncherHasLeft) {
    jet->getComponent<FlightSystem>()->MoveSpeed = 50.0f;
    backend.step();
    // 50 m/s times 3.6 is 180; below, 100.4 gives 361.44, which is shown as 361.
    EXPECT_EQ(hud->SpeedText->text, "180 km/h");
    EXPECT_EQ(hud->AmmoText->text, "GUN 500   MSL 3");
    EXPECT_EQ(speedLabel(100.4f), "361 km/h");
}

TEST_F(HudTest, TheLockMarkerSitsOverTheLockedTargetAndHidesWithoutOne) {
    backend.step();
    EXPECT_FALSE(marker->gameObject().activeSelf());
    GameObject* enemy = makeUnit("enemy", {0, 100, 200}, 50.0f);
    // A lock needs the target held in view for a time, so a single frame would not do.
    backend.run(40);
    ASSERT_EQ(rack->lockedTarget(), enemy);
    EXPECT_TRUE(marker->gameObject().activeSelf());
    EXPECT_EQ(marker->sprite, rack->TargetLockedTexture);
    // Dead ahead: the middle of the screen.
    EXPECT_NEAR(marker->rectTransform()->anchoredPosition.x, 640.0f, 1.0f);
    EXPECT_NEAR(marker->rectTransform()->anchoredPosition.y, 360.0f, 1.0f);
    // A launcher without a lock picture shows no marker.
    rack->TargetLockedTexture.reset();
    backend.step();
    EXPECT_FALSE(marker->gameObject().activeSelf());
}

}  // namespace
}  // namespace kes::test
