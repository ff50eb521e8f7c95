// The wingman's voice: speech made by the speech library, through the radio, kept on disk.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "effects/VoiceLines.h"
#include "platform/audio/SpeechSynth.h"
#include "platform/engine/Log.h"

namespace kes {
namespace {

namespace fs = std::filesystem;

// Root mean square of the samples, summed in double so that many small squares keep their
// precision. An empty vector gives 0 instead of a division by zero. A sine of amplitude 0.5 comes
// out near 0.354, which gives a scale for the thresholds below.
float rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / double(s.size())));
}

class Voice : public ::testing::Test {
protected:
    fs::path folder;
    void SetUp() override {
        // Forgotten both before and after a test, so that no clip made by one test can answer a
        // request in another.
        forgetVoiceClips();
        folder = fs::temp_directory_path() /
                 ("kes-voice-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The same folder name can come up again in a later run, so leftovers of a run that broke
        // off are removed first. remove_all accepts a path that does not exist.
        fs::remove_all(folder);
    }
    void TearDown() override {
        fs::remove_all(folder);
        forgetVoiceClips();
    }
};

TEST_F(Voice, ALineIsSpokenNotSilentAndKeptInTheDataFolder) {
    SpeechSynth synth;
    if (!synth.available()) GTEST_SKIP() << synth.why();
    auto made = voiceClip(voice::kMissionStart, folder, synth);
    ASSERT_TRUE(made.clip);
    EXPECT_TRUE(made.spoken);
    EXPECT_FALSE(made.fromCache);
    EXPECT_GT(made.clip->length(), 0.5f) << "two words take more than half a second";
    EXPECT_LT(made.clip->length(), 4.0f);
    EXPECT_GT(rms(made.clip->samples()), 0.03f) << "not silent";
    const fs::path file = voiceCacheFile(folder, voice::kMissionStart);
    EXPECT_TRUE(fs::exists(file));

    // A later run reads the kept clip instead of speaking again.
    forgetVoiceClips();
    // With no library to speak with, this synth cannot make the line again, so a match below can
    // only come from the file.
    SpeechSynth unused("no-such-speech-library.so");
    auto kept = voiceClip(voice::kMissionStart, folder, unused);
    EXPECT_TRUE(kept.fromCache);
    ASSERT_EQ(kept.clip->samples().size(), made.clip->samples().size());
    EXPECT_EQ(kept.clip->sampleRate(), made.clip->sampleRate());
    // The middle sample is compared, away from a possibly quiet start or end. The tolerance is two
    // steps of a 16-bit sample, 2/32768.
    EXPECT_NEAR(kept.clip->samples()[kept.clip->samples().size() / 2],
                made.clip->samples()[made.clip->samples().size() / 2], 1.0f / 16384);
}

TEST_F(Voice, ADamagedCacheFileIsSpokenAgain) {
    SpeechSynth synth;
    if (!synth.available()) GTEST_SKIP() << synth.why();
    // SetUp removed the folder, and ofstream does not create directories.
    fs::create_directories(folder);
    const fs::path file = voiceCacheFile(folder, voice::kTargetDestroyed);
    { std::ofstream(file) << "RIFF nonsense"; }
    auto r = voiceClip(voice::kTargetDestroyed, folder, synth);
    EXPECT_TRUE(r.spoken);
    EXPECT_FALSE(r.fromCache);
    // The nonsense is 13 bytes long, so a size above 1000 shows that the file was written anew.
    EXPECT_GT(fs::file_size(file), 1000u) << "replaced by a good clip";
}

TEST_F(Voice, WithoutTheLibraryTheLineIsAShortToneAndTheLogSaysWhy) {
    std::vector<std::string> lines;
    Log::setSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    SpeechSynth missing("no-such-speech-library.so");
    auto r = voiceClip("Line that cannot be spoken", folder, missing);
    // The sink holds a reference to the local vector, so it is taken out before an ASSERT can
    // leave the test.
    Log::setSink(nullptr);
    ASSERT_TRUE(r.clip);
    EXPECT_FALSE(r.spoken);
    EXPECT_LT(r.clip->length(), 0.5f);
    EXPECT_GT(rms(r.clip->samples()), 0.05f);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("no-such-speech-library.so"), std::string::npos) << lines[0];
    EXPECT_FALSE(fs::exists(voiceCacheFile(folder, "Line that cannot be spoken")))
        << "a tone is never kept as if it were the line";
}

TEST(RadioVoice, KeepsTheSpeechBandAndCutsTheRest) {
    const int rate = 22050;
    auto tone = [&](float f) {
        // Half a second of sound: 11025 samples at 22050 Hz.
        std::vector<float> s(rate / 2);
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = 0.5f * std::sin(6.2831853f * f * float(i) / float(rate));
        return s;
    };
    // The middle of the clip, past the squelch bursts and the filters' settling.
    auto middle = [&](const std::vector<float>& s) {
        // Takes 0.2 s to 0.5 s, samples 4410 to 11025. The end is counted from the rate, so the
        // filtered clip must be no shorter than the tone that went in.
        return std::vector<float>(s.begin() + rate / 5, s.begin() + rate / 2);
    };
    const float speech = rms(middle(radioVoice(tone(1000.0f), rate)));
    const float rumble = rms(middle(radioVoice(tone(60.0f), rate)));
    const float hiss = rms(middle(radioVoice(tone(9000.0f), rate)));
    // The tone goes in at an RMS of about 0.354, so 1000 Hz may lose some 15 percent, while the
    // tones outside the band must drop below 15 percent of what is left of it.
    EXPECT_GT(speech, 0.3f);
    EXPECT_LT(rumble, speech * 0.15f);
    EXPECT_LT(hiss, speech * 0.15f);
}

TEST(ShortObjective, TheFirstSentenceInAFewPlainWords) {
    EXPECT_EQ(shortObjective("The valley is swarming with gunships. Sweep them out."),
              "The valley is swarming with gunships");
    // The numbers and the comma go, and the text stops after eight words, so "bay" is cut off.
    EXPECT_EQ(shortObjective("Destroy 12 tanks, 3 bunkers and every helicopter over the bay!"),
              "Destroy tanks bunkers and every helicopter over the");
    EXPECT_EQ(shortObjective(""), "");
}

}  // namespace
}  // namespace kes
