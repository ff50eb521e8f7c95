// The movable on-screen controls: the layout editor stores where a control was dragged,
// and a gameplay scene puts it there from its first frame.
#include <gtest/gtest.h>

#include "aircraft/ControlLayout.h"
#include "app/ScriptHooks.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/services/AdsManager.h"
#include "platform/services/RemoteSettings.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"
#include "progress/StoreKeys.h"
#include "scenes/SceneList.h"

namespace kes {
namespace {

// Drives the registered menu and gameplay scenes through their own buttons, with an in-memory
// store carrying the layout from one scene to the next. The services are added to the engine
// before any scene is loaded.
class ControlLayoutTest : public ::testing::Test {
protected:
    ControlLayoutTest() : backend(engine) {
        store = engine.addSystem(KeyValueStore::inMemory());
        engine.addSystem(std::make_unique<AdsManager>());
        engine.addSystem(std::make_unique<RemoteSettings>());
        registerAllScenes(engine);
    }
    void openEditor() {
        engine.scenes().loadScene("DidivarovuDoda");
        backend.run(2);
        click("SettingOn");
        click("openLayoutEditor");
    }
    // A failed ASSERT leaves only this helper, not the calling test, so the test goes on and may
    // report follow-up failures.
    void click(const std::string& name) {
        auto* o = findObjectByPath(engine, name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(UiEvents::click(*o->getComponent<Button>()).ok) << name;
        backend.step();
    }
    // The first frame of a new gameplay scene.
    void openGameplay() {
        store->setInt(keys::kLevel, 2);
        store->setInt(keys::kLevelNo1Tut, 1);
        engine.scenes().loadScene("DevadiGamePlay");
        backend.step();
        backend.step();
    }
    glm::vec2 placeOf(const std::string& path) {
        auto* o = findObjectByPath(engine, path);
        EXPECT_NE(o, nullptr) << path;
        // After a missing object the result is (-1, -1), so later comparisons fail instead of
        // dereferencing null.
        return o ? canvasPlace(*o->getComponent<RectTransform>()) : glm::vec2(-1.0f);
    }
    // Drags the editor's control so that its place ends at `to` (canvas units).
    void dragTo(const std::string& control, glm::vec2 to) {
        auto* rt = findObjectByPath(engine, "LayoutEditor/Controls/" + control)
                       ->getComponent<RectTransform>();
        const glm::vec2 from = rt->screenCenter();
        // The control is grabbed at its centre and moved by the difference between the target and
        // its present place. From (1110, 150) to (200, 150) that is (-910, 0). The canvas
        // difference is added to a screen position, so one canvas unit has to equal one screen
        // unit here.
        UiEvents::drag(from, from + (to - canvasPlace(*rt)), 6);
        backend.step();
    }
    Engine engine;
    HeadlessBackend backend;
    KeyValueStore* store;
};

TEST_F(ControlLayoutTest, BeforeTheFirstDragAControlStaysWhereTheScenePutsIt) {
    openEditor();
    const glm::vec2 editor = placeOf("LayoutEditor/Controls/FireControls");
    openGameplay();
    EXPECT_EQ(placeOf("pn_Cf2/FireControls"), editor);
    // The scene's own place is 170 units in from the right edge of a 1280-wide canvas, so x is
    // 1110. Opening the editor without dragging must not set the slot's flag either.
    EXPECT_EQ(placeOf("pn_Cf2/FireControls"), glm::vec2(1280 - 170, 150));
    EXPECT_FALSE(store->hasKey(keys::customizedKey(1)));
}

TEST_F(ControlLayoutTest, ADragTo200By150IsWhereTheNextGameplaySceneShowsIt) {
    openEditor();
    dragTo("FireControls", {200, 150});
    EXPECT_EQ(store->getString(keys::customizedKey(1)), "true");
    EXPECT_NEAR(store->getFloat("FireX"), 200.0f, 1e-3f);
    EXPECT_NEAR(store->getFloat("FireY"), 150.0f, 1e-3f);
    // The fallback of -1 tells a stored zero from a missing key.
    EXPECT_FLOAT_EQ(store->getFloat("FireZ", -1.0f), 0.0f);
    openGameplay();
    const glm::vec2 at = placeOf("pn_Cf2/FireControls");
    EXPECT_NEAR(at.x, 200.0f, 1e-3f);
    EXPECT_NEAR(at.y, 150.0f, 1e-3f);
    ASSERT_NE(findObjectByPath(engine, "pn_Cf2/FireControls")->getComponent<Fire_Drop>(), nullptr);
}

TEST_F(ControlLayoutTest, DraggingOneControlLeavesEveryOtherSlotAsItWas) {
    openEditor();
    dragTo("Joystick", {400, 300});
    // Slots count from 1 and the name table from 0, hence the subtraction. The joystick is slot 7,
    // so that slot alone may have gained a flag and an x value.
    for (int slot = 1; slot <= 11; ++slot) {
        const auto name = keys::kControlSlots[static_cast<std::size_t>(slot - 1)];
        const bool moved = slot == 7;
        EXPECT_EQ(store->hasKey(keys::customizedKey(slot)), moved) << slot;
        EXPECT_EQ(store->hasKey(keys::slotXKey(name)), moved) << slot;
    }
    openGameplay();
    EXPECT_NEAR(placeOf("pn_Cf2/Joystick").x, 400.0f, 1e-3f);
    EXPECT_EQ(placeOf("pn_Cf2/FireControls"), glm::vec2(1280 - 170, 150));
}

TEST_F(ControlLayoutTest, OnlyTheExactFlagCountsAndMissingPlacesRestoreToTheOrigin) {
    // The flag is compared as exact text: "True" is ignored even though an x value is stored
    // beside it.
    store->setString(keys::customizedKey(1), "True");
    store->setFloat("FireX", 10.0f);
    openGameplay();
    EXPECT_EQ(placeOf("pn_Cf2/FireControls"), glm::vec2(1280 - 170, 150));
    // Here the flag is right but no coordinates were ever stored, so the roll control lands at (0,
    // 0) instead of its place in the scene.
    store->setString(keys::customizedKey(6), "true");
    openGameplay();
    EXPECT_EQ(placeOf("pn_Cf2/RollControl"), glm::vec2(0.0f));
}

TEST_F(ControlLayoutTest, ResetLayoutForgetsEverySlotAndPutsTheControlsBack) {
    openEditor();
    // Read before the drag, so the check after the reset compares with the real starting place.
    const glm::vec2 home = placeOf("LayoutEditor/Controls/RaceControls");
    dragTo("RaceControls", {640, 360});
    click("ResetLayout");
    // Race controls use slot 9, while their coordinates are stored under the name "Run". Both the
    // flag and the coordinates must be gone, and the control must already be back in the open
    // editor without a reload.
    EXPECT_FALSE(store->hasKey(keys::customizedKey(9)));
    EXPECT_FALSE(store->hasKey("RunX"));
    EXPECT_EQ(placeOf("LayoutEditor/Controls/RaceControls"), home);
    click("closeLayoutEditor");
    EXPECT_TRUE(findObjectByPath(engine, "MenuCanvas")->activeInHierarchy());
}

}  // namespace
}  // namespace kes
