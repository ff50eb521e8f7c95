/*
 * Wears down units, jets and ground targets and checks what follows: messages, level reports,
 * destruction and the health display. Damage arrives by direct ApplyDamage calls, by gun rounds
 * that fly for a number of frames, by a crash or by a trigger overlap. The fixture's fake level
 * records the reports, and the tests read them from its lists and counters. Hit points are set
 * before the first backend step, since the starting value is the base for the health shares.
 */
#include "FlightKitFixture.h"

#include "kits/flightkit/PlayerDead.h"
#include "platform/ui/Image.h"

namespace kes::test {
namespace {

class Listener : public Component {
public:
    int deaths = 0;
    void awake() override {
        // Subscribing in awake puts the handler in place before the test deals its first hit; a
        // count rather than a flag is what shows up a second message.
        onMessage("OnDead", [this](const std::any&) { ++deaths; });
    }
};

class DamageTest : public FlightKitTest {};

TEST_F(DamageTest, AtZeroHitPointsTheUnitSendsOnDeadOnceBlastsReportsAndIsDestroyed) {
    GameObject* unit = makeUnit("heli", {0, 0, 0}, 30.0f);
    auto* listener = unit->addComponent<Listener>();
    auto* dm = unit->getComponent<DamageManager>();
    backend.step();
    dm->ApplyDamage(20.0f);
    EXPECT_EQ(listener->deaths, 0);
    // The 30 points fell to 10 with the first hit and run out on this one. The further hit and the
    // direct Dead call reach a unit that is already dead and must add no second message, blast or
    // report.
    dm->ApplyDamage(20.0f);
    dm->ApplyDamage(20.0f);
    dm->Dead();
    EXPECT_EQ(listener->deaths, 1);
    EXPECT_EQ(blasts, 1);
    EXPECT_EQ(level.units, std::vector<std::string>{"heli"});
    // The reference is taken while the dead unit still exists, because destruction waits for the
    // frame; after the step it reads as empty.
    Ref<GameObject> ref(unit);
    backend.step();
    EXPECT_FALSE(ref);
}

TEST_F(DamageTest, GunRoundsWearAUnitDownButNeverTheirOwnJet) {
    GameObject* jet = makeJet("jet", {0, 0, -60});
    auto* own = jet->addComponent<DamageManager>();
    GameObject* unit = makeUnit("heli", {0, 0, 40}, 25.0f);
    backend.step();
    auto* weapons = jet->getComponent<WeaponController>();
    for (int i = 0; i < 30; ++i) {
        weapons->LaunchWeaponGun();
        backend.step();
    }
    // Rounds still in the air get half a second more to cover the 100 units between the jet and
    // the unit.
    backend.run(30);
    EXPECT_EQ(level.units, std::vector<std::string>{"heli"});
    // The jet's hit points are not set in this test, so 100 is the untouched default.
    EXPECT_FLOAT_EQ(own->HP, 100.0f);
    (void)unit;
}

TEST_F(DamageTest, TheLostPlayerJetFailsTheLevelOnlyWhileItRuns) {
    for (bool over : {false, true}) {
        // A fresh level clears the counts of the previous pass, so both passes are judged from
        // zero.
        level = FakeLevel{};
        level.comp = over;
        GameObject* jet = makeJet("jet", {0, 0, 0});
        jet->addComponent<PlayerDead>();
        auto* dm = jet->addComponent<DamageManager>();
        backend.step();
        dm->ApplyDamage(1000.0f);
        EXPECT_EQ(level.gameOvers, over ? 0 : 1) << over;
        // True in both passes for different reasons: the first loss ends the level, the second
        // finds it already ended.
        EXPECT_TRUE(level.comp);
        EXPECT_TRUE(level.units.empty());  // the player's loss is no kill
        backend.step();
    }
}

TEST_F(DamageTest, ThePlayersHealthIsReportedAndFilledEveryFrame) {
    GameObject* jet = makeJet("jet", {0, 0, 0});
    auto* dm = jet->addComponent<DamageManager>();
    dm->HP = 80.0f;
    backend.step();
    dm->ApplyDamage(10.0f);
    backend.step();
    ASSERT_EQ(level.health.size(), 2u);
    // Reports are percentages of the starting 80: full in the first frame, then 70 / 80 = 87.5
    // after the hit.
    EXPECT_FLOAT_EQ(level.health[0], 100.0f);
    EXPECT_FLOAT_EQ(level.health[1], 87.5f);
}

// The bar is current ÷ starting hit points; a blast's nick shows until a hit takes points.
TEST_F(DamageTest, TheHealthBarShowsTheShareLeftAndKeepsABlastsNickUntilTheNextHit) {
    GameObject* jet = makeJet("jet", {0, 0, 0});
    auto* dm = jet->addComponent<DamageManager>();
    dm->HP = 80.0f;
    GameObject* barObject = engine.createObject("HealthBar");
    auto* bar = barObject->addComponent<Image>();
    dm->HealthBar = bar;
    backend.step();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    dm->ApplyDamage(40.0f);
    backend.step();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
    // Writing the fill directly plays the part of the blast. The three frames that follow would
    // undo it if the bar were rewritten every frame; the next hit then sets it from the points, 20
    // / 80 = 0.25.
    bar->setFillAmount(0.45f);  // a blast close by
    backend.run(3);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.45f);
    dm->ApplyDamage(20.0f);
    backend.step();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.25f);
}

