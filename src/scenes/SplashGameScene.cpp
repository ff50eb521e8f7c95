/*
 * Builds the two scenes shown before play. In the splash scene a hidden group of sea, jet and
 * camera is filmed into a texture, and a picture on the canvas shows that texture. The picture,
 * captions, skip button, loading screens and privacy panel are created switched off and handed to
 * one SplashScene component, whose buttons call back into it. That component must exist before the
 * parts that point to it. The loading scene is a separate canvas whose LoadingScene is given a
 * looping video and an empty bar.
 */
#include "scenes/SplashGameScene.h"

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/VideoPlayer.h"
#include "platform/services/AppServices.h"
#include "platform/ui/UiFactory.h"
#include "startup/IntroClip.h"
#include "startup/LoadingScene.h"
#include "startup/OpenSceneManager.h"
#include "startup/SplashScene.h"
#include "startup/SplashWiring.h"
#include "startup/StartupContent.h"

namespace kes {

namespace {

using ui::at;

const Color kGold = rgb(0xffc83a);
const Color kNight = rgb(0x0e1822);

// The clip: a hangar jet low over the sea, filmed into the player's texture.
GameObject* introVideo(Engine& engine) {
    GameObject* video = engine.createObject("splashVideo");
    auto* player = video->addComponent<VideoPlayer>();
    // Shared by three parts: the fly-by camera draws into it, the player holds it and the canvas
    // picture shows it. It is 16:9 like the screen, so scaling it up to 1280 by 720 keeps the
    // proportions.
    player->targetTexture = std::make_shared<RenderTexture>(960, 540);
    player->targetTexture->name = "intro";
    player->drawsTitleCard = false;
    // No clip is assigned to the player, so the length is given by hand.
    player->length = 13.0f;
    video->addComponent<MANAGEfRAME>();

    GameObject* sea = buildEnvironment(engine, Environment::Sea, 4000.0f);
    // The sea, the jet and the camera are all children of the video object, so switching that one
    // object on or off takes the whole filmed world with it.
    sea->transform().setParent(&video->transform());

    auto material = std::make_shared<Material>("Lit");
    material->doubleSided = true;  // thin wings and fins are seen from both sides
    material->setFloat("_Specular", 0.3f);
    GameObject* jet = engine.createObject("IntroJet", &video->transform());
    jet->addComponent<MeshRenderer>(makeJetMesh(jetPreset(3)), material);

    GameObject* cam = engine.createObject("IntroCamera", &video->transform());
    auto* camera = cam->addComponent<Camera>();
    camera->targetTexture = player->targetTexture;
    camera->clearFlags = CameraClear::Skybox;
    camera->skybox = makeSkyMaterial(Environment::Sea);
    camera->fieldOfView = 50.0f;

    // The jet and the camera get no position here; both are handed to the fly-by component.
    auto* flyBy = video->addComponent<IntroFlyBy>();
    flyBy->jet = jet;
    flyBy->camera = cam;
    // Left until the end, when the components have what they need; the caller gets the object
    // switched off.
    video->setActive(false);
    return video;
}

// Returns the notice hidden. The accept button only reports to splash and doesn't close the panel
// itself. splash is kept as a bare pointer, so it must not be null and must live as long as the
// button.
GameObject* privacyNotice(GameObject* canvas, const StartupContent& text, SplashScene* splash) {
    GameObject* root = ui::fill(canvas, "privacyPanel");
    // Covers the whole 1280 by 720 layout, and at 0.85 opacity what lies behind still shines
    // through a little.
    ui::image(root, "Shade", at({0.5f, 0.5f}, {0, 0}, {1280, 720}), nullptr, rgb(0x05080c, 0.85f));
    auto* card = ui::panel(root, "Card", at({0.5f, 0.5f}, {0, 0}, {900, 560}), rgb(0x1e2a38));
    GameObject* c = &card->gameObject();
    ui::label(c, "Title", at({0.5f, 1}, {0, -30}, {820, 60}), text.noticeTitle, 40, kGold)->bold =
        true;
    auto* body = ui::label(c, "Text", at({0.5f, 1}, {0, -100}, {800, 300}), text.noticeText, 22,
                           colors::white, TextAnchor::UpperLeft);
    body->lineSpacing = 1.15f;
    auto* link = ui::button(c, "openPrivacyPolicy", at({0.5f, 0}, {0, 150}, {520, 50}),
                            text.noticeLink, rgb(0x2a3a4e));
    // The address is copied into the listener, which therefore doesn't depend on the text object
    // later. Without app services a click does nothing.
    link->onClick.addListener([address = text.privacyPolicyAddress] {
        if (auto* app = AppServices::current()) app->openAddress(address);
    });
    // Also written out in full, so it can be read even when the link can't be opened.
    ui::label(c, "Address", at({0.5f, 0}, {0, 112}, {700, 30}), text.privacyPolicyAddress, 18,
              rgb(0x7fb6ff));
    ui::button(c, "privacyOk", at({0.5f, 0}, {0, 40}, {420, 70}), text.noticeAccept, rgb(0x3fb950))
        ->onClick.addListener([splash] { splash->privacyOk(); });
    root->setActive(false);
    return root;
}

GameObject* loadingScreen(GameObject* canvas) {
    GameObject* root = ui::fill(canvas, "loadingScreen");
    ui::image(root, "Back", at({0.5f, 0.5f}, {0, 0}, {1280, 720}), nullptr, kNight);
    ui::label(root, "Title", at({0.5f, 0.5f}, {0, 80}, {900, 100}), "KESTROVANE", 72, kGold)->bold =
        true;
    ui::label(root, "Text", at({0.5f, 0.5f}, {0, -10}, {600, 50}), "Loading...", 32);
    ui::panel(root, "BarBack", at({0.5f, 0.5f}, {0, -70}, {620, 24}), rgb(0x2a3644));
    auto* screen = root->addComponent<SplashLoadingScreen>();
    // Lies exactly over BarBack and starts at zero, so only the dark track is seen until the
    // component is given progress to show.
    screen->bar = ui::fillImage(root, "Bar", at({0.5f, 0.5f}, {0, -70}, {620, 24}),
                                FillMethod::Horizontal, 0.0f, rgb(0x3fb950));
    root->setActive(false);
    return root;
}

}  // namespace

void buildSplashGameScene(Engine& engine) {
    const StartupContent& text = startupContent();
    RenderSettings::reset();
    applyEnvironmentLook(Environment::Sea);
    // Made before the canvas parts, since the picture and the captions both need its player.
    GameObject* video = introVideo(engine);

    auto* canvas = ui::canvas(engine, "SplashCanvas");
    ui::image(canvas, "Back", at({0.5f, 0.5f}, {0, 0}, {1280, 720}), nullptr, kNight);
    ui::label(canvas, "Title", at({0.5f, 0.5f}, {0, 20}, {900, 100}), "KESTROVANE", 80, kGold)
        ->bold = true;
    // Added ahead of the skip button and the privacy panel, whose listeners capture this pointer.
    auto* splash = canvas->addComponent<SplashScene>();
    splash->splashVideo = video;

    auto* picture = ui::rawImage(canvas, "vidObj", at({0.5f, 0.5f}, {0, 0}, {1280, 720}),
                                 video->getComponent<VideoPlayer>()->targetTexture);
    // The picture spans the screen and must not catch clicks meant for the buttons.
    picture->raycastTarget = false;
    splash->vidObj = &picture->gameObject();
    picture->gameObject().setActive(false);

    auto* caption = ui::label(canvas, "textObj", at({0.5f, 0}, {0, 90}, {1100, 60}), "", 34);
    caption->outline = true;
    // Sits on the caption object itself, so it is switched off and on together with the text. It
    // gets the player as well as the lines, to match them to the playback.
    auto* captions = caption->gameObject().addComponent<IntroCaptions>();
    captions->player = video->getComponent<VideoPlayer>();
    captions->captions = text.captions;
    splash->textObj = &caption->gameObject();
    caption->gameObject().setActive(false);

    auto* skip = ui::button(canvas, "mskipButton", at({1, 0}, {-40, 40}, {180, 60}), text.skipText,
                            rgb(0x2a3644, 0.85f));
    // Skipping goes through SplashScene and leaves the video object alone here.
    skip->onClick.addListener([splash] { splash->startGame(); });
    skip->gameObject().addComponent<SkipControls>();
    splash->mskipButton = &skip->gameObject();
    skip->gameObject().setActive(false);

    auto* indicator =
        ui::label(canvas, "loading", at({0.5f, 0}, {0, 40}, {400, 40}), "Loading...", 24);
    splash->loading = &indicator->gameObject();
    indicator->gameObject().setActive(false);

    // These two cover the full screen, so they are created last, to lie above the title, the
    // picture and the skip button.
    splash->loadingScreen = loadingScreen(canvas);
    splash->privacyPanel = privacyNotice(canvas, text, splash);
}

// Makes no camera or render settings of its own: the scene is a canvas with an opaque backdrop
// over the full layout.
void buildLoadingScene(Engine& engine) {
    auto* canvas = ui::canvas(engine, "LoadingCanvas");
    ui::image(canvas, "Back", at({0.5f, 0.5f}, {0, 0}, {1280, 720}), nullptr, rgb(0x05080c));
    auto* loading = canvas->addComponent<LoadingScene>();

    GameObject* video = ui::element(canvas, "video", at({0.5f, 0.5f}, {0, 110}, {480, 270}));
    auto* player = video->addComponent<VideoPlayer>();
    player->targetTexture = std::make_shared<RenderTexture>(480, 270, false);
    player->isLooping = true;
    video->addComponent<MANAGEfRAME>();
    // A child of the video object, so hiding that object hides the picture too.
    ui::rawImage(video, "Picture", at({0.5f, 0.5f}, {0, 0}, {480, 270}), player->targetTexture)
        ->raycastTarget = false;
    loading->video = video;

    ui::label(canvas, "Text", at({0.5f, 0.5f}, {0, -80}, {600, 60}), "Loading...", 40);
    ui::panel(canvas, "BarBack", at({0.5f, 0.5f}, {0, -150}, {620, 30}), rgb(0x2a3644));
    // Starts empty over a track of the same size; LoadingScene holds the pointer through which the
    // fill can be moved.
    loading->LoadingBar =
        ui::fillImage(canvas, "LoadingBar", at({0.5f, 0.5f}, {0, -150}, {620, 30}),
                      FillMethod::Horizontal, 0.0f, rgb(0x3fb950));
}

}  // namespace kes
