// Extreme values at the loudness meter: infinite and not-a-number samples,
// samples at the largest float, and the bin arithmetic of loudness values far
// outside the bins. Also built with the undefined-behaviour checks, which
// fail the run on any float-to-integer conversion out of range.
#include "engine_test_support.h"
#include "loudness/loudness_meter.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine_test;

namespace
{
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST (LoudnessExtremes, BinArithmeticStaysInsideTheBins)
{
    const struct { double lufs; int bin; int gate; } cases[] = {
        { -70.0, 0, 0 }, { -69.95, 0, 1 }, { 4.99, 749, 750 }, { 5.0, 749, 750 },
        { 1e300, 749, 750 }, { kInf, 749, 750 }, { -kInf, 0, 0 }, { -1e300, 0, 0 },
        { std::nan (""), 0, 750 }, { -100.0, 0, 0 }, { -23.0, 470, 470 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (loudness_bin (c.lufs), c.bin) << c.lufs;
        EXPECT_EQ (loudness_gate_bin (c.lufs), c.gate) << c.lufs;
    }
    EXPECT_EQ (loudness_of (kInf), kInf);
    EXPECT_EQ (loudness_of (std::nan ("")), kNothingMeasured);
}

TEST (LoudnessExtremes, NonFiniteSamplesCountAsSilenceAndTheMeterRecovers)
{
    for (float bad : { std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() })
    {
        LoudnessMeter meter;
        meter.reset (48000.0f);
        std::vector<float> l (4800, bad), r (4800, 0.0f);
        for (int i = 0; i < 40; ++i)
            meter.process (l.data(), r.data(), l.size());
        EXPECT_EQ (meter.momentary(), -100.0);
        EXPECT_EQ (meter.integrated(), -100.0);

        // Ten seconds of tone, so the few momentary windows that still hold
        // the silent blocks weigh little in the integrated value.
        const auto s = makeSignal (480000, sine (1000.0, std::pow (10.0, -23.0 / 20.0), 48000.0));
        meter.process (s.left.data(), s.right.data(), s.size());
        EXPECT_NEAR (meter.momentary(), -23.0, 0.1) << "after " << bad;
        EXPECT_NEAR (meter.integrated(), -23.0, 0.1) << "after " << bad;
    }
}

TEST (LoudnessExtremes, RatesBelowTwiceTheShelfFrequencyStayStable)
{
    // The shelf lies at 1682 Hz: below 3364 Hz its design frequency would be
    // past Nyquist. A tone 20 dB below full scale reads -20.7 LUFS plus the
    // K-weighting gain at its frequency, which lies between 0 and +4 dB.
    for (float fs : { 1001.0f, 1500.0f, 2000.0f, 3000.0f, 3363.0f, 3364.0f, 3400.0f, 8000.0f })
    {
        auto e = makeEngine (fs);
        auto s = makeSignal ((size_t) (2 * fs), sine (fs / 8.0, 0.1, fs));
        run (e.get(), s);
        const auto m = meters (e.get());
        EXPECT_GE (m[kMeterLufsM], -21.5f) << fs << " Hz";
        EXPECT_LE (m[kMeterLufsM], -16.0f) << fs << " Hz";
        EXPECT_LE (m[kMeterMaxM], -16.0f) << fs << " Hz";
    }
}

TEST (LoudnessExtremes, TheLargestFloatsGiveFiniteReadings)
{
    auto e = makeEngine();
    const float big = std::numeric_limits<float>::max();
    auto s = makeSignal (48000 * 4, [big] (size_t i) { return std::make_pair ((i / 24) % 2 ? big : -big, (double) big); });
    run (e.get(), s);
    const auto m = meters (e.get());
    for (int slot : { kMeterLufsM, kMeterLufsS, kMeterLufsI, kMeterLra, kMeterMaxM, kMeterMaxS })
        EXPECT_TRUE (std::isfinite (m[(size_t) slot])) << "slot " << slot;
    EXPECT_GT (m[kMeterLufsM], 700.0f);
    EXPECT_NEAR (m[kMeterMaxM], m[kMeterLufsM], 0.1f);
    // Every block lands in the last bin, and the relative gate 10 LU below
    // their loudness lies past it: nothing passes, nothing is measured.
    EXPECT_EQ (m[kMeterLufsI], -100.0f);
    EXPECT_EQ (m[kMeterLra], 0.0f);
}
} // namespace
