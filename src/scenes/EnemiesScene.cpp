/*
 * Sets up a showcase in which nothing is played: sea, marker display, parked jet, camera,
 * helicopters, clouds and repeating blasts. All positions near the jet are offsets from kJetAt, so
 * moving that constant moves jet, camera and attackers together, while the two base guards stand
 * at fixed world positions. The helper helicopter() builds the body and its marker, and the caller
 * adds the flight behaviour, which is what tells attackers from guards.
 */
#include "scenes/EnemiesScene.h"

#include "enemies/Blast.h"
#include "enemies/CloudsContent.h"
#include "enemies/HelicopterAIFly.h"
#include "enemies/HelicopterAIFlyForBase.h"
#include "enemies/MarkerHud.h"
#include "enemies/Target2.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

namespace kes {

namespace {

// The parked jet's position, 200 units up; an attacker offset of (16, -30, 14) therefore starts at
// (16, 170, 14).
constexpr glm::vec3 kJetAt{0.0f, 200.0f, 0.0f};

class RotorSpin : public Component {
public:
    float degreesPerSecond = 900.0f;
    void update() override {
        // Scaled by frame time, so the speed doesn't depend on the frame rate: at 60 frames a
        // second each step is 15 degrees.
        transform().rotate({0.0f, degreesPerSecond * Time::deltaTime(), 0.0f});
    }
};

// Sets blasts off around the helicopters now and then, as kills would.
class BlastShow : public Component {
public:
    void start() override { invokeRepeating(&BlastShow::goOff, 1.5, 2.5); }
    void goOff() {
        const auto targets = engine().findGameObjectsWithTag("Enemy");
        if (targets.empty()) return;
        // Takes the first three targets in turn: with five found the picks run 0, 1, 2, 0, and
        // with two they run 0, 1, 0. The empty check above also keeps the divisor from being zero.
        const GameObject* near =
            targets[static_cast<std::size_t>(next_++) % std::min<std::size_t>(targets.size(), 3)];
        spawnBlast(engine(), near->transform().position() + glm::vec3(0.0f, 0.0f, 12.0f));
    }

private:
    int next_ = 0;
};

// One material shared by jet, bodies and rotors, so a change to it shows on all of them.
std::shared_ptr<Material> lit() {
    static auto material = std::make_shared<Material>("Lit");
    return material;
}

GameObject* helicopter(Engine& engine, glm::vec3 at, float yaw, Color body, Color marker) {
    // The rotor mesh is the same for all and is built once; the body mesh depends on the colour
    // and is built per call.
    static auto rotorMesh = makeRotorMesh();
    GameObject* o = engine.createObject("Helicopter");
    o->setTag("Enemy");
    o->transform().setPositionAndRotation(at, quatFromEuler({0.0f, yaw, 0.0f}));
    o->addComponent<MeshRenderer>(makeHelicopterMesh(body), lit());
    // A child of the body, so it follows the flight while RotorSpin turns it alone.
    GameObject* rotor = engine.createObject("Rotor", &o->transform());
    rotor->transform().setLocalPosition({0.0f, 2.4f, 0.0f});
    rotor->addComponent<MeshRenderer>(rotorMesh, lit());
    rotor->addComponent<RotorSpin>();
    o->addComponent<Target2>()->targetColor = marker;
    return o;
}

}  // namespace

void buildEnemiesScene(Engine& engine) {
    applyEnvironmentLook(Environment::Sea);
    buildEnvironment(engine, Environment::Sea, 8000.0f);

    // The marker layer first, so that it hears every target being enabled.
    GameObject* hud = ui::canvas(engine, "Heads-up display", 1);
    buildMarkerHud(engine, hud);

    GameObject* jet = engine.createObject("Player jet");
    jet->setTag("Player");
    jet->transform().setPosition(kJetAt);
    jet->addComponent<MeshRenderer>(makeJetMesh(jetPreset(3)), lit());

    GameObject* eye = engine.createObject("Main Camera");
    eye->setTag("MainCamera");
    // The camera sits at (0, 216, -46) and looks at (0, 184, 30), 32 down over 76 forward, a tilt
    // of about 23 degrees that takes in the attackers below the jet.
    eye->transform().setPosition(kJetAt + glm::vec3(0.0f, 16.0f, -46.0f));
    eye->transform().lookAt(kJetAt + glm::vec3(0.0f, -16.0f, 30.0f));
    eye->addComponent<Camera>()->farClipPlane = 6000.0f;

    // Attackers already near their circle, one still on its way in.
    const Color olive = rgb(0x4d5a3a);
    helicopter(engine, kJetAt + glm::vec3(16, -30, 14), 40, olive, colors::red)
        ->addComponent<HelicopterAIFly>();
    helicopter(engine, kJetAt + glm::vec3(-18, -28, 6), -70, olive, colors::red)
        ->addComponent<HelicopterAIFly>();
    helicopter(engine, kJetAt + glm::vec3(40, -10, 90), 200, olive, colors::red)
        ->addComponent<HelicopterAIFly>();
    // A base guard far ahead, and one off to the left behind the jet.
    helicopter(engine, {260, 140, 650}, 180, rgb(0x6b5a3a), colors::yellow)
        ->addComponent<HelicopterAIFlyForBase>();
    helicopter(engine, {-700, 160, -200}, 90, rgb(0x6b5a3a), rgb(0xff8a1e))
        ->addComponent<HelicopterAIFlyForBase>();

    makeCloudField(engine, cloudsContent());
    engine.createObject("Blasts")->addComponent<BlastShow>();
}

}  // namespace kes
