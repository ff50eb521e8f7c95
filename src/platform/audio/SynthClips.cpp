/*
 * Builds sounds as float sample buffers by adding decaying sine tones and filtered noise.
 * synthClip looks in a static cache and, on the first request for a sound, calls make, which sizes
 * a Synth in seconds, layers tones and noise into its buffer and takes the buffer out with done.
 * The engine hum skips both the envelopes and done because it has to loop. makeTone uses neither
 * Synth nor the cache and builds a new clip on each call.
 */
#include "platform/audio/SynthClips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace kes {

namespace {

constexpr int kRate = 44100;
constexpr float kTau = 6.28318530718f;

struct Synth {
    std::vector<float> s;
    explicit Synth(float seconds) : s(static_cast<std::size_t>(seconds * kRate), 0.0f) {}
    float t(std::size_t i) const { return float(i) / kRate; }
    // Adds a tone from `start` for `length` seconds with an attack / exponential decay envelope.
    void tone(float start, float length, float f0, float f1, float amp, float decay,
              int harmonics = 1) {
        const auto a = static_cast<std::size_t>(start * kRate);
        const auto n = static_cast<std::size_t>(length * kRate);
        float phase = 0.0f;
        // Samples past the end of the buffer are dropped, so a tone longer than its clip is cut
        // off, while x still measures progress against the full length.
        for (std::size_t i = 0; i < n && a + i < s.size(); ++i) {
            const float x = float(i) / float(n);
            const float f = f0 + (f1 - f0) * x;
            // Phase is summed step by step so a gliding pitch stays continuous; computing f times
            // the elapsed time would make a sweep overshoot f1.
            phase += kTau * f / kRate;
            float v = 0.0f;
            // Harmonic h has weight 1/h², so three harmonics add 1, 0.25 and 0.11 and v can pass
            // 1; done scales the clip down if the sum gets too loud.
            for (int h = 1; h <= harmonics; ++h) v += std::sin(phase * float(h)) / float(h * h);
            // The attack ramps up over 4 ms, about 176 samples, to avoid a click. x * length is
            // the time in seconds, so decay is a rate per second: 60 over 0.06 s ends at
            // exp(-3.6), about 0.03.
            const float env =
                std::min(1.0f, float(i) / (0.004f * kRate)) * std::exp(-decay * x * length);
            s[a + i] += v * amp * env;
        }
    }
    void noise(float start, float length, float amp, float decay, float lowpass,
               std::uint32_t seed) {
        // The seed is fixed by the caller, so a sound has the same noise on each run.
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        const auto a = static_cast<std::size_t>(start * kRate);
        const auto n = static_cast<std::size_t>(length * kRate);
        float lp = 0.0f;
        for (std::size_t i = 0; i < n && a + i < s.size(); ++i) {
            const float x = float(i) / float(n);
            // One-pole low-pass: the output moves this fraction of the way to each new random
            // value. 1 would leave the noise unfiltered, while 0.07 keeps mainly the low rumble.
            lp += (u(rng) - lp) * lowpass;
            const float env =
                std::min(1.0f, float(i) / (0.002f * kRate)) * std::exp(-decay * x * length);
            s[a + i] += lp * amp * env;
        }
    }
    std::vector<float> done() {
        // Fade the last few milliseconds so a clip never ends on a click.
        const std::size_t fade = std::min<std::size_t>(s.size(), kRate / 200);
        // Counts back from the end over 220 samples, so i = 0 silences the very last one.
        for (std::size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= float(i) / float(fade);
        float peak = 0.0f;
        for (float v : s) peak = std::max(peak, std::abs(v));
        // Loud clips are scaled down as a whole, which keeps their shape where clipping would
        // distort it: a peak of 1.9 halves every sample. Quieter clips keep their level.
        if (peak > 0.95f)
            for (float& v : s) v *= 0.95f / peak;
        // s is a member, so without the move it would be copied. The Synth has given up its
        // samples afterwards, so done is the last call on it.
        return std::move(s);
    }
};

std::vector<float> make(Sfx sfx) {
    switch (sfx) {
        case Sfx::Click: {
            Synth s(0.06f);
            s.tone(0.0f, 0.06f, 1800, 1200, 0.5f, 60.0f, 2);
            return s.done();
        }
        case Sfx::Confirm: {
            Synth s(0.28f);
            s.tone(0.0f, 0.12f, 660, 660, 0.45f, 12.0f, 2);
            s.tone(0.09f, 0.19f, 990, 990, 0.45f, 10.0f, 2);
            return s.done();
        }
        case Sfx::Back: {
            Synth s(0.22f);
            s.tone(0.0f, 0.1f, 740, 740, 0.4f, 14.0f, 2);
            s.tone(0.08f, 0.14f, 494, 494, 0.4f, 12.0f, 2);
            return s.done();
        }
        case Sfx::GunBurst: {
            Synth s(0.5f);
            for (int i = 0; i < 6; ++i) {
                const float at = 0.075f * float(i);
                // Shots start 75 ms apart and last 70 ms, so their noise does not overlap; the
                // sixth ends at 0.445 s, inside the clip. Adding i to the seed gives each shot
                // different noise.
                s.noise(at, 0.07f, 0.9f, 45.0f, 0.55f, 11u + i);
                s.tone(at, 0.05f, 180, 70, 0.5f, 50.0f);
            }
            return s.done();
        }
        case Sfx::MissileLaunch: {
            Synth s(1.3f);
            s.noise(0.0f, 1.3f, 0.7f, 2.2f, 0.18f, 7u);
            s.tone(0.0f, 1.2f, 220, 900, 0.18f, 2.0f, 3);
            return s.done();
        }
        case Sfx::Explosion: {
            Synth s(1.8f);
            s.noise(0.0f, 1.8f, 1.0f, 2.8f, 0.07f, 3u);
            s.noise(0.0f, 0.25f, 0.6f, 16.0f, 0.5f, 5u);
            s.tone(0.0f, 1.0f, 90, 35, 0.6f, 3.5f);
            return s.done();
        }
        case Sfx::EngineHum: {
            // Loops seamlessly: whole periods of every partial in exactly one second.
            Synth s(1.0f);
            for (std::size_t i = 0; i < s.s.size(); ++i) {
                const float t = s.t(i);
                // The 7 Hz modulation also completes whole periods, so the last sample runs on
                // into the first. A fractional frequency here would click at the loop point. The
                // amplitudes sum to 0.66, so no peak scaling is needed.
                s.s[i] = 0.30f * std::sin(kTau * 110 * t) +
                         0.18f * std::sin(kTau * 220 * t + 0.5f) +
                         0.09f * std::sin(kTau * 330 * t + 1.1f) + 0.05f * std::sin(kTau * 57 * t) +
                         0.04f * std::sin(kTau * 1320 * t) * (0.5f + 0.5f * std::sin(kTau * 7 * t));
            }
            // Bypasses done, whose closing fade would be heard as a gap on each loop.
            return std::move(s.s);
        }
        case Sfx::JingleComplete: {
            Synth s(1.6f);
            const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
            for (int i = 0; i < 4; ++i)
                s.tone(0.14f * float(i), i == 3 ? 1.0f : 0.3f, notes[i], notes[i], 0.4f, 4.0f, 3);
            // Both tones start at 0.42 s, together with the fourth note (3 * 0.14), and turn it
            // into a chord.
            s.tone(0.42f, 1.0f, 659.25f, 659.25f, 0.2f, 4.0f, 2);
            s.tone(0.42f, 1.0f, 783.99f, 783.99f, 0.2f, 4.0f, 2);
            return s.done();
        }
        case Sfx::JingleFail: {
            Synth s(1.5f);
            const float notes[] = {392.0f, 369.99f, 349.23f, 261.63f};
            for (int i = 0; i < 4; ++i)
                s.tone(0.22f * float(i), i == 3 ? 0.8f : 0.3f, notes[i], notes[i] * 0.98f, 0.4f,
                       4.0f, 3);
            return s.done();
        }
        case Sfx::CountdownBeep: {
            Synth s(0.18f);
            s.tone(0.0f, 0.18f, 880, 880, 0.5f, 14.0f, 1);
            return s.done();
        }
        case Sfx::CoinChink: {
            Synth s(0.35f);
            s.tone(0.0f, 0.35f, 2637, 2637, 0.35f, 12.0f, 1);
            s.tone(0.0f, 0.3f, 3951, 3951, 0.2f, 16.0f, 1);
            s.tone(0.06f, 0.28f, 3520, 3520, 0.25f, 14.0f, 1);
            return s.done();
        }
        case Sfx::Count:
            break;
    }
    return {};
}

}  // namespace

const char* sfxName(Sfx sfx) {
    // Indexed by the enum's value, so a new Sfx needs its name at the same position.
    static const char* names[] = {"click",          "confirm",         "back",
                                  "gun burst",      "missile launch",  "explosion",
                                  "engine hum",     "jingle complete", "jingle fail",
                                  "countdown beep", "coin chink"};
    const auto i = static_cast<std::size_t>(sfx);
    return i < std::size(names) ? names[i] : "unknown";
}

std::shared_ptr<AudioClip> synthClip(Sfx sfx) {
    static std::array<std::shared_ptr<AudioClip>, static_cast<std::size_t>(Sfx::Count)> cache;
    const auto i = static_cast<std::size_t>(sfx);
    // Rejects Sfx::Count and anything beyond it before the cache is indexed.
    if (i >= cache.size()) return nullptr;
    if (!cache[i]) cache[i] = std::make_shared<AudioClip>(sfxName(sfx), kRate, make(sfx));
    return cache[i];
}

std::shared_ptr<AudioClip> makeTone(float frequency, float seconds, int sampleRate,
                                    float amplitude) {
    // A rate of at least 1 keeps the division below valid, and a negative duration gives an empty
    // clip.
    sampleRate = std::max(1, sampleRate);
    std::vector<float> s(static_cast<std::size_t>(std::max(0.0f, seconds) * float(sampleRate)));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(kTau * frequency * float(i) / float(sampleRate));
    return std::make_shared<AudioClip>("tone", sampleRate, std::move(s));
}

}  // namespace kes
