// key_estimate on profiles with known answers, and the pitch-class profile of
// a spectrum: which bins count and where they go.
#include "key/chroma.h"
#include "key/key_profiles.h"
#include "analysis_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Brace initialisers in the case table rely on this field order: best, runner-up, correlation,
// margin. key_estimate takes its output pointers in a different order, with the runner-up last.
struct Estimate { int32_t best, runnerUp; float correlation, margin; };

Estimate estimate (const std::vector<float>& profile)
{
    // The starting values lie outside the possible results (keys 0 to 23, correlations -1 to 1),
    // so an output that key_estimate leaves unwritten fails the comparison.
    Estimate r { -1, -1, -9.0f, -9.0f };
    r.best = key_estimate (profile.data(), &r.correlation, &r.margin, &r.runnerUp);
    return r;
}

// Builds a profile with 1 at each listed pitch class (0 is C, 11 is B) and 0 elsewhere. Order and
// duplicates make no difference; a number outside 0 to 11 would write past the vector.
std::vector<float> classes (std::initializer_list<int> set)
{
    std::vector<float> p (12, 0.0f);
    for (int c : set)
        p[(size_t) c] = 1.0f;
    return p;
}

TEST (KeyEstimate, ProfilesWithKnownAnswers)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> ceg = classes ({ 0, 4, 7 });
    std::vector<float> cegWithNan = ceg;
    // Class 2 is already 0 in C E G, so counting the NaN as 0 must give exactly the plain triad's
    // answer.
    cegWithNan[2] = nan;

    // Keys from 12 up are minor: 16 is E minor (12 + 4) and 21 is A minor (12 + 9). Flat and
    // silent profiles have no variation to correlate, so they expect correlation 0 and the two
    // lowest key indexes.
    const struct { const char* what; std::vector<float> profile; Estimate expected; } cases[] = {
        { "flat", std::vector<float> (12, 0.25f), { 0, 1, 0.0f, 0.0f } },
        { "silence", std::vector<float> (12, 0.0f), { 0, 1, 0.0f, 0.0f } },
        { "C E G", ceg, { 0, 16, 0.834f, 0.074f } },
        { "A C E", classes ({ 9, 0, 4 }), { 21, 0, 0.889f, 0.288f } },
        { "a value that is not a number counts as 0", cegWithNan, { 0, 16, 0.834f, 0.074f } },
    };
    for (const auto& c : cases)
    {
        const auto got = estimate (c.profile);
        EXPECT_EQ (got.best, c.expected.best) << c.what;
        EXPECT_EQ (got.runnerUp, c.expected.runnerUp) << c.what;
        EXPECT_NEAR (got.correlation, c.expected.correlation, 0.001f) << c.what;
        EXPECT_NEAR (got.margin, c.expected.margin, 0.001f) << c.what;
    }
}

// Each key's own template names that key with correlation 1: tonic and mode
// are placed as the key index says (0-11 major, 12-23 minor, tonic C..B).
TEST (KeyEstimate, EveryKeysTemplateNamesItself)
{
    for (int key = 0; key < 24; ++key)
    {
        std::vector<float> p (12);
        // Template entry 0 is the tonic. For key 21, entry 0 lands on class 21 % 12 = 9 (A) and
        // entry 3 on 24 % 12 = 0 (C).
        for (int i = 0; i < 12; ++i)
            p[(size_t) ((key + i) % 12)] = key < 12 ? KEY_PROFILE_MAJOR[i] : KEY_PROFILE_MINOR[i];
        const auto got = estimate (p);
        EXPECT_EQ (got.best, key);
        EXPECT_NEAR (got.correlation, 1.0f, 1e-5f) << key;
        EXPECT_GT (got.margin, 0.0f) << key;
    }
}

TEST (KeyEstimate, NullProfileWritesNothingAndNullOutputsAreSkipped)
{
    float correlation = 5.0f, margin = 5.0f;
    int32_t runnerUp = 5;
    // The 0 returned for a null profile is also the index of C major, so the return value alone
    // can't tell the two apart.
    EXPECT_EQ (key_estimate (nullptr, &correlation, &margin, &runnerUp), 0);
    EXPECT_EQ (correlation, 5.0f);
    EXPECT_EQ (margin, 5.0f);
    EXPECT_EQ (runnerUp, 5);
    EXPECT_EQ (key_estimate (classes ({ 9, 0, 4 }).data(), nullptr, nullptr, nullptr), 21);
}

