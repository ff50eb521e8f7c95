/*
 * Adds the looks, radio calls and panel animations to a gameplay scene that is already built.
 * addGamePlayEffects() creates the GamePlayPresentation first, and the helpers then fill its
 * references and its list of calls. Its start() reads the current level and picks from what was
 * prepared: which look to enable, which objective to speak and whether the helicopter call stays.
 * KillCallout works apart from this, watching the level's kill total. The panel effects hang on
 * objects found through the two managers, and missing ones are skipped.
 */
#include "scenes/GamePlayEffects.h"

#include <string>
#include <vector>

#include "effects/Animator.h"
#include "effects/LookupStrip.h"
#include "effects/MobilePostProcessing.h"
#include "effects/PlayAnimatins.h"
#include "effects/PlayVoice.h"
#include "effects/StarSound.h"
#include "effects/UITextTypeWriter.h"
#include "effects/VoiceLines.h"
#include "effects/myTextAnim.h"
#include "levelplay/GameManager.h"
#include "levelplay/LevelContent.h"
#include "levelplay/LevelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/content/ContentReader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextureFiles.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "progress/StoreKeys.h"

namespace kes {

namespace {

// Falls back to the generated strip both when the file can't be loaded and when its size is wrong.
// In the second case the loader may leave why empty, and the message then names the size.
std::shared_ptr<Texture2D> gradeStrip(Grade grade) {
    std::string why;
    auto strip = loadPngTexture(contentDir() / gradeFileName(grade), &why);
    if (!strip || strip->width() != 256 || strip->height() != 16) {
        Log::error("post-processing: ", why.empty() ? "grade strip is not 256 x 16" : why,
                   "; using the grade the program makes");
        strip = gradeLookupStrip(grade);
    }
    return strip;
}

// Sun-baked: a warm grade, a soft glow off the sand and sky, a brown-edged vignette. The
// grade strips carry the contrast and saturation too, which saves the colour filter's work.
void tuneDesert(MobilePostProcessing& p) {
    p.Bloom = true;
    p.BloomColor = rgb(0xffe2b8);
    p.BloomAmount = 0.35f;
    // Three passes at a quarter, an eighth and a quarter of the screen: the widest glow
    // for the fewest pixels drawn.
    p.BloomDiffuse = 0.7f;
    p.BloomThreshold = 0.85f;
    p.BloomSoftness = 0.5f;
    p.LUT = true;
    p.LutAmount = 0.8f;
    p.SourceLut = gradeStrip(Grade::WarmDesert);
    p.Vignette = true;
    p.VignetteColor = rgb(0x4a3018);
    p.VignetteAmount = 0.0f;
    p.VignetteSoftness = 0.5f;
}

// Cool and lush: a green-teal grade, a lighter glow, a softer vignette.
void tuneGreen(MobilePostProcessing& p) {
    p.Bloom = true;
    p.BloomColor = rgb(0xe8fff0);
    p.BloomAmount = 0.3f;
    p.BloomDiffuse = 0.7f;
    p.BloomThreshold = 0.85f;
    p.BloomSoftness = 0.5f;
    p.LUT = true;
    p.LutAmount = 0.8f;
    p.SourceLut = gradeStrip(Grade::CoolGreen);
    p.Vignette = true;
    p.VignetteColor = rgb(0x142a20);
    p.VignetteAmount = 0.0f;
    p.VignetteSoftness = 0.5f;
}

// One entry per level, in level order, so level 1 is found at index 0.
struct LevelCalls {
    std::string objective;  // its short spoken form
    bool helicopters = false;
};

// Chooses, once the level is known, which look the camera draws and what the wingman says.
class GamePlayPresentation : public Component {
public:
    Ref<MobilePostProcessingDESERT> desert;
    Ref<MobilePostProcessinggREEN> green;
    Ref<VoiceLine> objectiveCall, helicopterCall;
    Ref<PlayVoice> radio;
    std::vector<LevelCalls> calls;

