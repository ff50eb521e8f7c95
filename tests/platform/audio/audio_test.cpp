// Sources on a loopback device that mixes on demand, and the silent fallback.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SynthClips.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace kes {
namespace {

// The loopback device, the generated tones and the Fourier sum all use this one rate, so at pitch
// 1 a rendered sample matches a clip sample and frequencies compare directly in hertz.
constexpr int kRate = 44100;

// The strongest frequency between lo and hi (1 Hz steps), by a direct Fourier sum.
float peakFrequency(const std::vector<float>& s, float lo, float hi) {
    // Power is never negative, so starting at -1 lets the first frequency win even on silent or
    // empty input, which returns lo. The strict comparison below keeps the lower frequency on a
    // tie.
    float best = lo, bestPower = -1.0f;
    for (float f = lo; f <= hi; f += 1.0f) {
        double re = 0, im = 0;
        // Radians the probe wave turns per sample: 440 Hz at 44100 samples a second gives about
        // 0.0627.
        const double w = 2.0 * 3.14159265358979 * f / kRate;
        for (std::size_t i = 0; i < s.size(); ++i) {
            re += s[i] * std::cos(w * double(i));
            im += s[i] * std::sin(w * double(i));
        }
        // Summing the squares of both parts makes the result independent of the tone's phase. The
        // square root is skipped because only the ranking matters.
        const float power = float(re * re + im * im);
        if (power > bestPower) bestPower = power, best = f;
    }
    return best;
}

// Root mean square, a loudness measure that does not depend on where in a wave the block begins.
// An empty block counts as silence instead of dividing by zero.
float rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0.0f : float(std::sqrt(sum / double(s.size())));
}