// One bin of power at bin 1, the rate chosen so that bin 1 lies at f.
std::vector<float> chromaOfOneBinAt (float f, float power = 4.0f)
{
    // Bin k lies at k * rate / n, so a rate of f * 256 puts bin 1 at f. Multiplying by a power of
    // two is exact in float, which keeps the tests at the 55 Hz and 5 kHz edges sharp.
    const size_t n = 256;
    std::vector<float> spectrum (n / 2 + 1, 0.0f);
    spectrum[1] = power;
    // Starts at -1 so that a class left unwritten can't pass for a zero.
    std::vector<float> profile (12, -1.0f);
    chroma_from_power (spectrum.data(), spectrum.size(), n, f * (float) n, profile.data());
    return profile;
}

TEST (Chroma, WhichBinsCountAndWhereTheyGo)
{
    // 452 and 454 Hz straddle the border between A and A#, a quarter tone above 440 Hz: 440 *
    // 2^(1/24) is about 452.9 Hz. 55 and 5000 Hz are the limits themselves and still count.
    const struct { float hz; int pitchClass; } counted[] = {
        { 440.0f, 9 }, { 55.0f, 9 }, { 5000.0f, 3 }, { 261.63f, 0 }, { 246.94f, 11 }, { 452.0f, 9 }, { 454.0f, 10 },
    };
    for (const auto& c : counted)
    {
        const auto p = chromaOfOneBinAt (c.hz);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ (p[(size_t) i], i == c.pitchClass ? 1.0f : 0.0f) << c.hz << " Hz, class " << i;
    }
    // With no bin counted the sum is 0, and the profile must come out as zeros, not as the NaN of
    // 0 / 0.
    for (float hz : { 54.9f, 5000.1f, 20.0f })
        EXPECT_EQ (chromaOfOneBinAt (hz), std::vector<float> (12, 0.0f)) << hz << " Hz is outside 55 Hz to 5 kHz";
    EXPECT_EQ (chromaOfOneBinAt (440.0f, -3.0f), std::vector<float> (12, 0.0f)) << "negative power counts as 0";
}

// Magnitudes, not powers, are summed, then normalised to 1.
TEST (Chroma, SumsMagnitudesAndNormalises)
{
    const size_t n = 1024;
    const float rate = 48000.0f; // bin width 46.875 Hz
    std::vector<float> spectrum (n / 2 + 1, 0.0f);
    spectrum[2] = 100.0f;  // 93.75 Hz: F#2, class 6 (bin 1 is below 55 Hz)
    spectrum[10] = 9.0f;   // 468.75 Hz: A#4, class 10
    spectrum[11] = 16.0f;  // 515.6 Hz: C5, class 0
    spectrum[200] = 1e6f;  // 9375 Hz: beyond 5 kHz
    std::vector<float> p (12);
    chroma_from_power (spectrum.data(), spectrum.size(), n, rate, p.data());
    // The magnitudes are 10, 3 and 4, which sum to 17. Summing powers would give 100 / 125 here
    // instead, and counting the bin at 9375 Hz would add 1000 to the sum.
    EXPECT_FLOAT_EQ (p[6], 10.0f / 17.0f);
    EXPECT_FLOAT_EQ (p[10], 3.0f / 17.0f);
    EXPECT_FLOAT_EQ (p[0], 4.0f / 17.0f);
}

TEST (Chroma, ThroughAnAnalyser)
{
    EnginePtr engine (engine_create (48000.0f, 512));
    AnalyserPtr a (analyser_create (8192, 48000.0f));
    float p[12];
    // The silent case has to run before the ring is written. The same analyser is then used again,
    // so the second result must not depend on the first.
    analyser_analyse (a.get(), engine.get(), kAnalyseOutput, kAnalyseMid, 1);
    analyser_chroma (a.get(), p);
    for (float v : p)
        EXPECT_EQ (v, 0.0f) << "silence gives twelve zeros";

    // Writes the tone straight into the output ring, without engine_process, and supplies as many
    // frames as the analyser's 8192 points.
    writeFrames (engine->outputRing, 0, 8192, [] (uint64_t f, float& l, float& r) {
        l = r = 0.5f * (float) std::sin (6.283185307179586 * 440.0 * (double) f / 48000.0);
    });
    analyser_analyse (a.get(), engine.get(), kAnalyseOutput, kAnalyseMid, 1);
    analyser_chroma (a.get(), p);
    float total = 0.0f;
    for (int i = 0; i < 12; ++i)
    {
        total += p[i];
        // 440 Hz falls between bins (440 * 8192 / 48000 is about 75.1), so some energy spreads to
        // bins nearby; the other classes are held below a tenth of A, not to zero.
        if (i != 9)
            EXPECT_LT (p[i], p[9] / 10.0f) << "class " << i;
    }
    EXPECT_NEAR (total, 1.0f, 1e-5f);
}
} // namespace
