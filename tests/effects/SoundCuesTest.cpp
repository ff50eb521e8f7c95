// Voice lines, star cues and the proximity sound, headless at 60 frames a second.
#include <gtest/gtest.h>

#include "effects/PlayVoice.h"
#include "effects/StarSound.h"
#include "effects/threedsound.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace kes {
namespace {

// Times are checked by counting frames, 60 to the second, so an expected time in seconds is the
// frame number over 60. The engine is declared before the backend that is built on it, and it owns
// the objects that the helpers hand out as plain pointers.
class SoundCues : public ::testing::Test {
protected:
    Engine engine;
    HeadlessBackend backend{engine};
    // A hidden object whose source plays when it is shown.
    GameObject* cue(const std::string& name) {
        auto* o = engine.createObject(name);
        auto* s = o->addComponent<AudioSource>();
        s->clip = makeTone(440.0f, 0.5f);
        s->playOnAwake = true;
        // The object is hidden after its source is set up and before any frame runs, so the sound
        // belongs to the moment a script shows it.
        o->setActive(false);
        return o;
    }
    // The frame (counted from 1 after the start frame) in which each object was first shown.
    // Each one's source must be playing then.
    std::vector<int> firstShown(const std::vector<GameObject*>& objects, int frames) {
        // A -1 means not shown yet. It makes sure that only the first frame is recorded, and it
        // stays in the result if the object never appears.
        std::vector<int> at(objects.size(), -1);
        for (int f = 1; f <= frames; ++f) {
            backend.step();
            for (std::size_t i = 0; i < objects.size(); ++i)
                if (at[i] < 0 && objects[i]->activeSelf()) {
                    at[i] = f;
                    EXPECT_TRUE(objects[i]->getComponent<AudioSource>()->isPlaying());
                }
        }
        return at;
    }
};

// The waits follow one another and do not all count from the start: 1, then 1 + 2 = 3, then 3 + 3
// = 6 seconds, which are frames 60, 180 and 360.
TEST_F(SoundCues, VoiceLinesComeAtOneThreeAndSixSeconds) {
    GameObject* lines[] = {cue("Line1"), cue("Line2"), cue("Line3")};
    auto* voice = engine.createObject("Radio")->addComponent<PlayVoice>();
    voice->Sound1 = lines[0];
    voice->waitForSound1 = 1;
    voice->Sound2 = lines[1];
    voice->waitForSound2 = 2;
    voice->Sound3 = lines[2];
    voice->waitForSound3 = 3;
    backend.step();  // starts here
    const auto at = firstShown({lines[0], lines[1], lines[2]}, 400);
    EXPECT_EQ(at, (std::vector<int>{60, 180, 360}));
    for (GameObject* line : lines) EXPECT_TRUE(line->activeSelf()) << "shown lines stay shown";
}

// The 30 frames before the pause and the 30 after it make up the one-second wait. The 300 frames
// between them count for nothing, so the line is still hidden after 29 more and appears with the
// next.
TEST_F(SoundCues, APauseHoldsTheVoiceSequence) {
    GameObject* line = cue("Line1");
    auto* voice = engine.createObject("Radio")->addComponent<PlayVoice>();
    voice->Sound1 = line;
    voice->waitForSound1 = 1;
    backend.step();
    backend.run(30);
    Time::setTimeScale(0.0f);
    backend.run(300);
    EXPECT_FALSE(line->activeSelf());
    Time::setTimeScale(1.0f);
    backend.run(29);
    EXPECT_FALSE(line->activeSelf());
    backend.step();
    EXPECT_TRUE(line->activeSelf());
}

TEST_F(SoundCues, StarCuesSoundInOrderHalfASecondApart) {
    GameObject* stars[] = {cue("Star1"), cue("Star2"), cue("Star3")};
    auto* panel = engine.createObject("Panel");
    // Added in reverse order: the delays, not the order of adding, set the order of sounds.
    panel->addComponent<StarSounddd>()->StarSound_1 = stars[2];
    panel->addComponent<StarSoundd>()->StarSound_1 = stars[1];
    panel->addComponent<StarSound>()->StarSound_1 = stars[0];
    backend.step();
    const auto at = firstShown({stars[0], stars[1], stars[2]}, 200);
    EXPECT_EQ(at, (std::vector<int>{120, 150, 180}));
}

TEST_F(SoundCues, TheProximitySoundPlaysWithinItsDistanceAndStopsBeyondIt) {
    auto* target = engine.createObject("Jet");
    auto* place = engine.createObject("Hangar");
    auto* sound = place->addComponent<threedsound>();
    sound->clip = makeTone(220.0f, 1.0f);
    sound->targetObject = target;
    target->transform().setPosition({0, 0, 20});
    backend.step();
    // The component makes its own source when it starts, so this can be read only after the first
    // step. The target is 20 away by then, so nothing plays yet.
    AudioSource* source = sound->audioSource.get();
    ASSERT_NE(source, nullptr) << "added when it starts";
    EXPECT_EQ(source->clip, sound->clip);
    EXPECT_FALSE(source->isPlaying());
    struct Step {
        float distance;
        bool playing;
    };
    // The limit of 7 is itself within range, while 7.01 is already outside. The last step comes
    // back to 7 to show that a stopped sound starts again.
    const Step steps[] = {{7.0f, true}, {6.0f, true}, {7.01f, false}, {30.0f, false}, {7.0f, true}};
    for (const Step& s : steps) {
        target->transform().setPosition({0, 0, s.distance});
        backend.step();
        EXPECT_EQ(source->isPlaying(), s.playing) << "at " << s.distance;
    }
}

// No clip is given to the component, so it borrows the one from the source already on the object,
// yet plays it through a second source of its own. The target is the object itself, so the
// distance is 0 and the sound must be on.
TEST_F(SoundCues, TheProximitySoundTakesTheClipOfTheObjectsOwnSource) {
    auto* place = engine.createObject("Hangar");
    auto* own = place->addComponent<AudioSource>();
    own->clip = makeTone(330.0f, 1.0f);
    auto* sound = place->addComponent<threedsound>();
    sound->targetObject = place;
    backend.run(2);
    ASSERT_TRUE(sound->audioSource);
    EXPECT_NE(sound->audioSource.get(), own);
    EXPECT_EQ(sound->audioSource->clip, own->clip);
    EXPECT_TRUE(sound->audioSource->isPlaying());
}

}  // namespace
}  // namespace kes