class Loopback : public ::testing::Test {
protected:
    void SetUp() override {
        audio = engine.addSystem(std::make_unique<AudioSystem>());
        // A skip in SetUp keeps the test body from running, so no body sees the null source.
        // TearDown still runs.
        if (!audio->openLoopback(kRate)) GTEST_SKIP() << "OpenAL has no loopback device here";
        AudioListener::setVolume(1.0f);
        engine.buildScope(
            [&] { source = engine.createObject("Speaker")->addComponent<AudioSource>(); });
    }
    // The listener volume is static and outlives the fixture, so a level lowered by one test would
    // carry over into the next.
    void TearDown() override { AudioListener::setVolume(1.0f); }
    Engine engine;
    AudioSystem* audio = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(Loopback, SourcePlaysReportsPlayingAndStops) {
    source->clip = makeTone(440.0f, 2.0f, kRate);
    EXPECT_FALSE(source->isPlaying());
    source->play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(rms(audio->renderSamples(4096)), 0.1f) << "the tone is heard";
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LT(rms(audio->renderSamples(4096)), 1e-3f) << "and then silence";
}

TEST_F(Loopback, ClipEndsOnItsOwnUnlessLooping) {
    source->clip = makeTone(440.0f, 0.05f, kRate);
    source->play();
    // Time on the loopback advances only as samples are pulled. This pulls 8820 samples, or 0.2 s,
    // four times the length of the 0.05 s clip.
    audio->renderSamples(kRate / 5);
    EXPECT_FALSE(source->isPlaying());
    source->loop = true;
    source->play();
    audio->renderSamples(kRate / 5);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(Loopback, PitchRaisesTheTone) {
    struct Case {
        float pitch, expected;
    };
    for (const Case c : {Case{1.0f, 440.0f}, Case{1.1f, 484.0f}}) {
        source->clip = makeTone(440.0f, 2.0f, kRate);
        source->setPitch(c.pitch);
        source->play();
        audio->renderSamples(1024);  // past the start
        // Half a second of sound separates frequencies about 2 Hz apart, which suits the 3 Hz
        // tolerance. The band holds both 440 and 484, so a pitch that had no effect would fail the
        // second case.
        const float f = peakFrequency(audio->renderSamples(kRate / 2), 380.0f, 560.0f);
        EXPECT_NEAR(f, c.expected, 3.0f) << "pitch " << c.pitch;
        source->stop();
    }
}

TEST_F(Loopback, MasterAndSourceVolumesScaleTheOutput) {
    source->clip = makeTone(440.0f, 2.0f, kRate);
    source->loop = true;
    source->play();
    audio->renderSamples(1024);
    // Later levels are divided by this one, so the test does not depend on the tone's own
    // amplitude.
    const float full = rms(audio->renderSamples(8192));
    // The mixer eases into a new gain, so each level is measured after a short settle.
    auto settle = [&] {
        engine.frame(1.0 / 60.0);
        audio->renderSamples(4096);
    };
    AudioListener::setVolume(0.5f);
    settle();  // the listener follows at the end of the frame
    const float half = rms(audio->renderSamples(8192));
    EXPECT_NEAR(half / full, 0.5f, 0.05f);
    source->setVolume(0.5f);
    settle();
    // The two volumes multiply: 0.5 for the listener times 0.5 for the source leaves a quarter.
    EXPECT_NEAR(rms(audio->renderSamples(8192)) / full, 0.25f, 0.05f);
    source->mute = true;
    settle();
    EXPECT_LT(rms(audio->renderSamples(8192)), 1e-3f);
}

TEST_F(Loopback, OneShotsPlayOverTheClip) {
    source->clip = makeTone(440.0f, 2.0f, kRate);
    source->play();
    source->playOneShot(makeTone(660.0f, 0.1f, kRate));
    const auto mix = audio->renderSamples(2048);
    // The band leaves out the main clip's 440 Hz. 2048 samples last only 46 ms, which blurs the
    // peak, hence the wider tolerance.
    EXPECT_NEAR(peakFrequency(mix, 600, 700), 660.0f, 10.0f);
    // By now 13073 samples have been mixed, well past the one-shot's 4410 and far short of the
    // main clip's 88200.
    audio->renderSamples(kRate / 4);
    engine.frame(1.0 / 60.0);
    EXPECT_TRUE(source->isPlaying()) << "the main clip goes on after the one-shot";
}

TEST(SilentAudio, SourcesKeepTimeWithoutADevice) {
    Engine engine;
    AudioSource* s = nullptr;
    engine.buildScope([&] {
        s = engine.createObject("Speaker")->addComponent<AudioSource>();
        s->clip = makeTone(440.0f, 0.5f, kRate);
    });
    HeadlessBackend backend(engine);
    s->play();
    EXPECT_TRUE(s->isPlaying());
    // Fifteen frames at 60 a second make 0.25 s, half of the clip.
    backend.run(15);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25f, 1e-3f);
    // 31 frames in all, one more than the 30 that fill half a second, so rounding cannot decide
    // the result.
    backend.run(16);
    EXPECT_FALSE(s->isPlaying()) << "a half-second clip ends after half a second";
    s->setPitch(2.0f);
    s->play();
    backend.run(16);
    EXPECT_FALSE(s->isPlaying()) << "twice the pitch, half the time";
    s->loop = true;
    s->play();
    // The pitch is still 2, so these two seconds cover the clip eight times over.
    backend.run(120);
    EXPECT_TRUE(s->isPlaying());
    s->gameObject().setActive(false);
    EXPECT_FALSE(s->isPlaying()) << "hiding the object stops its sound";
}

TEST(SilentAudio, PlayOnAwakeStartsWhenShownAndBadValuesAreClamped) {
    Engine engine;
    AudioSource* s = nullptr;
    engine.buildScope([&] {
        GameObject* o = engine.createObject("Cue");
        // Hidden before the component is added, so playOnAwake has nothing to act on until the
        // object is first shown.
        o->setActive(false);
        s = o->addComponent<AudioSource>();
        s->clip = synthClip(Sfx::CoinChink);
        s->playOnAwake = true;
    });
    EXPECT_FALSE(s->isPlaying());
    s->gameObject().setActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->setVolume(3.0f);
    EXPECT_EQ(s->volume(), 1.0f);
    s->setPitch(-1.0f);
    EXPECT_GT(s->pitch(), 0.0f);
    // NaN compares false with everything, so a plain range check can let it through. It has to
    // fall back to the normal pitch.
    s->setPitch(std::nanf(""));
    EXPECT_EQ(s->pitch(), 1.0f);
    AudioListener::setVolume(-0.5f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    AudioListener::setVolume(1.0f);
}

TEST(SynthClips, EveryClipIsAudibleBoundedAndItsOwn) {
    std::vector<const AudioClip*> clips;
    for (int i = 0; i < int(Sfx::Count); ++i) {
        auto c = synthClip(Sfx(i));
        ASSERT_TRUE(c) << sfxName(Sfx(i));
        EXPECT_EQ(c->sampleRate(), 44100);
        EXPECT_GT(c->length(), 0.03f) << sfxName(Sfx(i));
        EXPECT_LT(c->length(), 3.0f) << sfxName(Sfx(i));
        float peak = 0;
        for (float v : c->samples()) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.1f) << sfxName(Sfx(i));
        EXPECT_LE(peak, 1.0f) << sfxName(Sfx(i));
        EXPECT_EQ(c.get(), synthClip(Sfx(i)).get()) << "made once";
        for (const AudioClip* other : clips)
            EXPECT_NE(other->samples(), c->samples()) << sfxName(Sfx(i));
        // The pointers outlive the local c, so they rely on synthClip keeping its own hold on
        // every clip it has made.
        clips.push_back(c.get());
    }
    // The engine hum loops: its ends meet.
    const auto& hum = synthClip(Sfx::EngineHum)->samples();
    // A step between the last and the first sample would be heard as a click on each pass of the
    // loop.
    EXPECT_NEAR(hum.front(), hum.back(), 0.05f);
}

}  // namespace
}  // namespace kes
