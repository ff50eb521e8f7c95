/*
 * Loads the registered scenes on a headless backend and checks that they hold what play needs and
 * lead on to one another. A test writes its progress to an in-memory store, loads a scene by name,
 * runs frames and then looks at objects, the store or LevelManager. The store has to be filled
 * before the load, since the scenes read their level from it. Buttons are worked through the same
 * click and touch components that a player uses.
 */
#include <gtest/gtest.h>

#include "app/ScriptHooks.h"
#include "kits/flightkit/WeaponController.h"
#include "kits/flightkit/WeaponLauncher.h"
#include "kits/touchinput/TouchControls.h"
#include "levelplay/LevelManager.h"
#include "levelplay/MenuHandOver.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEvents.h"
#include "progress/StoreKeys.h"
#include "scenes/SceneList.h"

namespace kes {
namespace {

class ScenesTest : public ::testing::Test {
protected:
    ScenesTest() : backend(engine) {
        store = engine.addSystem(KeyValueStore::inMemory());
        registerAllScenes(engine);
    }
    // Goes through UiEvents, so a button that refuses the click fails the test. The assertions end
    // only this helper, not the test that called it.
    void press(const char* name) {
        auto* o = engine.find(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(UiEvents::click(*o->getComponent<Button>()).ok) << name;
    }
    Engine engine;
    HeadlessBackend backend;
    KeyValueStore* store;
};

TEST_F(ScenesTest, TheGameplayChainOfScenesIsRegistered) {
    for (const char* name :
         {"DevadiGamePlay", "sea", "green", "desert", "DidivarovuDoda", "Loading"})
        EXPECT_TRUE(engine.scenes().isRegistered(name)) << name;
}

TEST_F(ScenesTest, EachEnvironmentSceneBringsItsGroundAndScenery) {
    struct Case {
        const char* scene;
        std::vector<std::string> scenery;
    };
    const Case cases[] = {{"sea", {"Islands", "Ship"}},
                          {"green", {"Woods", "Farms"}},
                          {"desert", {"Mesas", "Oasis"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        engine.scenes().loadScene(c.scene);
        backend.step();
        // The scene's root object bears the scene's own name, so the ground of "sea" is found at
        // sea/Ground.
        const std::string root = c.scene;
        GameObject* ground = engine.find(root + "/Ground");
        ASSERT_NE(ground, nullptr);
        EXPECT_FALSE(ground->getComponentsInChildren<MeshRenderer>().empty()) << "ground tiles";
        GameObject* sun = engine.find(root + "/Sun");
        ASSERT_NE(sun, nullptr);
        EXPECT_NE(sun->getComponent<Light>(), nullptr);
        for (const std::string& piece : c.scenery) {
            GameObject* o = engine.find(root + "/" + piece);
            ASSERT_NE(o, nullptr) << piece;
            // Drawn by the object itself or, like the woods, by one mesh per part of it.
            EXPECT_FALSE(o->getComponentsInChildren<MeshRenderer>().empty()) << piece;
        }
    }
}

TEST_F(ScenesTest, TheMenuStartsTheChosenLevelThroughTheLoadingScene) {
    store->setInt(keys::kLevelNo1Tut, 1);
    // Stored before the menu is loaded, so that level 3 is open to choose when the menu comes up.
    for (int n : {1, 2, 3}) store->setInt(keys::levelKey(n), 1);
    // A static flag that outlives any scene. It is set by hand here, so that finding it false
    // later shows the menu has cleared it.
    MenuHandOver::fromgamePlay = true;
    engine.scenes().loadScene("DidivarovuDoda");
    backend.run(2);
    EXPECT_FALSE(MenuHandOver::fromgamePlay) << "the menu takes the hand-over";
    press("btnSelectLevel3");
    press("startmission");
    EXPECT_EQ(store->getInt(keys::kLevel, 0), 3);
    ASSERT_TRUE(backend.runUntil([&] { return engine.scenes().isOpen("Loading"); }, 60));
    // Brackets the wait: after 5 * 60 - 1 = 299 more frames Loading is still open, and two frames
    // later, at 301, the gameplay scene has taken over.
    backend.run(5 * 60 - 1);
    EXPECT_TRUE(engine.scenes().isOpen("Loading"));
    backend.run(2);
    ASSERT_TRUE(engine.scenes().isOpen("DevadiGamePlay"));
    backend.step();  // the level controller reads its level when it starts
    ASSERT_NE(LevelManager::Instance, nullptr);
    EXPECT_EQ(LevelManager::Instance->curLevel, 3);
}

TEST_F(ScenesTest, TheOnScreenGunAndMissileButtonsFireTheirOwnWeapons) {
    store->setInt(keys::kLevel, 2);
    store->setInt(keys::kLevelNo1Tut, 1);
    engine.scenes().loadScene("DevadiGamePlay");
    backend.run(300);
    ASSERT_NE(LevelManager::Instance, nullptr);
    GameObject* jet = LevelManager::Instance->flownJet();
    ASSERT_NE(jet, nullptr);
    auto* weapons = jet->getComponent<WeaponController>();
    ASSERT_NE(weapons, nullptr);
    WeaponLauncher* gun = weapons->launcher(0);
    WeaponLauncher* rack = weapons->launcher(1);
    ASSERT_TRUE(gun && rack);
    const struct {
        // Each row watches both launchers, so a button that fired the wrong weapon, or both at
        // once, would fail.
        const char* button;
        bool gunFires, rackFires;
    } cases[] = {{"FireControls/Fire4", true, false}, {"FireControls/missilebutton", false, true}};
    for (const auto& c : cases) {
        auto* obj = findObjectByPath(engine, c.button);
        ASSERT_NE(obj, nullptr) << c.button;
        auto* button = obj->getComponent<TouchButton>();
        ASSERT_NE(button, nullptr) << c.button;
        // Counted afresh for each row, because shotsFired() keeps growing: the gun's rounds from
        // the first row must not count as fired by the missile button.
        const int gunBefore = gun->shotsFired(), rackBefore = rack->shotsFired();
        button->press();
        backend.run(30);
        button->release();
        backend.step();
        EXPECT_EQ(gun->shotsFired() > gunBefore, c.gunFires) << c.button;
        EXPECT_EQ(rack->shotsFired() > rackBefore, c.rackFires) << c.button;
    }
}

}  // namespace
}  // namespace kes
