/*
 * Fires a jet's gun and missile rack and checks the shots, ammunition, ownership and homing that
 * result. WeaponController picks a launcher from its slots and the selected index, the launcher
 * decides by fire rate and ammunition whether a round leaves, and the round then flies on over the
 * following frames. Tests that call Shoot on a launcher skip the slot check. The fixture's store
 * holds the reserve ammunition and the tutorial flag that launchers read.
 */
#include "FlightKitFixture.h"

#include "platform/ui/Sprite.h"

namespace kes::test {
namespace {

class WeaponsTest : public FlightKitTest {
protected:
    GameObject* jet = nullptr;
    WeaponController* weapons = nullptr;
    WeaponLauncher* gun = nullptr;
    WeaponLauncher* rack = nullptr;
    void SetUp() override {
        FlightKitTest::SetUp();
        freshJet();
    }
    // Each case flies its own jet, well away from the others.
    void freshJet() {
        // Static, so the offset keeps growing across calls and tests in one run: 500, 1000 and so
        // on.
        static float x = 0.0f;
        jet = makeJet("jet", {x += 500.0f, 100, 0});
        weapons = jet->getComponent<WeaponController>();
        gun = weapons->launcher(0);
        rack = weapons->launcher(1);
        backend.step();
    }
    int rounds() const { return static_cast<int>(engine.findObjectsOfType<Projectile>().size()); }
};

TEST_F(WeaponsTest, LaunchWeaponFiresTheSelectedLauncherOnlyWhenTheSlotIsValid) {
    // With two launchers, slots 0 and 1 are valid; 2 and -1 lie outside, and a null slot counts as
    // invalid too.
    struct Case {
        int current;
        bool emptySlot;
        int gunShots, rackShots;
    } cases[] = {
        {0, false, 1, 0}, {1, false, 0, 1}, {2, false, 0, 0}, {-1, false, 0, 0}, {1, true, 0, 0}};
    for (const Case& c : cases) {
        freshJet();
        // The gun and rack pointers were fetched before this, so the rack's shot count can still
        // be read after its slot is cleared.
        if (c.emptySlot) weapons->WeaponLists[1] = nullptr;
        weapons->CurrentWeapon = c.current;
        weapons->LaunchWeapon();
        EXPECT_EQ(gun->shotsFired(), c.gunShots) << c.current;
        EXPECT_EQ(rack->shotsFired(), c.rackShots) << c.current;
    }
}

TEST_F(WeaponsTest, LaunchWeaponGunFiresLauncherZeroWhenTheSelectionIsValid) {
    // The gun fires from slot 0, yet the selection is what gets checked: 5 is out of range and an
    // emptied slot 1 is null, so both hold the gun back.
    struct Case {
        int current;
        bool emptySlot;
        int gunShots;
    } cases[] = {{0, false, 1}, {1, false, 1}, {5, false, 0}, {1, true, 0}};
    for (const Case& c : cases) {
        freshJet();
        if (c.emptySlot) weapons->WeaponLists[1] = nullptr;
        weapons->CurrentWeapon = c.current;
        weapons->LaunchWeaponGun();
        EXPECT_EQ(gun->shotsFired(), c.gunShots) << c.current;
        EXPECT_EQ(rack->shotsFired(), 0);
    }
}

TEST_F(WeaponsTest, TheLauncherKeepsItsRateOfFireWhenAskedEveryFrame) {
    gun->FireRate = 0.1f;
    for (int i = 0; i < 60; ++i) {  // one second
        weapons->LaunchWeaponGun();
        backend.step();
    }
    // 0.1 s is six frames, so of the 60 requests those at frames 0, 6 and so on up to 54 fire: ten
    // shots.
    EXPECT_EQ(gun->shotsFired(), 10);
}

TEST_F(WeaponsTest, AmmunitionComesFromTheLoadThenTheStoredReserveWhichIsWrittenBack) {
    // No wait between shots, so the eight calls below can run without stepping a frame.
    gun->FireRate = 0.0f;
    gun->Ammo = 2;
    gun->AmmoKey = "Bullets";
    store->setInt("Bullets", 3);
    EXPECT_EQ(gun->ammoLeft(), 5);
    int fired = 0;
    for (int i = 0; i < 8; ++i) fired += gun->Shoot();
    EXPECT_EQ(fired, 5);
    EXPECT_EQ(gun->Ammo, 0);
    // The default of -1 tells a stored zero from a missing key.
    EXPECT_EQ(store->getInt("Bullets", -1), 0);
    EXPECT_EQ(rounds(), 5);
    // No key: only the load.
    rack->Ammo = 1;
    rack->FireRate = 0.0f;
    EXPECT_TRUE(rack->Shoot());
    EXPECT_FALSE(rack->Shoot());
}

TEST_F(WeaponsTest, RoundsAreTaggedBulletAndOwnedByTheFiringJet) {
    gun->Shoot();
    backend.step();
    auto found = engine.findObjectsOfType<Projectile>();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0]->gameObject().compareTag("Bullet"));
    EXPECT_EQ(found[0]->Owner.get(), jet);
    EXPECT_GT(found[0]->transform().position().z, 4.0f);  // away from the muzzle
}

TEST_F(WeaponsTest,
       TheSeekerLocksOnAfterHoldingATargetInViewAndItsMissileHomesAndReadsTheJetsSpeed) {
    GameObject* enemy =
        makeUnit("enemy", jet->transform().position() + glm::vec3(30, 0, 300), 50.0f);
    // One frame is enough to aim at the enemy but not to lock it; the lock comes after further
    // frames with it in view.
    backend.step();
    EXPECT_EQ(rack->aimTarget(), enemy);
    EXPECT_EQ(rack->lockedTarget(), nullptr);
    backend.run(40);
    ASSERT_EQ(rack->lockedTarget(), enemy);
    jet->getComponent<FlightSystem>()->Speed = 70.0f;
    weapons->CurrentWeapon = 1;
    weapons->LaunchWeapon();
    auto missiles = engine.findObjectsOfType<Missile>();
    ASSERT_EQ(missiles.size(), 1u);
    EXPECT_EQ(missiles[0]->Target.get(), enemy);
    EXPECT_FLOAT_EQ(missiles[0]->ShooterSpeed, 70.0f);
    // Off to the side of the nose, it is still struck.
    backend.run(180);
    EXPECT_TRUE(level.units == std::vector<std::string>{"enemy"});
}

TEST_F(WeaponsTest, ALauncherCreatedDuringTheTutorialDropsItsLockPicture) {
    auto picture = std::make_shared<Sprite>();
    for (int done : {0, 1}) {
        // With 0 the tutorial is still to be finished and the picture goes; with 1 it is done and
        // the picture stays.
        store->setInt(kTutorialDoneKey, done);
        WeaponLauncher* built = nullptr;
        // The launcher's start-up waits for the scope to close, by which time the picture is set
        // and can be dropped.
        engine.buildScope([&] {  // as a scene builder sets its fields
            built = engine.createObject("rack")->addComponent<WeaponLauncher>();
            built->TargetLockedTexture = picture;
        });
        EXPECT_EQ(built->TargetLockedTexture != nullptr, done == 1) << done;
    }
}

}  // namespace
}  // namespace kes::test
