// Level, true-peak and reference meters, read through engine_get_meters after
// signals whose readings follow from first principles: sine RMS, the EBU Tech
// 3341 true-peak cases, clip counting, and the reference comparison with
// identical, inverted and silent references.
#include "engine_test_support.h"

#include <gtest/gtest.h>

using namespace engine_test;

namespace
{
constexpr double kFs = 48000.0;

// The largest true peak of a steady signal: the meters are cleared after its
// first 100 ms, so the abrupt start (which the interpolator rightly shows as
// overshoot) is not part of the reading.
float maxTruePeakOf (const FrameFn& fn, size_t frames)
{
    auto e = makeEngine();
    auto s = makeSignal (frames, fn);
    engine_process (e.get(), s.left.data(), s.right.data(), nullptr, nullptr, 4800);
    engine_request_meter_reset (e.get());
    engine_process (e.get(), s.left.data() + 4800, s.right.data() + 4800, nullptr, nullptr, frames - 4800);
    return meter (e.get(), kMeterMaxTruePeak);
}

TEST (TruePeak, SynthesisedTech3341CasesReadWithinTolerance)
{
    // Tech 3341 cases 15 to 19: sines at fs/4, fs/6 and fs/8 whose samples
    // miss their crests; expected dBTP within +0.2 / -0.4 dB.
    const struct { int number; double freq, amplitude, phaseDeg, expectedDb; } cases[] = {
        { 15, kFs / 4, 0.50, 0.0, -6.02 },
        { 16, kFs / 4, 0.50, 45.0, -6.02 },
        { 17, kFs / 6, 0.50, 60.0, -6.02 },
        { 18, kFs / 8, 0.50, 67.5, -6.02 },
        { 19, kFs / 4, 1.41, 45.0, 2.98 },
    };
    for (const auto& c : cases)
    {
        const double got = db (maxTruePeakOf (sine (c.freq, c.amplitude, kFs, c.phaseDeg * M_PI / 180.0), 48000));
        EXPECT_LE (got, c.expectedDb + 0.2) << "case " << c.number;
        EXPECT_GE (got, c.expectedDb - 0.4) << "case " << c.number;
    }
}

TEST (TruePeak, FindsThePeakBetweenSamples)
{
    auto e = makeEngine();
    auto s = makeSignal (48000, sine (kFs / 4, 1.0, kFs, M_PI / 4)); // samples +-0.7071
    run (e.get(), s);
    const auto m = meters (e.get());
    EXPECT_NEAR (m[kMeterPeakL], 0.7071f, 0.001f) << "sample peak";
    EXPECT_NEAR (m[kMeterTruePeakL], 1.0f, 0.03f);
    EXPECT_NEAR (m[kMeterTruePeakR], 1.0f, 0.03f);
    EXPECT_NEAR (m[kMeterMaxTruePeak], 1.0f, 0.03f);
    EXPECT_EQ (m[kMeterClips], 0.0f) << "no sample reaches full scale";

    // The held value falls with a 0.2 s release once the signal stops.
    std::vector<float> l (4800, 0.0f), r (4800, 0.0f);
    engine_process (e.get(), l.data(), r.data(), nullptr, nullptr, l.size());
    EXPECT_NEAR (meter (e.get(), kMeterTruePeakL), m[kMeterTruePeakL] * std::exp (-(4800.0 - 12.0) / (0.2 * kFs)), 0.01);
    EXPECT_GE (meter (e.get(), kMeterMaxTruePeak), m[kMeterMaxTruePeak]) << "the maximum holds";
}

TEST (TruePeak, AfterAMeterResetOnlyLaterSamplesCount)
{
    // A loud sine (true peak 1.0 between samples of +-0.7071), a reset, then
    // what follows it: the filter's window still holds the loud samples for
    // 11 frames, and none of that may show as a peak measured after the reset.
    const struct { const char* what; double after; float expected; } cases[] = {
        { "silence", 0.0, 0.0f },
        { "a quiet sine", 0.1, 0.1f },
        { "the same sine going on", 1.0, 1.0f },
    };
    for (const auto& c : cases)
    {
        auto e = makeEngine();
        auto loud = makeSignal (4800, sine (kFs / 4, 1.0, kFs, M_PI / 4));
        engine_process (e.get(), loud.left.data(), loud.right.data(), nullptr, nullptr, 4800);
        engine_request_meter_reset (e.get());
        // The sine continues in phase at 4800 frames (a whole number of periods).
        auto next = makeSignal (4800, sine (kFs / 4, c.after, kFs, M_PI / 4));
        engine_process (e.get(), next.left.data(), next.right.data(), nullptr, nullptr, 4800);
        EXPECT_NEAR (meter (e.get(), kMeterMaxTruePeak), c.expected, 0.03f) << c.what;
        EXPECT_NEAR (meter (e.get(), kMeterTruePeakL), c.expected, 0.03f) << c.what;
    }
}

TEST (Clips, CountFramesThatReachFullScale)
{
    const struct { const char* what; std::vector<std::pair<float, float>> frames; float expected; } cases[] = {
        { "one sample of 1.0", { { 1.0f, 0.0f } }, 1.0f },
        { "-1.0 in the right channel", { { 0.0f, -1.0f } }, 1.0f },
        { "both channels in one frame", { { 1.0f, 1.0f } }, 1.0f },
        { "just below full scale", { { 0.99999994f, -0.99999994f } }, 0.0f },
        { "three frames", { { 1.0f, 0.0f }, { 1.5f, 0.0f }, { 0.0f, -2.0f } }, 3.0f },
    };
    for (const auto& c : cases)
    {
        auto e = makeEngine();
        std::vector<float> l (512, 0.0f), r (512, 0.0f);
        for (size_t i = 0; i < c.frames.size(); ++i)
        {
            l[100 + 7 * i] = c.frames[i].first;
            r[100 + 7 * i] = c.frames[i].second;
        }
        engine_process (e.get(), l.data(), r.data(), nullptr, nullptr, l.size());
        EXPECT_EQ (meter (e.get(), kMeterClips), c.expected) << c.what;
        if (c.expected > 0.0f)
            EXPECT_GE (meter (e.get(), kMeterMaxTruePeak), 1.0f) << c.what;
    }
}

TEST (OutputMeters, RmsPeakAndCorrelationOfKnownSignals)
{
    auto e = makeEngine();
    auto s = makeSignal (48000 * 3, [] (size_t i) {
        const double v = 0.5 * std::sin (2.0 * M_PI * 1000.0 * i / kFs);
        return std::make_pair (v, -0.5 * v);
    });
    run (e.get(), s);
    auto m = meters (e.get());
    EXPECT_NEAR (m[kMeterRmsL], 0.5f / std::sqrt (2.0f), 1e-3f);
    EXPECT_NEAR (m[kMeterRmsR], 0.25f / std::sqrt (2.0f), 1e-3f);
    EXPECT_NEAR (m[kMeterPeakL], 0.5f, 1e-3f);
    EXPECT_NEAR (m[kMeterCorr], -1.0f, 1e-4f);

    // Blocks of 480 frames at 48 kHz move the mean square by 1/30 per block,
    // and a held peak falls by a factor e per second.
    auto f = makeEngine();
    std::vector<float> l (480, 0.5f), r (480, 0.5f);
    l[3] = 0.8f;
    engine_process (f.get(), l.data(), r.data(), nullptr, nullptr, l.size());
    m = meters (f.get());
    EXPECT_NEAR (m[kMeterRmsR], std::sqrt (0.25f / 30.0f), 1e-6f);
    EXPECT_EQ (m[kMeterPeakL], 0.8f);
    EXPECT_NEAR (m[kMeterCorr], 1.0f, 1e-3f);
    std::fill (l.begin(), l.end(), 0.0f);
    std::fill (r.begin(), r.end(), 0.0f);
    for (int i = 0; i < 100; ++i)
        engine_process (f.get(), l.data(), r.data(), nullptr, nullptr, l.size());
    EXPECT_NEAR (meter (f.get(), kMeterPeakL), 0.8f / std::exp (1.0f), 1e-4f);

    // Silence has no correlation.
    auto g = makeEngine();
    engine_process (g.get(), l.data(), r.data(), nullptr, nullptr, l.size());
    EXPECT_EQ (meter (g.get(), kMeterCorr), 0.0f);
}

// Output with a low end and a top: 40, 70 and 120 Hz plus 2 kHz.
Stereo music (size_t frames)
{
    return makeSignal (frames, [] (size_t i) {
        const double t = (double) i / kFs;
        const double v = 0.2 * std::sin (2 * M_PI * 40 * t) + 0.15 * std::sin (2 * M_PI * 70 * t)
                       + 0.1 * std::sin (2 * M_PI * 120 * t) + 0.1 * std::sin (2 * M_PI * 2000 * t);
        return std::make_pair (v, v);
    });
}

std::vector<float> runWithReference (const Stereo& reference)
{
    auto e = makeEngine();
    auto s = music (reference.size());
    run (e.get(), s, 512, &reference);
    return meters (e.get());
}

TEST (ReferenceMeters, IdenticalInvertedAndSilentReferences)
{
    const size_t frames = 48000 * 4;
    const auto same = music (frames);
    auto inverted = same;
    for (auto* ch : { &inverted.left, &inverted.right })
        for (float& v : *ch)
            v = -v;
    const Stereo silent { std::vector<float> (frames, 0.0f), std::vector<float> (frames, 0.0f) };

    auto m = runWithReference (same);
    EXPECT_EQ (m[kMeterRefActive], 1.0f);
    EXPECT_NEAR (m[kMeterRefRms], m[kMeterRmsL], 1e-4f);
    EXPECT_NEAR (m[kMeterRefPeak], m[kMeterPeakL], 1e-3f);
    EXPECT_NEAR (m[kMeterRefCorr], 1.0f, 1e-4f);
    EXPECT_NEAR (m[kMeterRefLowCorr], 1.0f, 1e-4f);
    EXPECT_NEAR (m[kMeterRefLowSum], 3.0103f, 0.001f);
    for (int b = 0; b < 3; ++b)
        EXPECT_NEAR (m[(size_t) (kMeterRefLowBandSum + b)], 3.0103f, 0.001f) << "band " << b;

    m = runWithReference (inverted);
    EXPECT_NEAR (m[kMeterRefCorr], -1.0f, 1e-4f);
    EXPECT_NEAR (m[kMeterRefLowCorr], -1.0f, 1e-4f);
    EXPECT_EQ (m[kMeterRefLowSum], -60.0f);
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ (m[(size_t) (kMeterRefLowBandSum + b)], -60.0f) << "band " << b;

    m = runWithReference (silent);
    EXPECT_EQ (m[kMeterRefActive], 1.0f);
    EXPECT_EQ (m[kMeterRefRms], 0.0f);
    EXPECT_EQ (m[kMeterRefCorr], 0.0f);
    EXPECT_EQ (m[kMeterRefLowSum], 0.0f);
    // Each band's level is the power of the four sines through its band-pass
    // (0 dB at the centre, Q 1.4, applied twice; bilinear, so pre-warped).
    const double freqs[] = { 40, 70, 120, 2000 }, amplitudes[] = { 0.2, 0.15, 0.1, 0.1 };
    for (int b = 0; b < 3; ++b)
    {
        double power = 0.0;
        for (int k = 0; k < 4; ++k)
        {
            const double w = std::tan (M_PI * freqs[k] / kFs) / std::tan (M_PI * freqs[b] / kFs);
            const double gain = 1.0 / (1.0 + 1.4 * 1.4 * (w - 1.0 / w) * (w - 1.0 / w)); // |BP|^2: two passes
            power += amplitudes[k] * amplitudes[k] * gain * gain / 2.0;
        }
        EXPECT_EQ (m[(size_t) (kMeterRefLowBandSum + b)], 0.0f) << "band " << b;
        EXPECT_NEAR (m[(size_t) (kMeterRefLowBandLevel + b)], 10.0 * std::log10 (power), 0.05) << "band " << b;
    }
}

TEST (ReferenceMeters, BlocksWithoutAReferenceKeepTheFigures)
{
    auto e = makeEngine();
    auto s = music (48000 * 2);
    const auto ref = makeSignal (s.size(), sine (70.0, 0.3, kFs));
    run (e.get(), s, 512, &ref);
    const auto before = meters (e.get());
    ASSERT_EQ (before[kMeterRefActive], 1.0f);
    EXPECT_NEAR (before[kMeterRefRms], 0.3f / std::sqrt (2.0f), 0.003f);
    EXPECT_NEAR (before[kMeterRefPeak], 0.3f, 0.01f);

    auto more = music (4096);
    run (e.get(), more);
    const auto after = meters (e.get());
    EXPECT_EQ (after[kMeterRefActive], 0.0f);
    for (int slot : { 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16 }) // every reference slot but refActive
        EXPECT_EQ (after[(size_t) slot], before[(size_t) slot]) << "slot " << slot;

    // Non-finite reference samples count as silence.
    auto f = makeEngine();
    auto t = music (512);
    Stereo bad { std::vector<float> (512, NAN), std::vector<float> (512, INFINITY) };
    run (f.get(), t, 512, &bad);
    EXPECT_EQ (meter (f.get(), kMeterRefRms), 0.0f);
    EXPECT_EQ (meter (f.get(), kMeterRefPeak), 0.0f);

    // 480-frame blocks move the reference power by 1/30 per block.
    auto g = makeEngine();
    std::vector<float> l (480, 0.0f), r (480, 0.0f), rl (480, 0.5f), rr (480, 0.5f);
    engine_process (g.get(), l.data(), r.data(), rl.data(), rr.data(), l.size());
    EXPECT_NEAR (meter (g.get(), kMeterRefRms), std::sqrt (0.25f / 30.0f), 1e-6f);
}
} // namespace
