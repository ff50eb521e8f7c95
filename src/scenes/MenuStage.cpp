// The menu's 3D world: a jet on a carrier deck at sea under the auto-spin showcase camera,
// and, out of that camera's reach, the hangar's turntable of twelve jets.
#include <cstdint>
#include <string>

#include "aircraft/FlightView.h"
#include "effects/MaterialTintFader.h"
#include "effects/Rotators.h"
#include "effects/SmoothFloatingAndRotatingEffect.h"
#include "effects/texturesoffset.h"
#include "levelplay/LevelContent.h"
#include "menus/MainMenuUI.h"
#include "menus/MenuBits.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "scenes/MenuSceneParts.h"

namespace kes::menuscene {

namespace {

// The hangar stands high above the sea, beyond the showcase camera's far plane.
const glm::vec3 kHangarAt(0.0f, 6000.0f, 0.0f);
const glm::vec3 kDeckJetAt(0.0f, 10.6f, 0.0f);

std::shared_ptr<Material> litMaterial(Color c = colors::white) {
    auto m = std::make_shared<Material>("Lit");
    m->doubleSided = true;
    m->setColor(c);
    m->setFloat("_Specular", 0.3f);
    return m;
}

GameObject* block(Engine& engine, const std::string& name, glm::vec3 at, glm::vec3 size, Color c,
                  Transform* parent = nullptr) {
    GameObject* o = engine.createObject(name, parent);
    o->transform().setLocalPosition(at);
    o->transform().setLocalScale(size);
    o->addComponent<MeshRenderer>(makeCubeMesh(c), litMaterial());
    return o;
}

std::shared_ptr<Mesh> jetMeshOf(int index) {
    const auto& jets = gameContent().jets;
    const int preset = index < static_cast<int>(jets.size())
                           ? jets[static_cast<std::size_t>(index)].meshPreset
                           : index;
    return makeJetMesh(jetPreset(preset));
}

// Foam streaks across the texture's width, so a sideways scroll runs them along the wake.
std::shared_ptr<Texture2D> makeFoamTexture() {
    constexpr int kW = 64, kH = 8;
    auto tex = std::make_shared<Texture2D>(kW, kH);
    tex->name = "foam";
    tex->wrap = TextureWrap::Repeat;
    auto& px = tex->data();
    for (int j = 0; j < kH; ++j)
        for (int i = 0; i < kW; ++i) {
            const bool streak = ((i * 7 + j * 13) % 16) < 5;
            std::uint8_t* p = &px[(static_cast<std::size_t>(j) * kW + i) * 4];
            p[0] = streak ? 235 : 60;
            p[1] = streak ? 245 : 140;
            p[2] = streak ? 250 : 190;
            p[3] = 255;
        }
    tex->apply();
    return tex;
}

}  // namespace

void buildBackdrop(MenuBuild& b) {
    Engine& engine = b.engine;
    applyEnvironmentLook(Environment::Sea);
    GameObject* backdrop = engine.createObject("Backdrop");
    buildEnvironment(engine, Environment::Sea, 6000.0f)
        ->transform()
        .setParent(&backdrop->transform());

    // The carrier: hull, flight deck with its markings, island.
    Transform* ship = &engine.createObject("Carrier", &backdrop->transform())->transform();
    ship->setLocalPosition({6.0f, 0.0f, 20.0f});
    ship->setLocalEulerAngles({0.0f, -12.0f, 0.0f});
    block(engine, "Hull", {0, 3.5f, 0}, {46, 9, 230}, rgb(0x3b4249), ship);
    block(engine, "Deck", {0, 8.6f, 0}, {54, 1.2f, 240}, rgb(0x4a4f55), ship);
    for (int i = 0; i < 9; ++i)
        block(engine, "DeckLine", {-6.0f, 9.25f, -100.0f + 25.0f * float(i)}, {1.2f, 0.1f, 12.0f},
              rgb(0xe8e8e0), ship);
    block(engine, "EdgeLine", {20.0f, 9.25f, 0.0f}, {0.6f, 0.1f, 230.0f}, rgb(0xe0c040), ship);
    block(engine, "Island", {22.0f, 20.0f, 30.0f}, {8, 22, 34}, rgb(0x555c63), ship);
    block(engine, "Mast", {22.0f, 36.0f, 34.0f}, {1.2f, 12, 1.2f}, rgb(0x30353a), ship);
    // The radar dish on the mast turns a fixed step every frame.
    auto* radar =
        block(engine, "RadarDish", {22.0f, 42.6f, 34.0f}, {7.0f, 1.4f, 0.5f}, rgb(0xc8ccd0), ship)
            ->addComponent<WheelMover>();
    radar->Y = true;
    radar->turnSpeed = 1.5f;
    // The wake astern: foam that streams away from the ship.
    GameObject* wake = engine.createObject("Wake", ship);
    wake->transform().setLocalPosition({0.0f, 0.4f, -175.0f});
    // The plane's width runs along the ship, so the texture scrolls aft.
    wake->transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
    wake->transform().setLocalScale({12.0f, 1.0f, 3.2f});
    auto foam = litMaterial();
    foam->setMainTexture(makeFoamTexture());
    foam->setFloat("_Specular", 0.0f);
    wake->addComponent<MeshRenderer>(makePlaneMesh(10.0f), foam);
    wake->addComponent<texturesoffset>()->scrollSpeed = 0.25f;

    GameObject* jet = engine.createObject("DeckJet", &backdrop->transform());
    jet->transform().setLocalPosition(kDeckJetAt);
    jet->transform().setLocalEulerAngles({0.0f, 150.0f, 0.0f});
    jet->addComponent<MeshRenderer>(jetMeshOf(0), litMaterial());

    // A wingman hangs in the air off the bow, bobbing and swinging slowly about.
    GameObject* wingman = engine.createObject("HoverJet", &backdrop->transform());
    wingman->transform().setLocalPosition(kDeckJetAt + glm::vec3(-18.0f, 6.0f, 26.0f));
    wingman->transform().setLocalEulerAngles({0.0f, 120.0f, 0.0f});
    wingman->addComponent<MeshRenderer>(jetMeshOf(3), litMaterial());
    auto* floating = wingman->addComponent<SmoothFloatingAndRotatingEffect>();
    floating->floatSpeed = 0.8f;
    floating->floatHeight = 1.2f;

    // The showcase camera: on an arm that spins about the deck jet; setMain places it.
    GameObject* rig = engine.createObject("CameraRig", &backdrop->transform());
    // Above the jet, so the camera looks down on the deck; the showcase place lies hundreds
    // of units out, and the arm's scale brings it in.
    rig->transform().setLocalPosition(kDeckJetAt + glm::vec3(0.0f, 15.0f, 0.0f));
    rig->transform().setLocalScale({0.062f, 0.062f, 0.062f});
    auto* spin = rig->addComponent<CameraRotator>();
    spin->speedRotator = 7.0f;
    spin->setEnabled(false);
    GameObject* cam = engine.createObject("mainCam", &rig->transform());
    cam->setTag("MainCamera");
    cam->transform().setLocalPosition({540.7f, 23.54f, -500.0f});
    cam->transform().lookAt(kDeckJetAt + glm::vec3(0.0f, 1.5f, 0.0f));
    // setMain turns the camera by (2.48, -96, 0) when it is shown: start that much before.
    cam->transform().rotate(glm::vec3(-2.48f, 0.0f, 0.0f));
    cam->transform().rotate(glm::vec3(0.0f, 96.0f, 0.0f));
    auto* c = cam->addComponent<Camera>();
    c->clearFlags = CameraClear::Skybox;
    c->skybox = makeSkyMaterial(Environment::Sea);
    c->fogColor = environmentLook(Environment::Sea).fogColor;
    c->fieldOfView = 30.0f;
    c->farClipPlane = 2800.0f;
    cam->addComponent<FreeOrbitCamera>();
    cam->addComponent<AudioListener>();
    backdrop->addComponent<setMain>()->camera = cam;
    b.menu->mainCam = cam;
}

void buildHangarStage(MenuBuild& b) {
    Engine& engine = b.engine;
    Transform* stage = &engine.createObject("HangarStage")->transform();
    stage->setPosition(kHangarAt);
    GameObject* floor = engine.createObject("HangarFloor", stage);
    floor->addComponent<MeshRenderer>(makePlaneMesh(400.0f, rgb(0x2a323b)), litMaterial());
    block(engine, "Turntable Base", {0, 0.3f, 0}, {30, 0.6f, 30}, rgb(0x596673), stage);
    // The highlight plate on the base turns slowly and pulses gold when a jet is bought.
    GameObject* glow =
        block(engine, "TurntableGlow", {0, 0.65f, 0}, {20, 0.1f, 20}, rgb(0x44607e), stage);
    glow->addComponent<ContinuousRotator>()->rotationSpeed = 10.0f;
    auto* pulse = glow->addComponent<MaterialTintFader>();
    pulse->targetMaterial = glow->getComponent<MeshRenderer>()->sharedMaterial;
    pulse->targetColor = rgb(0xffc83a);
    pulse->fadeInDuration = 0.5f;
    pulse->fadeOutDuration = 0.5f;
    b.hangarGlow = pulse;
    for (int i = 0; i < 6; ++i)
        block(engine, "HangarRib", {-60.0f + 24.0f * float(i), 20.0f, 60.0f}, {2, 40, 2},
              rgb(0x3a444f), stage);
    block(engine, "HangarWall", {0, 20, 62}, {160, 40, 1}, rgb(0x1d252e), stage);

    GameObject* turntable = engine.createObject("Turntable", stage);
    turntable->transform().setLocalPosition({0.0f, 2.4f, 0.0f});
    turntable->addComponent<Turntable>()->degreesPerSecond = 14.0f;
    for (int i = 0; i < kJetCount; ++i) {
        GameObject* j = engine.createObject("Jet" + std::to_string(i), &turntable->transform());
        j->addComponent<MeshRenderer>(jetMeshOf(i), litMaterial());
        j->setActive(i == 0);
        b.hangarJets.push_back(j);
    }

    GameObject* cam = engine.createObject("jetCam", stage);
    cam->transform().setLocalPosition({-16.0f, 11.0f, -24.0f});
    cam->transform().lookAt(kHangarAt + glm::vec3(0.0f, 2.0f, 0.0f));
    auto* c = cam->addComponent<Camera>();
    c->clearFlags = CameraClear::SolidColor;
    c->backgroundColor = rgb(0x141b23);
    c->fogColor = rgb(0x141b23);
    c->fieldOfView = 42.0f;
    c->depth = 1.0f;
    c->farClipPlane = 600.0f;
    cam->setActive(false);
    b.menu->jetCam = cam;

    GameObject* pad = engine.createObject("trackPad", stage);
    pad->addComponent<FreeOrbitCamera>()->target = turntable;
    pad->setActive(false);
    b.menu->trackPad = pad;
}

}  // namespace kes::menuscene
