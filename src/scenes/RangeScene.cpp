/*
 * Builds a practice area and keeps it stocked. buildRange lays down the terrain and its collider,
 * then adds the player's jet, the chase camera, the targets, any enemy aircraft and, if asked, the
 * interface. RangeMaster registers as the flight level, so it is told when units and targets are
 * destroyed or the game is over; it counts them and starts timed sequences that spawn replacements
 * or reload the scene. The spawn functions are static because buildRange uses them for the first
 * set and the sequences for later ones.
 */
#include "scenes/RangeScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "aircraft/FlightView.h"
#include "aircraft/PlayerController.h"
#include "aircraft/ValueLerp.h"
#include "kits/flightkit/AIController.h"
#include "kits/flightkit/DamageManager.h"
#include "kits/flightkit/FlightHUD.h"
#include "kits/flightkit/FlightLevel.h"
#include "kits/flightkit/FlightSystem.h"
#include "kits/flightkit/PlayerDead.h"
#include "kits/flightkit/PlayerManager.h"
#include "kits/flightkit/Projectile.h"
#include "kits/flightkit/Target.h"
#include "kits/flightkit/WeaponController.h"
#include "kits/flightkit/WeaponLauncher.h"
#include "kits/touchinput/ButtonShortcut.h"
#include "kits/touchinput/TouchControls.h"
#include "kits/touchinput/TouchInput.h"
#include "levelplay/LevelContent.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UiFactory.h"
#include "progress/Preferences.h"
#include "scenes/PlayerJet.h"

namespace kes {

namespace {

// The sky and look, the visible terrain and the height lookup in ground() all use this one value,
// so targets stand on the terrain that is drawn.
constexpr Environment kRangeGround = Environment::Green;
// The player starts at this height. Drones circle around 140 to 160, and enemy aircraft start
// between 160 and 187.
constexpr float kFlightHeight = 140.0f;

std::shared_ptr<Material> lit() {
    static auto m = [] {
        auto mat = std::make_shared<Material>("Lit");
        mat->doubleSided = true;
        return mat;
    }();
    return m;
}

// Terrain below zero counts as zero, which is also the top of the flat ground collider, so no
// target is placed under that surface.
float ground(float x, float z) {
    return std::max(0.0f, groundHeight(kRangeGround, x, z));
}

void flyingBody(GameObject* o) {
    auto* rb = o->addComponent<Rigidbody>();
    rb->useGravity = false;
    rb->freezeRotation = true;
}

// Circles a point at a steady height, bobbing a little: something to shoot at.
class Drift : public Component {
public:
    glm::vec3 centre{0.0f};
    float radius = 120.0f;
    float speed = 18.0f;  // units per second along the circle
    float phase = 0.0f;
    void update() override {
        // Speed along the circle divided by radius gives radians per second, so radius must not be
        // zero. With the defaults, 18 / 120 = 0.15, and a lap takes about 42 seconds.
        phase += speed / radius * Time::deltaTime();
        const glm::vec3 at =
            centre + glm::vec3(std::cos(phase) * radius, 6.0f * std::sin(phase * 3.0f),
                               std::sin(phase) * radius);
        // The direction of travel along the circle: at phase 0 the drone is at +x from the centre
        // and faces +z. The bobbing is left out, so the nose stays level.
        const glm::vec3 ahead(-std::sin(phase), 0.0f, std::cos(phase));
        transform().setPositionAndRotation(at, lookRotation(ahead));
    }
};

// What the range keeps: respawning what was shot, a running tally and a fresh start after
// the jet is lost.
class RangeMaster : public Component, public FlightLevel {
public:
    RangeOptions options;
    Ref<Text> tally;

    // The registration is kept for as long as this component lives and dropped in onDestroy, so
    // that no reports go to a destroyed object.
    void awake() override { registration_ = FlightLevel::registerWith(engine(), *this); }
    void onDestroy() override { registration_.reset(); }

    // Every reported unit counts as a kill, but only those with a Drift component are replaced.
    // Enemy aircraft have none and stay gone.
    void unitDestroyed(GameObject& unit) override {
        ++kills_;
        if (unit.getComponent<Drift>()) startSequence(respawnDrone());
    }
    void targetDestroyed(GameObject& target, bool) override {
        ++targets_;
        // The object's name doubles as its kind, because spawnGroundTarget names it so. Renaming a
        // target would change what comes back in its place.
        startSequence(respawnTarget(target.name(), target.transform().position()));
    }
    void gameOver() override {
        if (!restarting_) startSequence(restart());
    }

