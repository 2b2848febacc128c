// The key of chords and scales in all 24 keys, synthesised as tones and run
// the way the editor's key capture runs them: blocks through engine_process,
// the output ring, an 8192-point analyser on the mid channel, one chroma per
// spectrum event summed over the capture, then key_estimate.
#include "analysis_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
constexpr float rate = 48000.0f;
constexpr uint64_t block = 512;
constexpr int blocksPerEvent = 6; // one spectrum event about every 66 ms, as the editor runs them

const char* const tonicNames[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

std::string keyName (int key)
{
    return std::string (tonicNames[key % 12]) + (key < 12 ? " major" : " minor");
}

double midiHz (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); }

// One note: a tone with two overtones, faded in and out over 10 ms.
struct Note { int midi; double startSeconds, endSeconds; };

float render (const std::vector<Note>& notes, uint64_t frame)
{
    const double t = (double) frame / rate;
    const double fade = 0.01;
    double v = 0.0;
    for (const auto& n : notes)
    {
        if (t < n.startSeconds || t >= n.endSeconds)
            continue;
        const double envelope = std::min ({ 1.0, (t - n.startSeconds) / fade, (n.endSeconds - t) / fade });
        const double w = 6.283185307179586 * midiHz (n.midi) * t;
        v += 0.12 * envelope * (std::sin (w) + 0.5 * std::sin (2 * w) + 0.25 * std::sin (3 * w));
    }
    return (float) v;
}

struct Result { int32_t key, runnerUp; float correlation, margin; };

// Plays the notes through a fresh engine and captures the key as the editor does.
Result captureKey (const std::vector<Note>& notes, double seconds)
{
    EnginePtr engine (engine_create (rate, (int32_t) block));
    AnalyserPtr analyser (analyser_create (8192, rate));
    std::vector<float> left (block), right (block);
    float sums[12] = {};
    const auto total = (uint64_t) (seconds * rate);
    int blocks = 0;
    for (uint64_t frame = 0; frame + block <= total; frame += block)
    {
        for (uint64_t i = 0; i < block; ++i)
            left[i] = right[i] = render (notes, frame + i);
        engine_process (engine.get(), left.data(), right.data(), nullptr, nullptr, block);

        if (++blocks % blocksPerEvent != 0)
            continue;
        analyser_analyse (analyser.get(), engine.get(), kAnalyseOutput, kAnalyseMid, 1);
        float chroma[12];
        analyser_chroma (analyser.get(), chroma);
        for (int c = 0; c < 12; ++c)
            sums[c] += chroma[c];
    }

    float sum = 0.0f;
    for (float s : sums)
        sum += s;
    float profile[12];
    for (int c = 0; c < 12; ++c)
        profile[c] = sums[c] / sum;
    Result r {};
    r.key = key_estimate (profile, &r.correlation, &r.margin, &r.runnerUp);
    return r;
}

struct KeyOf : ::testing::TestWithParam<int> {};

// The tonic triad with its root doubled an octave up, held.
TEST_P (KeyOf, HeldTonicChord)
{
    const int key = GetParam();
    const int root = 60 + key % 12;
    const int third = key < 12 ? 4 : 3;
    const double length = 1.5;
    const std::vector<Note> chord = { { root, 0, length }, { root + third, 0, length },
                                      { root + 7, 0, length }, { root + 12, 0, length } };
    const auto r = captureKey (chord, length);
    EXPECT_EQ (r.key, key) << "heard " << keyName (r.key) << " (runner-up " << keyName (r.runnerUp)
                           << ") for the " << keyName (key) << " chord";
    EXPECT_GT (r.correlation, 0.7f);
    EXPECT_GE (r.margin, 0.0f);
}

// The scale from the tonic to its octave, one note after another (harmonic
// minor for minor keys: its raised seventh tells it from the relative major).
TEST_P (KeyOf, AscendingScale)
{
    const int key = GetParam();
    const int tonic = 60 + key % 12;
    static const int major[8] = { 0, 2, 4, 5, 7, 9, 11, 12 };
    static const int minor[8] = { 0, 2, 3, 5, 7, 8, 11, 12 };
    const double noteLength = 0.3;
    std::vector<Note> scale;
    for (int i = 0; i < 8; ++i)
        scale.push_back ({ tonic + (key < 12 ? major[i] : minor[i]), i * noteLength, (i + 1) * noteLength });
    const auto r = captureKey (scale, 8 * noteLength);
    EXPECT_EQ (r.key, key) << "heard " << keyName (r.key) << " (runner-up " << keyName (r.runnerUp)
                           << ") for the " << keyName (key) << " scale";
    EXPECT_GT (r.correlation, 0.7f);
}

INSTANTIATE_TEST_SUITE_P (AllKeys, KeyOf, ::testing::Range (0, 24),
                          [] (const auto& info) {
                              std::string name = keyName (info.param);
                              for (auto& ch : name)
                                  if (ch == '#')
                                      ch = 's';
                                  else if (ch == ' ')
                                      ch = '_';
                              return name;
                          });
} // namespace
