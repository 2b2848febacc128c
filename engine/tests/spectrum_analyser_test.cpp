// The spectrum analyser over real rings: sizes, the 0 dB reading of a
// bin-centred full-scale sine on every channel and source, averaging,
// smoothing, tilt, the three peak modes, clear, configure and copy.
#include "analyser/spectrum_analyser.h"
#include "analysis_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace
{
// The tests compare against this with exact equality, so they require the analyser to clamp quiet
// bins to this very value, not merely near it.
constexpr float floorDb = -140.0f;

// A sine with a whole number of periods in n frames: it sits exactly on bin k.
float binSine (uint64_t frame, uint64_t k, uint64_t n)
{
    // The phase is reduced modulo n in integers before the division, so a late frame is as exact
    // as an early one. With n 256 and k 10, frame 30 gives 300 % 256 = 44, hence 44/256 of a turn.
    return (float) std::sin (6.283185307179586 * (double) ((frame * k) % n) / (double) n);
}

// The test framework builds a new fixture for each test, so a test begins with its own 48 kHz
// engine and empty history. The helpers write straight into the rings, without running the
// engine's processing, and the analyser then reads the newest frames.
struct Analyser : ::testing::Test
{
    EnginePtr engine { engine_create (48000.0f, 512) };
    DspEngine& e() { return *engine; }

    // Left and right are equal, so mid carries the full tone. The tone repeats after n frames, so
    // any n consecutive frames hold whole periods and frames need not be a multiple of n.
    void writeTone (HistoryRing& ring, uint64_t k, uint64_t n, uint64_t frames)
    {
        writeFrames (ring, 0, frames, [=] (uint64_t f, float& l, float& r) { l = r = binSine (f, k, n); });
    }
    void writeSilence (HistoryRing& ring, uint64_t frames)
    {
        writeFrames (ring, 0, frames, [] (uint64_t, float& l, float& r) { l = r = 0.0f; });
    }
    void writeNoise (HistoryRing& ring, uint64_t frames)
    {
        // The generator is made anew with a fixed seed on each call, so a failing run can be
        // repeated.
        std::mt19937 rng (5);
        std::uniform_real_distribution<float> d (-1.0f, 1.0f);
        writeFrames (ring, 0, frames, [&] (uint64_t, float& l, float& r) { l = r = d (rng); });
    }

    // An analyser in the given peak mode after one step over a tone on bin k.
    AnalyserPtr afterTone (uint64_t n, uint64_t k, int32_t peakMode, uint32_t averaging)
    {
        writeTone (e().outputRing, k, n, n);
        AnalyserPtr a (analyser_create (n, 48000.0f));
        // The mode is set before the step because a change of peak mode clears the peaks. The
        // averaging has no effect on the level here: the first step of a new analyser shows it in
        // full.
        analyser_configure (a.get(), 0.0f, 0.0f, peakMode);
        analyser_analyse (a.get(), engine.get(), kAnalyseOutput, kAnalyseMid, averaging);
        return a;
    }

    static std::vector<float> display (const SpectrumAnalyser* a)
    {
        std::vector<float> v (analyser_bin_count (a));
        analyser_copy (a, v.data(), nullptr, v.size());
        return v;
    }
    static std::vector<float> peaks (const SpectrumAnalyser* a)
    {
        std::vector<float> v (analyser_bin_count (a));
        analyser_copy (a, nullptr, v.data(), v.size());
        return v;
    }
};

TEST_F (Analyser, SizeIsTheNextPowerOfTwoWithinLimits)
{
    // Small requests rise to 256 and large ones stop at 65536. The last row catches a search by
    // doubling without a cap: no power of two in 64 bits reaches that value, and doubling would
    // wrap to 0.
    const struct { uint64_t requested, size; } cases[] = {
        { 0, 256 }, { 1, 256 }, { 256, 256 }, { 257, 512 }, { 1000, 1024 }, { 8192, 8192 },
        { 65536, 65536 }, { 65537, 65536 }, { 100000, 65536 }, { std::numeric_limits<uint64_t>::max(), 65536 },
    };
    for (const auto& c : cases)
    {
        AnalyserPtr a (analyser_create (c.requested, 48000.0f));
        ASSERT_NE (a, nullptr);
        EXPECT_EQ (analyser_fft_size (a.get()), c.size) << c.requested;
        EXPECT_EQ (analyser_bin_count (a.get()), c.size / 2 + 1) << c.requested;
    }
    EXPECT_EQ (analyser_fft_size (nullptr), 0u);
    EXPECT_EQ (analyser_bin_count (nullptr), 0u);
}

TEST_F (Analyser, BinCentredFullScaleSineReadsZeroDecibels)
{
    // The weights make the chosen channel full scale and a wrong one measurably lower. Mid of 1
    // and 1 reads 0 dB, so mid is half the sum, and side is half the difference. In the last row
    // mid would be 0.75, about -2.5 dB, so 0 dB proves that left was read alone.
    const struct { const char* what; int32_t source, channel; float left, right; } routes[] = {
        { "output left", kAnalyseOutput, kAnalyseLeft, 1.0f, 0.0f },
        { "output right", kAnalyseOutput, kAnalyseRight, 0.0f, 1.0f },
        { "output mid", kAnalyseOutput, kAnalyseMid, 1.0f, 1.0f },
        { "output side", kAnalyseOutput, kAnalyseSide, 1.0f, -1.0f },
        { "unknown channel means mid", kAnalyseOutput, 7, 1.0f, 1.0f },
        { "reference mid", kAnalyseReference, kAnalyseMid, 1.0f, 1.0f },
        { "reference left", kAnalyseReference, kAnalyseLeft, 1.0f, 0.5f },
    };
    for (uint64_t n : { 256u, 8192u, 65536u })
    {
        // Averaging 1: every step shows its own frame alone, so one analyser serves every case.
        AnalyserPtr a (analyser_create (n, 48000.0f));
        // These are the lowest bin above 0, one inside the range and the last below n/2; for n 256
        // they are 1, 35 and 127. Bins 0 and n/2 are left out because this sine is zero at every
        // frame there.
        for (uint64_t k : { (uint64_t) 1, n / 8 + 3, n / 2 - 1 })
            for (const auto& route : routes)
            {
                // A new engine per case keeps the previous case's tone out of the rings. The ring
                // references below must be taken after this line, since the reset destroys the
                // engine that older ones would point into.
                engine.reset (engine_create (48000.0f, 512));
                HistoryRing& ring = route.source == kAnalyseReference ? e().referenceRing : e().outputRing;
                HistoryRing& other = route.source == kAnalyseReference ? e().outputRing : e().referenceRing;
                writeFrames (ring, 0, n + 100, [&] (uint64_t f, float& l, float& r) {
                    const float s = binSine (f, k, n);
                    l = route.left * s;
                    r = route.right * s;
                });
                // Noise in the ring that should not be read makes a mix-up of the sources fail the
                // checks below.
                writeNoise (other, n + 100);

                ASSERT_EQ (analyser_analyse (a.get(), engine.get(), route.source, route.channel, 1), n / 2 + 1);
                const auto d = display (a.get());
                EXPECT_NEAR (d[k], 0.0f, 0.01f) << route.what << ", N " << n << ", bin " << k;
                // Bin 1 has to look upwards, to bin 3, because k - 2 in unsigned arithmetic would
                // wrap to a huge index.
                const uint64_t outside = k >= 2 ? k - 2 : k + 2; // beyond the window's main lobe
                EXPECT_LT (d[outside], -90.0f) << route.what << ", N " << n << ", bin " << k;
            }
    }
}

TEST_F (Analyser, DigitalSilenceReadsTheFloorEverywhere)
{
    AnalyserPtr a (analyser_create (4096, 48000.0f));
    writeSilence (e().outputRing, 10000);
    analyser_analyse (a.get(), engine.get(), kAnalyseOutput, kAnalyseMid, 1);
    // Zero power has a logarithm of minus infinity, so an exact match shows that the floor was
    // applied.
    for (float v : display (a.get()))
        ASSERT_EQ (v, floorDb);
    for (float v : peaks (a.get()))
        ASSERT_EQ (v, floorDb);
}

TEST_F (Analyser, AveragingMovesAFractionOfTheWayPerStep)
{
    const uint64_t n = 1024, k = 40;
    // With averaging A, power moves 1/A of the remaining way per step, so from silence it is 1 -
    // (1 - 1/A)^t after t steps. For A = 4 that is 0.25, 0.4375 and 0.578, or about -6.0, -3.6 and
    // -2.4 dB.
    const struct { uint32_t averaging; std::vector<float> expected; } cases[] = {
        { 4, { 10 * std::log10 (1 - 0.75f), 10 * std::log10 (1 - 0.5625f), 10 * std::log10 (1 - 0.421875f) } },
        { 2, { 10 * std::log10 (0.5f), 10 * std::log10 (0.75f) } },
        { 1, { 0.0f, 0.0f } },
        { 0, { 0.0f, 0.0f } }, // 0 counts as 1: no averaging
    };
    for (const auto& c : cases)
    {
        engine.reset (engine_create (48000.0f, 512));
        AnalyserPtr a (analyser_create (n, 48000.0f));
        writeSilence (e().outputRing, n);
        // This step over silence sets the average to zero power. Without it the first step over
        // the tone would show the full level at once and no averaging would be seen.
        analyser_analyse (a.get(), engine.get(), kAnalyseOutput, kAnalyseMid, c.averaging);
        writeTone (e().outputRing, k, n, n);
        for (size_t t = 0; t < c.expected.size(); ++t)
        {
            analyser_analyse (a.get(), engine.get(), kAnalyseOutput, kAnalyseMid, c.averaging);
            EXPECT_NEAR (display (a.get())[k], c.expected[t], 0.01f) << "averaging " << c.averaging << ", step " << t + 1;
        }
    }

    // The first step after creation or clear shows the full level at once.
    AnalyserPtr a (analyser_create (n, 48000.0f));
    // The ring still ends with the tone that the last case wrote, so nothing needs writing first.
    analyser_analyse (a.get(), engine.get(), kAnalyseOutput, kAnalyseMid, 4);
    EXPECT_NEAR (display (a.get())[k], 0.0f, 0.01f);
    writeSilence (e().outputRing, n);
    analyser_analyse (a.get(), engine.get(), kAnalyseOutput, kAnalyseMid, 4);
    // One silent step takes away a quarter of the power: 1 becomes 0.75, about -1.25 dB.
    EXPECT_NEAR (display (a.get())[k], 10 * std::log10 (0.75f), 0.01f);
    analyser_clear (a.get());
    writeTone (e().outputRing, k, n, n);
    analyser_analyse (a.get(), engine.get(), kAnalyseOutput, kAnalyseMid, 4);
    EXPECT_NEAR (display (a.get())[k], 0.0f, 0.01f);
}

TEST_F (Analyser, SmoothingAveragesPowerOverAnOctaveWideWindow)
{
    // A bin-centred sine through the Hann window: power 0.25, 1, 0.25 in bins
    // 63, 64, 65 and nothing elsewhere, 1.5 in all.
    const uint64_t n = 1024;
    writeTone (e().outputRing, 64, n, n);
    AnalyserPtr a (analyser_create (n, 48000.0f));
    analyser_configure (a.get(), 0.0f, 1.0f, 0);
    analyser_analyse (a.get(), engine.get(), kAnalyseOutput, kAnalyseMid, 1);
    const auto d = display (a.get());

    // One octave: bin k averages bins floor(k/√2) to ceil(k·√2) inclusive.
    EXPECT_NEAR (d[64], 10 * std::log10 (1.5f / 47), 0.01f) << "bins 45..91";
    EXPECT_NEAR (d[50], 10 * std::log10 (1.5f / 37), 0.01f) << "bins 35..71";
    // 90/√2 is 63.6, and only rounding down brings in bin 63 with its 0.25. Rounding to nearest
    // would start at 64 and lose it.
    EXPECT_NEAR (d[90], 10 * std::log10 (1.5f / 66), 0.01f) << "bins 63..128";
    EXPECT_LT (d[200], -100.0f) << "bins 141..283 hold no tone";
    EXPECT_LT (d[512], -100.0f) << "the window stops at the last bin";
    EXPECT_LT (d[0], -100.0f) << "bin 0 stands alone";

    // Smoothing above 1 octave is clamped to 1.
    analyser_configure (a.get(), 0.0f, 5.0f, 0);
    analyser_analyse (a.get(), engine.get(), kAnalyseOutput, kAnalyseMid, 1);
    EXPECT_EQ (display (a.get()), d);
}

TEST_F (Analyser, TiltTurnsTheDisplayAroundOneKilohertz)
{
    // Bin b lies at b · rate / n Hz and moves by tilt · log2(Hz / 1000). At 64 kHz and 1024 points
    // a bin is 62.5 Hz wide, so bin 64 is 4 kHz, two octaves up, and the clamped 12 dB per octave
    // gives 24. The last row gives about -44.8 dB.
    const struct { float rate, tilt; uint64_t n, bin; float shift; } cases[] = {
        { 64000.0f, 4.5f, 1024, 32, 4.5f },    // 2 kHz
        { 64000.0f, 4.5f, 1024, 8, -4.5f },    // 500 Hz
        { 64000.0f, 4.5f, 1024, 16, 0.0f },    // 1 kHz
        { 64000.0f, 4.5f, 1024, 0, 0.0f },     // bin 0 gets no tilt
        { 64000.0f, 20.0f, 1024, 64, 24.0f },  // clamped to 12 dB per octave, 4 kHz
        { 64000.0f, -20.0f, 1024, 64, -24.0f },
        { 1001.0f, 4.5f, 2048, 1, 4.5f * std::log2 (1.0f / 1000.0f) }, // 0.49 Hz counts as 1 Hz
    };
    for (const auto& c : cases)
    {
        engine.reset (engine_create (c.rate, 512));
        // Noise puts power in every bin, so one signal serves all the rows. The ring is not
        // written again between the two analyses, and with averaging 1 their difference is the
        // tilt alone.
        writeNoise (e().outputRing, c.n);
        AnalyserPtr a (analyser_create (c.n, c.rate));
        analyser_analyse (a.get(), engine.get(), kAnalyseOutput, kAnalyseMid, 1);
        const auto flat = display (a.get());
        analyser_configure (a.get(), c.tilt, 0.0f, 0);
        analyser_analyse (a.get(), engine.get(), kAnalyseOutput, kAnalyseMid, 1);
        ASSERT_GT (flat[c.bin], -100.0f);
        EXPECT_NEAR (display (a.get())[c.bin] - flat[c.bin], c.shift, 1e-3f)
            << "tilt " << c.tilt << " at bin " << c.bin << " of " << c.n << " at " << c.rate << " Hz";

        // A tilt that is not a number leaves the stored one.
        analyser_configure (a.get(), std::numeric_limits<float>::quiet_NaN(), 0.0f, 0);
        analyser_analyse (a.get(), engine.get(), kAnalyseOutput, kAnalyseMid, 1);
        EXPECT_NEAR (display (a.get())[c.bin] - flat[c.bin], c.shift, 1e-3f);
    }
}

TEST_F (Analyser, PeakModes)
{
    const uint64_t n = 512, k = 20;
    // Decay lowers a peak by 0.25 dB per step, so three quiet steps give -0.75. Without peak
    // keeping, the peaks follow the display: they show the tone at first and drop to the floor
    // with it. The unknown mode 9 behaves like that too.
    const struct { int32_t mode; float afterThreeQuietSteps; } cases[] = {
        { kPeaksNone, floorDb }, { kPeaksDecay, -0.75f }, { kPeaksHold, 0.0f }, { 9, floorDb },
    };
    for (const auto& c : cases)
    {
        const auto a = afterTone (n, k, c.mode, 1);
        EXPECT_NEAR (peaks (a.get())[k], 0.0f, 0.01f) << "mode " << c.mode;
        writeSilence (e().outputRing, n);
        for (int t = 0; t < 3; ++t)
            analyser_analyse (a.get(), engine.get(), kAnalyseOutput, kAnalyseMid, 1);
        EXPECT_NEAR (peaks (a.get())[k], c.afterThreeQuietSteps, 0.01f) << "mode " << c.mode;
        EXPECT_EQ (display (a.get())[k], floorDb);
    }

    // Decaying peaks stop at the floor.
    AnalyserPtr a (analyser_create (n, 48000.0f));
    analyser_configure (a.get(), 0.0f, 0.0f, kPeaksDecay);
    writeSilence (e().outputRing, n);
    analyser_analyse (a.get(), engine.get(), kAnalyseOutput, kAnalyseMid, 1);
    for (float v : peaks (a.get()))
        ASSERT_EQ (v, floorDb);
}

TEST_F (Analyser, ChangingThePeakModeClearsThePeaksOnlyWhenItChanges)
{
    const uint64_t n = 512, k = 20;
    const auto a = afterTone (n, k, kPeaksHold, 1);

    // Tilt and smoothing change here while the mode does not, which shows that the mode alone
    // decides whether the peaks are cleared.
    analyser_configure (a.get(), 3.0f, 0.5f, kPeaksHold);
    EXPECT_NEAR (peaks (a.get())[k], 0.0f, 0.01f) << "the same mode again keeps the peaks";

    analyser_configure (a.get(), 0.0f, 0.0f, kPeaksDecay);
    for (float v : peaks (a.get()))
        ASSERT_EQ (v, floorDb) << "hold to decay clears the peaks";

    // The mode change has just emptied the peaks, so a new step must fill them before the clear
    // has anything to remove.
    analyser_analyse (a.get(), engine.get(), kAnalyseOutput, kAnalyseMid, 1);
    analyser_clear_peaks (a.get());
    for (float v : peaks (a.get()))
        ASSERT_EQ (v, floorDb);
    EXPECT_NEAR (display (a.get())[k], 0.0f, 0.01f) << "clearing the peaks keeps the display";
}

TEST_F (Analyser, ClearForgetsEverything)
{
    const auto a = afterTone (2048, 100, kPeaksHold, 8);
    analyser_clear (a.get());

    for (float v : display (a.get()))
        ASSERT_EQ (v, floorDb);
    for (float v : peaks (a.get()))
        ASSERT_EQ (v, floorDb);
    // The array is left uninitialised, so the call has to write all twelve values, zeros included,
    // even after a clear.
    float chroma[12];
    analyser_chroma (a.get(), chroma);
    for (float v : chroma)
        EXPECT_EQ (v, 0.0f);
}

TEST_F (Analyser, CopyCountsAndNullHandles)
{
    const uint64_t n = 256;
    writeTone (e().outputRing, 10, n, n);
    AnalyserPtr a (analyser_create (n, 48000.0f));
    analyser_analyse (a.get(), engine.get(), kAnalyseOutput, kAnalyseMid, 1);

    // The value 1 marks entries the copy must not touch. The calls ask for 1000 values from
    // buffers of 300, which relies on the copy stopping at the analyser's 129 bins.
    std::vector<float> d (300, 1.0f), p (300, 1.0f);
    EXPECT_EQ (analyser_copy (a.get(), d.data(), p.data(), 1000), 129u);
    EXPECT_EQ (d[129], 1.0f);
    EXPECT_EQ (analyser_copy (a.get(), nullptr, nullptr, 1000), 129u);
    EXPECT_EQ (analyser_copy (a.get(), nullptr, nullptr, 7), 7u);
    // The first copy overwrote entry 7, so the marks are restored before the shorter copy is
    // checked.
    std::fill (d.begin(), d.end(), 1.0f);
    EXPECT_EQ (analyser_copy (a.get(), d.data(), nullptr, 7), 7u);
    EXPECT_EQ (d[7], 1.0f);
    EXPECT_EQ (analyser_copy (nullptr, d.data(), p.data(), 10), 0u);

    // A null engine or analyser changes nothing.
    const auto before = display (a.get());
    EXPECT_EQ (analyser_analyse (a.get(), nullptr, kAnalyseOutput, kAnalyseMid, 1), 0u);
    EXPECT_EQ (analyser_analyse (nullptr, engine.get(), kAnalyseOutput, kAnalyseMid, 1), 0u);
    EXPECT_EQ (display (a.get()), before);
    // These calls have no result to compare; the test passes if they return without crashing.
    analyser_configure (nullptr, 1.0f, 1.0f, 1);
    analyser_clear (nullptr);
    analyser_clear_peaks (nullptr);
    analyser_chroma (nullptr, d.data());
    analyser_chroma (a.get(), nullptr);
    analyser_destroy (nullptr);
}

// An analyser keeps nothing of an engine: one analyser reads two engines in turn.
TEST_F (Analyser, ReadsAnyEnginesRings)
{
    const uint64_t n = 1024, k = 33;
    // Nothing is ever written to this engine, so the last check also shows that an unwritten ring
    // reads as silence.
    EnginePtr quiet (engine_create (44100.0f, 512));
    writeTone (e().outputRing, k, n, 3000);
    AnalyserPtr a (analyser_create (n, 48000.0f));
    analyser_analyse (a.get(), engine.get(), kAnalyseOutput, kAnalyseMid, 1);
    EXPECT_NEAR (display (a.get())[k], 0.0f, 0.01f);
    analyser_analyse (a.get(), quiet.get(), kAnalyseOutput, kAnalyseMid, 1);
    EXPECT_EQ (display (a.get())[k], floorDb);
}
} // namespace
