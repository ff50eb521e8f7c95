/*
 * Builds a demonstration scene out of several small worlds placed far apart on the x axis, each
 * with its own camera. The screen is cut into bands of a 1280 by 720 layout: three landscapes
 * along the top 320 units, the line-up of models in the 230 below, and a plain strip of 170 at the
 * bottom for widgets. Another camera films a jet into a texture. buildShowcaseScene makes the
 * worlds first, because interface() needs the close-up and video textures to show them as pictures
 * on the canvas.
 */
#include "scenes/ShowcaseScene.h"

#include <cmath>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/VideoPlayer.h"
#include "platform/ui/UiFactory.h"

namespace kes {

namespace {

// Turns its object about the vertical axis.
class Turntable : public Component {
public:
    float degreesPerSecond = 20.0f;
    void update() override {
        // Scaled by the frame time, so the speed doesn't depend on the frame rate: at 700 degrees
        // per second a frame of 1/60 s turns the object by about 11.7 degrees.
        transform().rotate(glm::vec3(0.0f, degreesPerSecond * Time::deltaTime(), 0.0f));
    }
};

// Sweeps a filled image back and forth so fills can be seen moving.
class FillSweep : public Component {
public:
    // Not owned; while it is null, update() does nothing.
    Image* image = nullptr;
    // Seconds for one full sweep there and back. It is a divisor, so it must not be zero.
    float period = 4.0f;
    void update() override {
        // Swings between 0.05 and 0.95, so the image is never quite empty or full. With a period
        // of 4, one second gives sin(pi/2) = 1 and a fill of 0.95.
        if (image)
            image->setFillAmount(0.5f + 0.45f * std::sin(Time::time() * 6.2831853f / period));
    }
};

// Distance along x between the worlds. The landscape cameras see no further than 3000, so a
// neighbour 20000 away can't show up in their views.
constexpr float kEnvSpacing = 20000.0f;

// The jets, vehicles and buildings share the one material made here, so changing a property later
// changes the look of them all.
std::shared_ptr<Material> modelMaterial() {
    auto m = std::make_shared<Material>("Lit");
    // Thin wings and fins are seen from both sides.
    m->doubleSided = true;
    m->setFloat("_Specular", 0.3f);
    m->setFloat("_Rim", 0.2f);
    return m;
}

// The position is applied with setPosition even when there is a parent. A part that must sit
// relative to its parent needs a local position afterwards, as the rotor in helicopter() gets. The
// yaw is in degrees.
GameObject* model(Engine& engine, const std::string& name, std::shared_ptr<Mesh> mesh, glm::vec3 at,
                  float yaw, std::shared_ptr<Material> mat, Transform* parent = nullptr) {
    GameObject* o = engine.createObject(name, parent);
    o->transform().setPosition(at);
    o->transform().setEulerAngles({0.0f, yaw, 0.0f});
    o->addComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    return o;
}

GameObject* helicopter(Engine& engine, glm::vec3 at, float yaw, std::shared_ptr<Material> mat) {
    GameObject* heli = model(engine, "Helicopter", makeHelicopterMesh(), at, yaw, mat);
    GameObject* rotor =
        model(engine, "Rotor", makeRotorMesh(), {0, 0, 0}, 0, mat, &heli->transform());
    // Replaces the zero position passed above: the rotor sits 1.75 over the helicopter's origin
    // and, being its child, goes where the helicopter goes.
    rotor->transform().setLocalPosition({0.0f, 1.75f, 0.0f});
    // The turntable is on the rotor alone, so the body keeps still.
    rotor->addComponent<Turntable>()->degreesPerSecond = 700.0f;
    return heli;
}

// Scatters puffs by formula and not at random, so the same seed gives the same sky on every run
// and screenshots can be compared.
void clouds(Engine& engine, glm::vec3 centre, int count, float spread, std::uint32_t seed,
            std::shared_ptr<Material> mat) {
    for (int i = 0; i < count; ++i) {
        // Each puff is turned 2.399 radians, about 137 degrees, from the one before, so successive
        // puffs don't fall in a line. The seed only shifts the starting angle. The reach in x
        // grows with the index (0.4, 0.55, 0.7, 0.85 of the spread), while z stays within half the
        // spread and the height within 8 of the centre.
        const float a = float(i) * 2.399f + float(seed);
        const glm::vec3 p =
            centre + glm::vec3(std::cos(a) * spread * (0.4f + 0.15f * float(i)),
                               8.0f * std::sin(a * 1.7f), std::sin(a) * spread * 0.5f);
        // Every puff gets a mesh seed of its own. The callers' seeds 11, 21 and 31 are far enough
        // apart for their three or four puffs not to share one.
        GameObject* c = model(engine, "Cloud", makeCloudPuffMesh(seed + i), p, a * 40.0f, mat);
        // Sizes run 14, 19, 24 and then start again.
        const float s = 14.0f + 5.0f * float(i % 3);
        c->transform().setLocalScale({s, s, s});
    }
}

// One environment with its own sky, seen through a third of the top of the screen.
void environmentView(Engine& engine, Environment e, int slot, std::shared_ptr<Material> models,
                     std::shared_ptr<Material> cloudMat) {
    // Slots 0, 1 and 2 lie at 20000, 40000 and 60000. The negative side of the axis is left to the
    // line-up and the close-up.
    const float ox = kEnvSpacing * float(slot + 1);
    GameObject* env = buildEnvironment(engine, e, 4000.0f);
    env->transform().setPosition({ox, 0.0f, 0.0f});
    // One sun lights the whole showcase; the environments' own would add up.
    if (slot != 0)
        for (auto* l : env->getComponentsInChildren<Light>()) l->setEnabled(false);

    // Takes x and z from the environment's own centre, so ox must not be included. Callers add ox
    // only to the position they place an object at.
    auto ground = [&](float x, float z) { return groundHeight(e, x, z); };
    const float camZ = -150.0f;
    // Everything of interest sits 50 to 80 m in front of the camera.
    GameObject* cam = engine.createObject(std::string("Camera ") + environmentSceneName(e));
    // Where the ground lies below zero, the height is counted from zero: ground at -30 puts the
    // camera at 20 and not at -10.
    cam->transform().setPosition({ox, std::max(ground(0.0f, camZ), 0.0f) + 20.0f, camZ});
    // The aim point is 210 m ahead; over level ground it is 10 m lower than the camera, which tips
    // the view down by about 3 degrees.
    cam->transform().lookAt({ox, std::max(ground(0.0f, 0.0f), 0.0f) + 10.0f, 60.0f});
    auto* c = cam->addComponent<Camera>();
    // Fractions of the screen, from the bottom left. Slot 1 covers x from 1/3 to 2/3. The band
    // starts at 400 of 720, where the line-up's ends, and reaches the top.
    c->rect = {float(slot) / 3.0f, 400.0f / 720.0f, 1.0f / 3.0f, 320.0f / 720.0f};
    c->depth = 1.0f + float(slot);
    // Sky and fog are set on the camera because three environments are on screen at once, while
    // the scene-wide look can only be that of one.
    c->skybox = makeSkyMaterial(e);
    c->fogColor = environmentLook(e).fogColor;
    c->farClipPlane = 3000.0f;

    // Adds ox itself, unlike model(), helicopter() and clouds(), which expect it in the position
    // they are given. The last turn tilts the jet by 25 degrees.
    auto jetAt = [&](int index, glm::vec3 p, float yaw) {
        GameObject* j =
            model(engine, "Jet", makeJetMesh(jetPreset(index)), {ox + p.x, p.y, p.z}, yaw, models);
        j->transform().rotate(glm::vec3(0.0f, 0.0f, 25.0f));
    };
    // There is no default case: an environment not listed here would get its landscape and camera
    // but no models.
    switch (e) {
        case Environment::Sea:
            // Over the sea the heights are plain numbers; the two land cases measure theirs from
            // the ground.
            helicopter(engine, {ox - 10.0f, 26.0f, -95.0f}, 150.0f, models);
            jetAt(2, {16.0f, 40.0f, -80.0f}, -60.0f);
            clouds(engine, {ox + 40.0f, 110.0f, 250.0f}, 4, 90.0f, 11, cloudMat);
            break;
        case Environment::Green:
            // The x and z given to ground() repeat those of the position without ox. Change them
            // together, or the vehicle will float or sink in.
            model(engine, "Tank", makeTankMesh(), {ox - 14.0f, ground(-14.0f, -100.0f), -100.0f},
                  30.0f, models);
            model(engine, "MissileSite", makeMissileSiteMesh(),
                  {ox + 16.0f, ground(16.0f, -92.0f), -92.0f}, -20.0f, models);
            model(engine, "Bunker", makeBunkerMesh(), {ox + 1.0f, ground(1.0f, -70.0f), -70.0f},
                  10.0f, models);
            // Here the ground height is only a base taken close by, not right under the jet, and
            // the 33 m on top keep it clear of the slopes.
            jetAt(7, {-6.0f, ground(0.0f, -100.0f) + 33.0f, -95.0f}, 70.0f);
            clouds(engine, {ox, ground(0.0f, 300.0f) + 120.0f, 300.0f}, 4, 100.0f, 21, cloudMat);
            break;
        case Environment::Desert:
            model(engine, "Tank", makeTankMesh(rgb(0xa98c5a)),
                  {ox + 10.0f, ground(10.0f, -95.0f), -95.0f}, -35.0f, models);
            model(engine, "MissileSite", makeMissileSiteMesh(),
                  {ox - 16.0f, ground(-16.0f, -85.0f), -85.0f}, 25.0f, models);
            jetAt(4, {2.0f, ground(0.0f, -90.0f) + 34.0f, -85.0f}, -110.0f);
            clouds(engine, {ox - 30.0f, ground(0.0f, 320.0f) + 130.0f, 320.0f}, 3, 90.0f, 31,
                   cloudMat);
            break;
    }
}

// The twelve jets, the helicopter, the ground targets and a cloud in a lit hall.
void lineup(Engine& engine, std::shared_ptr<Material> models, std::shared_ptr<Material> cloudMat) {
    // The line-up makes no light of its own and relies on the sun that slot 0 keeps.
    const glm::vec3 o(-kEnvSpacing, 0.0f, 0.0f);
    // The floor needs its own material, since a colour set on the shared one would tint the models
    // too.
    auto floor = std::make_shared<Material>("Lit");
    floor->setColor(rgb(0x56606b));
    model(engine, "Floor", makePlaneMesh(600.0f), o, 0.0f, floor);
    // Two rows of six. Jet 7 is row 1, column 1, so it stands at x -33, y 2, z -10 from the
    // centre. The camera is on the positive z side, which makes row 0 the front row; the back row
    // is 0.5 higher.
    for (int i = 0; i < 12; ++i) {
        const int row = i / 6, col = i % 6;
        const glm::vec3 p = o + glm::vec3(-50.0f + 17.0f * float(col), 1.5f + 0.5f * float(row),
                                          16.0f - 26.0f * float(row));
        GameObject* j =
            model(engine, "Jet " + std::to_string(i), makeJetMesh(jetPreset(i)), p, 150.0f, models);
        j->addComponent<Turntable>()->degreesPerSecond = 12.0f;
    }
    // The jets end at x 35, so the helicopter and the ground targets stand to the side of them,
    // from x 52 on.
    helicopter(engine, o + glm::vec3(58.0f, 4.0f, 14.0f), 200.0f, models);
    model(engine, "Tank", makeTankMesh(), o + glm::vec3(52.0f, 0.0f, -16.0f), 215.0f, models);
    model(engine, "MissileSite", makeMissileSiteMesh(), o + glm::vec3(70.0f, 0.0f, -30.0f), 200.0f,
          models);
    model(engine, "Bunker", makeBunkerMesh(), o + glm::vec3(82.0f, 0.0f, -6.0f), 200.0f, models);
    GameObject* puff = model(engine, "Cloud", makeCloudPuffMesh(5),
                             o + glm::vec3(84.0f, 14.0f, 22.0f), 0.0f, cloudMat);
    puff->transform().setLocalScale({4.0f, 4.0f, 4.0f});
    GameObject* missile = model(engine, "Missile", makeMissileMesh(),
                                o + glm::vec3(40.0f, 6.0f, 26.0f), 120.0f, models);
    missile->transform().setLocalScale({2.0f, 2.0f, 2.0f});

    GameObject* cam = engine.createObject("Camera lineup");
    // The one camera of this scene that gets the tag; the listener below is on it as well.
    cam->setTag("MainCamera");
    cam->transform().setPosition(o + glm::vec3(-22.0f, 30.0f, 84.0f));
    cam->transform().lookAt(o + glm::vec3(-22.0f, 2.0f, -4.0f));
    auto* c = cam->addComponent<Camera>();
    // From 170 to 400 of 720: directly above the bottom strip and directly below the landscapes.
    c->rect = {0.0f, 170.0f / 720.0f, 1.0f, 230.0f / 720.0f};
    c->clearFlags = CameraClear::SolidColor;
    c->backgroundColor = rgb(0x2b3540);
    c->fieldOfView = 30.0f;
    c->depth = 0.0f;
    // The same colour as the background, so whatever the fog swallows blends into it.
    c->fogColor = rgb(0x2b3540);
    cam->addComponent<AudioListener>();
}

// A close-up drawn into a render texture, shown by a picture on the interface.
std::shared_ptr<RenderTexture> closeUp(Engine& engine, std::shared_ptr<Material> models) {
    // One spacing beyond the line-up, at x -40000.
    const glm::vec3 o(-2.0f * kEnvSpacing, 0.0f, 0.0f);
    GameObject* jet = model(engine, "CloseUp Jet", makeJetMesh(jetPreset(11)), o, 0.0f, models);
    jet->addComponent<Turntable>()->degreesPerSecond = 30.0f;
    // A 16:9 texture, close to the shape of the 236 by 132 picture that shows it, so the jet isn't
    // visibly stretched.
    auto target = std::make_shared<RenderTexture>(320, 180);
    target->name = "close-up";
    GameObject* cam = engine.createObject("Camera close-up");
    cam->transform().setPosition(o + glm::vec3(0.0f, 9.0f, -24.0f));
    cam->transform().lookAt(o);
    auto* c = cam->addComponent<Camera>();
    c->clearFlags = CameraClear::Skybox;
    c->skybox = makeSkyMaterial(Environment::Green);
    // With a target texture the camera draws there and takes up no part of the screen.
    c->targetTexture = target;
    c->depth = -1.0f;
    return target;
}

// Lays out the widgets in units of the 1280 by 720 layout. The positions are fixed numbers that
// must agree with the camera bands, so moving a band means moving the widgets over it.
void interface(Engine& engine, std::shared_ptr<RenderTexture> closeUpTexture,
               std::shared_ptr<RenderTexture> video) {
    using namespace ui;
    GameObject* canvas = ui::canvas(engine, "Showcase Canvas", 0);
    const glm::vec2 bl(0.0f, 0.0f);
    // Measures from the bottom left corner of the parent: of the screen for children of the
    // canvas, of the panel for children of the side panel.
    auto place = [&](float x, float y, float w, float h) {
        Place p{bl, {x, y}, {w, h}};
        return p;
    };

    // Captions over the three environments.
    const char* names[] = {"SEA", "GREEN HILLS", "DESERT"};
    for (int i = 0; i < 3; ++i) {
        // 426.7 is a third of 1280, so each caption starts 12 units inside its view: at 12, 438.7
        // and 865.4. The order of the names must match the slots given out in buildShowcaseScene.
        Text* t = label(canvas, std::string("Caption ") + names[i],
                        place(426.7f * float(i) + 12.0f, 672.0f, 300.0f, 40.0f), names[i], 26.0f,
                        colors::white, TextAnchor::UpperLeft);
        t->bold = true;
        t->outline = true;
    }
    Text* title = label(canvas, "Title", place(880.0f, 360.0f, 390.0f, 44.0f), "KESTROVANE", 38.0f,
                        rgb(0xffd34a), TextAnchor::MiddleCenter);
    title->bold = true;
    title->outline = true;
    title->outlineColor = rgb(0x5a2d00);

    // Right column: icons, fills and bars.
    GameObject* side =
        &panel(canvas, "Side Panel", place(838.0f, 172.0f, 434.0f, 180.0f), rgb(0x1e2a38, 0.92f))
             ->gameObject();
    const Icon icons[] = {Icon::Coin,  Icon::Diamond, Icon::Lock,      Icon::Star,
                          Icon::Arrow, Icon::Gear,    Icon::Play,      Icon::Back,
                          Icon::Pause, Icon::Home,    Icon::Replay,    Icon::Close,
                          Icon::Check, Icon::Plus,    Icon::Crosshair, Icon::Camera};
    // The count must match the icon array. Eight go in a row at steps of 52, leaving gaps of 8;
    // the last one sits at x 374, y 74 and ends at 418, inside the panel's 434.
    for (int i = 0; i < 16; ++i) {
        const float x = 10.0f + 52.0f * float(i % 8), y = 124.0f - 50.0f * float(i / 8);
        icon(side, std::string("Icon ") + iconName(icons[i]), place(x, y, 44.0f, 44.0f), icons[i]);
    }
    // Shares its rectangle with the radial fill and is made before it, so that the fill lies on
    // top.
    Image* dialBack =
        image(side, "Dial Back", place(10.0f, 8.0f, 60.0f, 60.0f), ringSprite(), rgb(0x3a4a5c));
    dialBack->raycastTarget = false;
    Image* dial = fillImage(side, "Radial Fill", place(10.0f, 8.0f, 60.0f, 60.0f),
                            FillMethod::Radial360, 0.7f, rgb(0x4fd16a), circleSprite());
    dial->fillOrigin = 2;
    // From its first update the sweep sets the fill, so the 0.7 given above is only a starting
    // value.
    side->addComponent<FillSweep>()->image = dial;
    Image* barBack = panel(side, "Bar Back", place(84.0f, 40.0f, 340.0f, 22.0f), rgb(0x0f1720));
    barBack->raycastTarget = false;
    // The 0.62 and the "62%" in the label are separate constants and have to be changed together.
    fillImage(side, "Horizontal Fill", place(84.0f, 40.0f, 340.0f, 22.0f), FillMethod::Horizontal,
              0.62f, rgb(0xf2b632));
    label(side, "Bar Label", place(84.0f, 40.0f, 340.0f, 22.0f), "HEALTH 62%", 16.0f,
          colors::white);
    Slider* s = slider(side, "Slider", place(84.0f, 10.0f, 340.0f, 20.0f), 0.35f);
    s->updateVisuals();

    // Bottom strip: buttons of each state, a scroll view, pictures of render textures.
    Icon play = Icon::Play;
    // The icon is passed by address, hence the local variable; buttons without an icon leave the
    // argument out.
    Button* playButton = button(canvas, "Play Button", place(10.0f, 110.0f, 200.0f, 54.0f), "PLAY",
                                rgb(0x2f80d0), &play);
    playButton->onClick.addListener([] {});
    Button* pressed = button(canvas, "Pressed Button", place(10.0f, 50.0f, 200.0f, 54.0f),
                             "PRESSED", rgb(0x2f80d0));
    // Gives the button its pressed colour at rest, so that a still picture shows this state
    // without a pointer holding it down.
    pressed->normalColor = pressed->pressedColor;
    Button* locked = button(canvas, "Locked Button", place(220.0f, 110.0f, 200.0f, 54.0f), "LOCKED",
                            rgb(0x2f80d0));
    locked->interactable = false;
    iconButton(canvas, "Settings Button", place(220.0f, 50.0f, 54.0f, 54.0f), Icon::Gear,
               rgb(0x6a4fd1));
    iconButton(canvas, "Back Button", place(282.0f, 50.0f, 54.0f, 54.0f), Icon::Back,
               rgb(0xd1574f));
    iconButton(canvas, "Pause Button", place(344.0f, 50.0f, 54.0f, 54.0f), Icon::Pause,
               rgb(0x4f9fd1));
    Text* small = label(canvas, "Note", place(10.0f, 6.0f, 420.0f, 38.0f),
                        "Left aligned text wraps inside its rect when it runs long.", 15.0f,
                        rgb(0xd8e2ec), TextAnchor::MiddleLeft);
    small->outline = true;

    // The content is 8 rows of 44, 352 high in a window of 160, so there are 192 units to scroll.
    ScrollRect* list =
        scrollView(canvas, "Level List", place(432.0f, 6.0f, 300.0f, 160.0f), {0.0f, 8 * 44.0f});
    GameObject* content = &list->content->gameObject();
    for (int i = 0; i < 8; ++i) {
        // Placed from the top left of the content, downwards. Rows are 38 high at steps of 44, and
        // the last one runs from -314 to -352, exactly to the content's end.
        ui::Place row{{0.0f, 1.0f}, {6.0f, -6.0f - 44.0f * float(i)}, {240.0f, 38.0f}};
        // The first three rows are drawn as open levels with a star, the rest as locked; no saved
        // progress is read.
        Image* r = panel(content, "Row " + std::to_string(i + 1), row,
                         i < 3 ? rgb(0x2e6b3f) : rgb(0x3a4654));
        // With the pivot at the top left, the row's position means that corner and not its middle.
        r->gameObject().getComponent<RectTransform>()->pivot = {0.0f, 1.0f};
        label(&r->gameObject(), "Label", at({0.0f, 0.5f}, {50.0f, 0.0f}, {180.0f, 30.0f}),
              "Level " + std::to_string(i + 1), 20.0f, colors::white, TextAnchor::MiddleLeft)
            ->gameObject()
            .getComponent<RectTransform>()
            ->pivot = {0.0f, 0.5f};
        icon(&r->gameObject(), "Icon", at({0.0f, 0.5f}, {20.0f, 0.0f}, {26.0f, 26.0f}),
             i < 3 ? Icon::Star : Icon::Lock);
    }

    // Stands alone: it isn't connected to the level list beside it.
    Scrollbar* hbar = scrollbar(canvas, "Scrollbar", place(744.0f, 6.0f, 86.0f, 20.0f),
                                ScrollbarDirection::LeftToRight);
    hbar->size = 0.35f;
    hbar->setValueWithoutNotify(0.3f);

    rawImage(canvas, "Render Texture Picture", place(744.0f, 34.0f, 236.0f, 132.0f),
             closeUpTexture);
    label(canvas, "Render Texture Caption", place(748.0f, 140.0f, 200.0f, 24.0f), "render texture",
          15.0f, colors::white, TextAnchor::UpperLeft)
        ->outline = true;
    rawImage(canvas, "Video Picture", place(990.0f, 34.0f, 282.0f, 132.0f), video);
    label(canvas, "Video Caption", place(994.0f, 140.0f, 200.0f, 24.0f), "video", 15.0f,
          colors::white, TextAnchor::UpperLeft)
        ->outline = true;
    Text* coins = label(canvas, "Coins", place(990.0f, 6.0f, 282.0f, 24.0f), "1500", 22.0f,
                        rgb(0xffd34a), TextAnchor::MiddleRight);
    coins->bold = true;
    icon(canvas, "Coin", place(990.0f, 6.0f, 24.0f, 24.0f), Icon::Coin);
}

}  // namespace

void buildShowcaseScene(Engine& engine) {
    // Comes before the other settings, which it would otherwise undo.
    RenderSettings::reset();
    applyEnvironmentLook(Environment::Green);
    // Set after the environment's look, so that this brighter choice is the one that stays.
    RenderSettings::ambientLight = rgb(0x7a8796);

    auto models = modelMaterial();
    auto cloudMat = std::make_shared<Material>("Cloud");
    // Sea must keep slot 0, or another environment must take it: only that slot's sun stays on.
    environmentView(engine, Environment::Sea, 0, models, cloudMat);
    environmentView(engine, Environment::Green, 1, models, cloudMat);
    environmentView(engine, Environment::Desert, 2, models, cloudMat);
    lineup(engine, models, cloudMat);
    auto closeUpTexture = closeUp(engine, models);

    GameObject* videoObject = engine.createObject("Intro Video");
    auto* video = videoObject->addComponent<VideoPlayer>();
    // Has to be set before interface() is called, which takes its own shared pointer to this
    // texture.
    video->targetTexture = std::make_shared<RenderTexture>(256, 144, false);
    video->isLooping = true;

    GameObject* hum = engine.createObject("Engine Hum");
    auto* source = hum->addComponent<AudioSource>();
    source->clip = synthClip(Sfx::EngineHum);
    source->loop = true;
    source->setVolume(0.15f);
    source->playOnAwake = true;

    // The strip under the interface is only a clear: far cheaper than a full-width panel.
    GameObject* backdrop = engine.createObject("Camera backdrop");
    auto* clear = backdrop->addComponent<Camera>();
    // Fills the 170 units left under the line-up's band.
    clear->rect = {0.0f, 0.0f, 1.0f, 170.0f / 720.0f};
    clear->clearFlags = CameraClear::SolidColor;
    clear->backgroundColor = rgb(0x16202a);
    // An empty mask leaves no layer to draw, so the camera only clears its strip to the colour.
    clear->cullingMask = 0;
    clear->depth = -2.0f;

    interface(engine, closeUpTexture, video->targetTexture);
}

}  // namespace kes