TEST_F(DamageTest, ACrashCostsHitPointsByImpactSpeed) {
    GameObject* jet = makeJet("jet", {0, 0, 0});
    auto* dm = jet->addComponent<DamageManager>();
    dm->CollisionDamage = 1.0f;
    engine.createObject("hill")
        ->addComponent<BoxCollider>(glm::vec3(50, 50, 2))
        ->transform()
        .setPosition({0, 0, 20});
    auto* f = jet->getComponent<FlightSystem>();
    // Both speeds and the body's velocity start at 40, so the jet need not accelerate and meets
    // the hill, 20 units off, well inside the one-second run.
    f->MoveSpeed = f->Speed = 40.0f;
    jet->getComponent<Rigidbody>()->setVelocity({0, 0, 40});
    backend.run(60);
    // More than 30 of the default 100 points must go; the exact loss is left open.
    EXPECT_LT(dm->HP, 70.0f);
}

class GroundTargetTest : public FlightKitTest {
protected:
    // Fires the jet's gun straight ahead for half a second.
    void strafe(GameObject* jet) {
        auto* weapons = jet->getComponent<WeaponController>();
        for (int i = 0; i < 30; ++i) {
            weapons->LaunchWeaponGun();
            backend.step();
        }
        // The rounds fired last need these extra frames to cross the 140 units to the target.
        backend.run(20);
    }
};

TEST_F(GroundTargetTest, AGunRoundTaggedBulletDestroysAGroundTargetAndReportsIt) {
    GameObject* jet = makeJet("jet", {0, 0, -80});
    jet->getComponent<FlightSystem>()->Speed = 0.0f;
    Ref<GameObject> bunker = makeTarget("bunker", {0, 0, 60});
    strafe(jet);
    EXPECT_FALSE(bunker);
    EXPECT_EQ(level.targets, std::vector<std::string>{"bunker"});
    EXPECT_EQ(level.gameOvers, 0);
    EXPECT_EQ(blasts > 0, true);
}

TEST_F(GroundTargetTest, StrikingThePlayersOwnTargetFailsTheLevelWhateverTheLatch) {
    // Set beforehand to contrast with a lost jet, whose report is held back once the level is
    // over: striking this target still counts as a failure.
    level.comp = true;
    GameObject* jet = makeJet("jet", {0, 0, -80});
    jet->getComponent<FlightSystem>()->Speed = 0.0f;
    makeTarget("base", {0, 0, 60}, true);
    strafe(jet);
    EXPECT_EQ(level.gameOvers, 1);
    EXPECT_EQ(level.targets, std::vector<std::string>{"base/player"});
}

TEST_F(GroundTargetTest, OnlyObjectsTaggedBulletStrikeATarget) {
    GameObject* target = makeTarget("bunker", {0, 0, 0});
    GameObject* crate = engine.createObject("crate");
    crate->addComponent<SphereCollider>(1.0f)->isTrigger = true;
    crate->transform().setPosition({0, 0, 30});
    backend.step();
    crate->transform().setPosition({0, 0, 0});
    backend.run(3);
    EXPECT_FALSE(target->getComponent<Target>()->isDestroyed());
    // The tag is set while the crate overlaps the target, so the crate is moved out and back to
    // begin a new overlap that carries it.
    crate->setTag("Bullet");
    crate->transform().setPosition({0, 0, 30});
    backend.run(2);
    crate->transform().setPosition({0, 0, 0});
    backend.run(2);
    EXPECT_EQ(level.targets, std::vector<std::string>{"bunker"});
}

}  // namespace
}  // namespace kes::test