    void update() override {
        // Without the interface there is no tally label, and the counts simply go unshown.
        if (Text* t = tally.get())
            t->text = "KILLS " + std::to_string(kills_) + "   TARGETS " + std::to_string(targets_);
    }

private:
    Sequence respawnDrone() {
        co_await seconds(4.0);
        spawnDrone(engine(), kills_);
    }
    // The name and position are taken by value because the sequence outlasts the destroyed target
    // by six seconds; a reference could be dangling by the time it resumes.
    Sequence respawnTarget(std::string kind, glm::vec3 where) {
        co_await seconds(6.0);
        spawnGroundTarget(engine(), kind, where);
    }
    // The flag is raised before the wait, so further game-over reports during the three seconds do
    // not start a second reload. The counts live in this object and begin at zero in the new
    // scene.
    Sequence restart() {
        restarting_ = true;
        co_await seconds(3.0);
        engine().scenes().loadScene("range");
    }

public:
    static GameObject* spawnDrone(Engine& engine, int n);
    static GameObject* spawnGroundTarget(Engine& engine, const std::string& kind, glm::vec3 at);

private:
    int kills_ = 0, targets_ = 0;
    bool restarting_ = false;
    Registry::Registration registration_;
};

GameObject* RangeMaster::spawnDrone(Engine& engine, int n) {
    static auto mesh = makeHelicopterMesh(rgb(0xc0392b));
    GameObject* o = engine.createObject("Drone");
    engine.buildScope([&] {
        o->setTag("Enemy");
        o->addComponent<MeshRenderer>(mesh, lit());
        o->addComponent<SphereCollider>(6.0f);
        auto* dm = o->addComponent<DamageManager>();
        dm->HP = 40.0f;
        auto* drift = o->addComponent<Drift>();
        // The index, or the kill count at a respawn, is turned into an angle that scatters the
        // drones. For n = 1 the angle is 1.7 radians, the centre about (-19, 150, 399) and the
        // radius 100. Height repeats after three drones and radius after four.
        const float a = 1.7f * static_cast<float>(n);
        drift->centre = {std::cos(a) * 150.0f, kFlightHeight + 10.0f * static_cast<float>(n % 3),
                         250.0f + std::sin(a) * 150.0f};
        drift->radius = 80.0f + 20.0f * static_cast<float>(n % 4);
        drift->phase = a;
        // Puts the drone on its circle at once; otherwise it would stay at the origin until its
        // first regular update.
        drift->update();
    });
    return o;
}

// Only x and z of the given place are used; the height comes from the terrain. A kind other than
// "Tank" or "Bunker" gets the missile site's mesh.
GameObject* RangeMaster::spawnGroundTarget(Engine& engine, const std::string& kind, glm::vec3 at) {
    static auto tank = makeTankMesh(), bunker = makeBunkerMesh(), site = makeMissileSiteMesh();
    GameObject* o = engine.createObject(kind);
    engine.buildScope([&] {
        o->setTag("Target");
        o->transform().setPosition({at.x, ground(at.x, at.z), at.z});
        const auto& mesh = kind == "Tank" ? tank : kind == "Bunker" ? bunker : site;
        o->addComponent<MeshRenderer>(mesh, lit());
        // Raising the centre by half the height makes the box span 0 to 6 above the target's base
        // instead of sinking halfway into the ground.
        o->addComponent<BoxCollider>(glm::vec3(10.0f, 6.0f, 10.0f))->center = {0, 3, 0};
        o->addComponent<Target>()->HP = 3;
    });
    return o;
}

// An enemy fighter's gun, which never runs dry.
void armEnemy(Engine& engine, GameObject* aircraft) {
    auto* gun = engine.createObject("Gun", &aircraft->transform())->addComponent<WeaponLauncher>();
    gun->transform().setLocalPosition({0.0f, -0.3f, 8.0f});
    gun->Missile = gunRoundPrefab(3.0f);
    gun->FireRate = 0.3f;
    gun->Spread = 1.5f;
    gun->InfinityAmmo = true;
    aircraft->addComponent<WeaponController>();
}

// The jet the gameplay scene flies for this index, shown at the range's start line.
GameObject* buildJet(Engine& engine, const JetContent& jet) {
    GameObject* obj = buildPlayerJet(engine, jet, "Jet");
    // The start line lies well short of the targets: drone circles are centred between z = 100 and
    // 400, and the first row of ground targets stands at z = 150.
    obj->transform().setPosition({0.0f, kFlightHeight, -500.0f});
    // Practice is free: the range's launchers never run dry, so they never draw on the
    // stored "Bullets" and "Missiles", and no tutorial hides the lock marker here.
    for (WeaponLauncher* launcher : obj->getComponentsInChildren<WeaponLauncher>(true)) {
        // The jet is still inactive here and is shown only after this loop, so the launchers have
        // these settings before it goes live.
        launcher->InfinityAmmo = true;
        launcher->DropLockTextureInTutorial = false;
    }
    obj->setActive(true);
    return obj;
}

// The jet index the range flies: the option's, else the selected one, kept in the hangar.
std::size_t rangeJet(const RangeOptions& options, std::size_t jetCount) {
    // A negative option means the stored selection, or jet 0 when no store is open. The second
    // check also covers a stored value that is negative or past the end: with 12 jets, index 12 is
    // logged and becomes 0. That fallback needs a list with at least one jet.
    int index = options.jet;
    if (index < 0) index = KeyValueStore::hasCurrent() ? Preferences::GetCurrentPlayer() : 0;
    if (index < 0 || static_cast<std::size_t>(index) >= jetCount) {
        Log::error("range: jet ", index, " does not exist; flying jet 0");
        index = 0;
    }
    return static_cast<std::size_t>(index);
}

void buildEnemyAircraft(Engine& engine, int n, bool fire) {
    static auto mesh = [] {
        // The preset is copied before it is recoloured, so other jets built from it keep their own
        // colours.
        JetParams p = jetPreset(7);
        p.body = rgb(0x5a5f66);
        p.stripe = rgb(0xb01e1e);
        return makeJetMesh(p);
    }();
    GameObject* o = engine.createObject("EnemyJet");
    o->setTag("Enemy");
    // Enemies are spread around a ring centred at z = 600, about ten to a lap. The width grows by
    // 7 per aircraft, so later laps do not land on earlier ones. For n = 1 the place is about
    // (252, 163, 772), with a heading of 35 degrees.
    const float a = 0.61f * static_cast<float>(n);
    o->transform().setPositionAndRotation(
        {std::cos(a) * (300.0f + 7.0f * n), kFlightHeight + 20.0f + 3.0f * (n % 10),
         600.0f + std::sin(a) * 300.0f},
        quatFromEuler({0.0f, glm::degrees(a), 0.0f}));
    o->addComponent<MeshRenderer>(mesh, lit());
    o->addComponent<CapsuleCollider>(1.5f, 14.0f, 2);
    flyingBody(o);
    auto* f = o->addComponent<FlightSystem>();
    f->Speed = f->MoveSpeed = 45.0f;
    o->addComponent<DamageManager>()->HP = 60.0f;
    armEnemy(engine, o);
    auto* ai = o->addComponent<AIController>();
    // The gun is fitted either way; holding fire is done by cutting the attack range to zero.
    if (!fire) ai->AttackRange = 0.0f;
}

// The jet must already be at its start position, since the camera is placed from it: 5 above, 10
// behind, looking at a point 10 ahead. FlightView then gets the jet as its target.
GameObject* buildChaseCamera(Engine& engine, GameObject* jet) {
    GameObject* chase = engine.createObject("ChaseCamera");
    chase->setTag("MainCamera");
    chase->transform().setPosition(jet->transform().position() + glm::vec3(0.0f, 5.0f, -10.0f));
    chase->transform().lookAt(jet->transform().position() + glm::vec3(0.0f, 0.0f, 10.0f));
    auto* cam = chase->addComponent<Camera>();
    cam->farClipPlane = kPlayerViewDistance;
    chase->addComponent<AudioListener>();
    auto* rig = chase->addComponent<FlightView>();
    rig->Target = jet;
    rig->positionTargetUp = glm::vec3(0.0f, 0.5f, -1.0f);
    engine.createObject("ValueLerp")->addComponent<ValueLerp>();
    return chase;
}

// Expects a jet from buildPlayerJet: its FlightHUD and DamageManager are used without a null
// check. The widgets made here are handed to those two components and to the range master, which
// writes the tally.
void buildInterface(Engine& engine, GameObject* jet, RangeMaster* master) {
    using ui::at;
    const Color dim = rgb(0xffffff, 0.55f);
    GameObject* canvas = ui::canvas(engine, "RangeCanvas", 1);

    Image* stick =
        ui::image(canvas, "Joystick", at({0, 0}, {170, 170}, {220, 220}), ringSprite(), dim);
    Image* knob = ui::image(&stick->gameObject(), "Knob", at({0.5f, 0.5f}, {0, 0}, {90, 90}),
                            circleSprite(), rgb(0xffffff, 0.7f));
    stick->gameObject().addComponent<TouchStick>()->handle = knob->rectTransform();

    GameObject* fire = ui::element(canvas, "FireControls", at({1, 0}, {-190, 170}, {340, 280}));
    // Positions are offsets from the middle of the FireControls area, and the last argument is the
    // input name the button presses. "Fire1" must stay with the missiles and "Fire4" with the gun,
    // to match the jet's controls.
    auto control = [&](const char* name, glm::vec2 pos, float size, Icon icon, Color color,
                       const char* button) {
        Button* b = ui::iconButton(fire, name, at({0.5f, 0.5f}, pos, {size, size}), icon, color);
        b->gameObject().addComponent<TouchButton>(button);
        return b;
    };
    control("Gun", {60, -40}, 130, Icon::Crosshair, rgb(0xd0382b), "Fire4");
    control("Missile", {-90, 40}, 95, Icon::Arrow, rgb(0x2f80d0), "Fire1");
    control("Roll", {60, 110}, 85, Icon::Replay, rgb(0xe0a020), "Roll");
    Button* view = ui::iconButton(canvas, "View", at({1, 1}, {-70, -70}, {80, 80}), Icon::Camera,
                                  rgb(0x3d4650));
    view->onClick.addListener([] {
        // The pilot is looked up at each press instead of being captured, so the button does
        // nothing when there is none.
        if (PlayerController* pilot = PlayerController::instance) pilot->ChangeVieew();
    });
    view->gameObject().addComponent<ButtonShortcut>("View");

    auto* hud = jet->getComponent<FlightHUD>();
    hud->SpeedText = ui::label(canvas, "Speed", at({0, 1}, {130, -40}, {240, 40}), "", 24,
                               colors::white, TextAnchor::MiddleLeft);
    hud->AmmoText = ui::label(canvas, "Ammo", at({0, 1}, {130, -80}, {240, 36}), "", 20,
                              rgb(0xdddddd), TextAnchor::MiddleLeft);
    Image* lock =
        ui::image(canvas, "LockMarker", at({0, 0}, {0, 0}, {80, 80}), nullptr, rgb(0xff4040));
    // The marker can lie over the controls, so it must not catch touches meant for them.
    lock->raycastTarget = false;
    hud->LockMarker = lock;
    ui::panel(canvas, "HealthBack", at({0.5f, 1}, {0, -36}, {320, 18}), rgb(0x000000, 0.45f));
    // The fill is 4 units smaller each way than its backing panel, which leaves a border of 2 on
    // every side.
    Image* health = ui::fillImage(canvas, "Health", at({0.5f, 1}, {0, -36}, {316, 14}),
                                  FillMethod::Horizontal, 1.0f, rgb(0x3cc864));
    health->raycastTarget = false;
    jet->getComponent<DamageManager>()->HealthBar = health;
    master->tally =
        ui::label(canvas, "Tally", at({0.5f, 1}, {0, -70}, {400, 30}), "", 20, rgb(0xeeeeee));
}

}  // namespace

void buildRange(Engine& engine, const RangeOptions& options) {
    PhysicsWorld::of(engine);
    TouchInput::of(engine);
    applyEnvironmentLook(kRangeGround);
    buildEnvironment(engine, kRangeGround, 6000.0f);
    GameObject* ground = engine.createObject("GroundCollider");
    // The box is 10 high, so with its centre at -5 its top lies at exactly zero.
    ground->transform().setPosition({0.0f, -5.0f, 0.0f});
    ground->addComponent<BoxCollider>(glm::vec3(6000.0f, 10.0f, 6000.0f));
    ground->setTag("Ground");

    const std::vector<JetContent>* jets = nullptr;
    try {
        jets = &gameContent().jets;
    } catch (const ContentError& e) {
        // Without jet content the range stops here, with terrain and collider but no jet, camera,
        // targets or range master.
        Log::error("range: ", e.what());
        return;
    }
    auto* master = engine.createObject("Range")->addComponent<RangeMaster>();
    master->options = options;
    GameObject* jet = buildJet(engine, (*jets)[rangeJet(options, jets->size())]);
    buildChaseCamera(engine, jet);
    for (int i = 0; i < options.drones; ++i) RangeMaster::spawnDrone(engine, i);
    const char* kinds[] = {"Tank", "Bunker", "MissileSite"};
    // Targets stand in rows of three, at x = -60, 0 and 60, with 90 between rows, so each column
    // holds one kind. Index 4 is a bunker at x = 0, z = 240.
    for (int i = 0; i < options.groundTargets; ++i)
        RangeMaster::spawnGroundTarget(engine, kinds[i % 3],
                                       {-60.0f + 60.0f * static_cast<float>(i % 3), 0.0f,
                                        150.0f + 90.0f * static_cast<float>(i / 3)});
    for (int i = 0; i < options.enemyAircraft; ++i)
        buildEnemyAircraft(engine, i, options.enemiesFire);
    if (options.interface) buildInterface(engine, jet, master);
}

void buildRangeScene(Engine& engine) {
    buildRange(engine, RangeOptions{});
}

}  // namespace kes