    // Needs LevelManager::Instance with its levels filled; without them both looks stay off, as
    // addPostProcessing() left them.
    void start() override {
        LevelManager* lm = LevelManager::Instance;
        if (!lm || lm->myLevels.empty()) return;
        const int env = lm->currentRecord().envNum;
        // Unless the player chose, post-processing is on wherever the frame can afford it:
        // on a software rasteriser its full-screen passes halve the frame rate.
        const int byDefault = RenderSettings::softwareRasteriser ? 0 : keys::kPostProcessingDefault;
        const bool on = KeyValueStore::current().getInt(keys::kPostProcessing, byDefault) != 0;
        // Environment 2 gets the desert look and 1 the green one; any other value leaves both off,
        // so the two never run together.
        if (auto* d = desert.get()) d->setEnabled(on && env == 2);
        if (auto* g = green.get()) g->setEnabled(on && env == 1);
        // Level numbers start at 1. A level of 0 would give -1, which turns into a huge unsigned
        // value and is caught by the range check below.
        const auto n = static_cast<std::size_t>(lm->curLevel - 1);
        if (n >= calls.size()) return;
        // The objective's voice object was made with an empty line and is still inactive, so the
        // text has to be in place before the radio switches it on.
        if (auto* line = objectiveCall.get()) line->line = calls[n].objective;
        if (!calls[n].helicopters)
            if (auto* voice = radio.get()) voice->Sound3 = nullptr;
    }
};

// Calls out kills on the radio, at most one call every few seconds.
class KillCallout : public Component {
public:
    Ref<AudioSource> source;
    int seen = 0;
    double quietUntil = 0.0;

    void update() override {
        LevelManager* lm = LevelManager::Instance;
        AudioSource* s = source.get();
        if (!lm || !s) return;
        if (lm->totalKills <= seen) return;
        // Noted before the quiet check, so kills during the pause are dropped and not called late.
        // With kills at 10, 12 and 15 seconds, calls come at 10 and 15, and the one at 12 stays
        // silent.
        seen = lm->totalKills;
        const double now = engine().time().time;
        if (lm->isComp || now < quietUntil) return;
        // The clip is made at the first call and kept for later ones.
        if (!s->clip) s->clip = voiceClip(voice::kTargetDestroyed);
        s->play();
        quietUntil = now + 4.0;
    }
};

// Returns an inactive object whose source is set to play on waking, so activating the object is
// what makes it speak. The caller decides when that happens.
GameObject* voiceObject(Engine& engine, GameObject* parent, const std::string& name,
                        const std::string& line) {
    auto* o = engine.createObject(name, &parent->transform());
    o->addComponent<VoiceLine>()->line = line;
    auto* source = o->addComponent<AudioSource>();
    source->playOnAwake = true;
    o->setActive(false);
    return o;
}

void addPostProcessing(GameObject& camera, GamePlayPresentation& show) {
    auto* desert = camera.addComponent<MobilePostProcessingDESERT>();
    tuneDesert(*desert);
    // Both looks are fully tuned here but stay off until GamePlayPresentation::start() knows the
    // environment.
    desert->setEnabled(false);
    auto* green = camera.addComponent<MobilePostProcessinggREEN>();
    tuneGreen(*green);
    green->setEnabled(false);
    show.desert = desert;
    show.green = green;
}

void addRadio(Engine& engine, GameObject& root, GamePlayPresentation& show,
              const GameContent& content) {
    auto* radio = engine.createObject("WingmanRadio", &root.transform());
    auto* voice = radio->addComponent<PlayVoice>();
    // "Mission start" as the level's units appear, then the task, then the threat.
    voice->Sound1 = voiceObject(engine, radio, "MissionStartCall", voice::kMissionStart);
    voice->waitForSound1 = 4.0f;
    // Left empty because the level isn't chosen yet; start() fills it in through objectiveCall.
    auto* objective = voiceObject(engine, radio, "ObjectiveCall", "");
    voice->Sound2 = objective;
    voice->waitForSound2 = 1.8f;
    auto* helis = voiceObject(engine, radio, "HelicopterCall", voice::kHelicopterInbound);
    voice->Sound3 = helis;
    voice->waitForSound3 = 3.2f;
    show.radio = voice;
    show.objectiveCall = objective->getComponent<VoiceLine>();
    show.helicopterCall = helis->getComponent<VoiceLine>();
    // The order of this list must match the level numbers, since start() looks entries up by
    // curLevel - 1.
    for (const auto& level : content.levels.levels) {
        LevelCalls c{shortObjective(level.objective), false};
        // One helicopter in the first wave is enough to set the flag; later waves aren't looked
        // at.
        for (const auto& u : level.firstWave.units) c.helicopters |= u.kind == UnitKind::Helicopter;
        show.calls.push_back(std::move(c));
    }
    auto* callout = radio->addComponent<KillCallout>();
    // A source of its own, so a kill call doesn't replace the clip of a mission call.
    callout->source = radio->addComponent<AudioSource>();
}

// The objective and the result messages type out; the complete panel's stars sound in turn.
void addPanels(Engine& engine, LevelManager& lm, GameManager& gm) {
    if (auto* label = lm.objecivePanelText.get())
        label->gameObject().addComponent<UITextTypeWriter>();
    if (auto* banner = gm.compInstruction.get())
        if (auto* label = banner->getComponentInChildren<Text>(true)) {
            label->gameObject().addComponent<UITextTypeWriter>()->typingSpeed = 30.0f;
        }
    if (auto* anim = gm.Complete_anim_panel.get())
        if (auto* label = anim->getComponentInChildren<Text>(true)) {
            auto* typed = label->gameObject().addComponent<myTextAnim>();
            // The text is copied before the label is cleared; the other way round there would be
            // nothing left to type.
            typed->txt = label->text;
            label->text.clear();
            // Shown with the panel, so it speaks as the panel comes up.
            voiceObject(engine, anim, "MissionCompleteCall", voice::kMissionComplete)
                ->setActive(true);
        }
    if (auto* panel = gm.pnLevelComplete.get()) {
        const float xs[] = {-70.0f, 0.0f, 70.0f};
        GameObject* stars[3] = {};
        for (int i = 0; i < 3; ++i) {
            auto* star =
                ui::icon(panel, "Star" + std::to_string(i + 1),
                         ui::at({0.5f, 0.5f}, {xs[i], 160.0f + (i == 1 ? 12.0f : 0.0f)}, {56, 56}),
                         Icon::Star, rgb(0xffc83d));
            // The star's object is kept so that the three sound components below can each be given
            // their own.
            stars[i] = &star->gameObject();
            stars[i]->addComponent<Animator>();
            auto* chime = stars[i]->addComponent<AudioSource>();
            chime->clip = synthClip(Sfx::CoinChink);
            // Each chime is higher than the last, at pitches 1.0, 1.12 and 1.24.
            chime->setPitch(1.0f + 0.12f * static_cast<float>(i));
            chime->playOnAwake = true;
            // Hidden until its turn; because the source plays on waking, showing the star also
            // sounds it.
            stars[i]->setActive(false);
        }
        panel->addComponent<StarSound>()->StarSound_1 = stars[0];
        panel->addComponent<StarSoundd>()->StarSound_1 = stars[1];
        panel->addComponent<StarSounddd>()->StarSound_1 = stars[2];
        if (auto* label = panel->transform().find("RewardTitle"))
            label->gameObject().addComponent<UITextTypeWriter>()->typingSpeed = 20.0f;
    }
    // The new jet's bars pop in one by one with a tick.
    if (auto* offer = gm.RewardCarPanel.get()) {
        auto* row = offer->addComponent<PlayAnimatins>();
        row->TimeToAnimate = 0.35f;
        // The order here is the order of the entries in row->UI: speed, break, handling. A missing
        // bar is left out and the others move up.
        for (const Ref<Image>* bar : {&gm.SpeedBar, &gm.BreakBar, &gm.HandlingBar}) {
            Image* image = bar->get();
            if (!image) continue;
            auto* animator = image->gameObject().addComponent<Animator>();
            animator->setEnabled(false);
            // Zero scale hides the bar while its object stays active; animator and tick start
            // disabled, so neither runs before the bar's turn.
            image->transform().setLocalScale(glm::vec3(0.0f));
            auto* tick = image->gameObject().addComponent<AudioSource>();
            tick->clip = synthClip(Sfx::Click);
            tick->playOnAwake = true;
            tick->setEnabled(false);
            row->UI.push_back(&image->gameObject());
        }
    }
}

}  // namespace

// Call this once the managers hold their panels, because addPanels() reads those references
// immediately and doesn't look again.
void addGamePlayEffects(Engine& engine, GameObject& camera, LevelManager& lm, GameManager& gm,
                        const GameContent& content) {
    auto* root = engine.createObject("Presentation");
    auto* show = root->addComponent<GamePlayPresentation>();
    addPostProcessing(camera, *show);
    addRadio(engine, *root, *show, content);
    addPanels(engine, lm, gm);
}

}  // namespace kes
