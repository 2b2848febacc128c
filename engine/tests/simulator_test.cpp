// The test-signal simulator: what each staged situation shows on the meters,
// the generated reference reaching the reference ring, time restarting on a
// mode change while the noises run on, and phases that stay exact over long
// runs.
#include "engine_test_support.h"

#include <gtest/gtest.h>

using namespace engine_test;

namespace
{
constexpr double kFs = 48000.0;

// Runs a simulator mode for some seconds with silence as the caller's input
// and no caller reference; the output is kept.
Stereo simulate (DspEngine* e, int mode, double seconds)
{
    engine_set_param (e, kParamSimulate, (float) mode);
    Stereo s { std::vector<float> ((size_t) (seconds * kFs)), std::vector<float> ((size_t) (seconds * kFs)) };
    run (e, s);
    return s;
}

TEST (Simulator, KickAndBassAddOrCancelInTheLowBand)
{
    auto adding = makeEngine();
    simulate (adding.get(), 1, 4.0);
    auto cancelling = makeEngine();
    simulate (cancelling.get(), 2, 4.0);
    const auto a = meters (adding.get()), c = meters (cancelling.get());
    EXPECT_EQ (a[kMeterRefActive], 1.0f) << "the generated reference is present";
    EXPECT_GT (a[kMeterRefLowCorr], 0.5f);
    EXPECT_GT (a[kMeterRefLowSum], 0.5f);
    EXPECT_NEAR (c[kMeterRefLowCorr], -a[kMeterRefLowCorr], 1e-3f);
    EXPECT_LT (c[kMeterRefLowSum], -3.0f);
    EXPECT_GT (c[kMeterRefLowSum], -60.0f) << "the envelopes differ, so the cancelling is not complete";
}

TEST (Simulator, OutOfPhaseStereoVanishesInMono)
{
    auto e = makeEngine();
    simulate (e.get(), 4, 2.0);
    EXPECT_LT (meter (e.get(), kMeterCorr), -0.999f);
    EXPECT_EQ (meter (e.get(), kMeterRefRms), 0.0f) << "a silent reference";

    engine_set_param (e.get(), kParamMonitor, 1.0f);
    const auto mono = simulate (e.get(), 4, 0.1);
    for (size_t i = 0; i < mono.size(); ++i)
        ASSERT_EQ (mono.left[i], 0.0f) << "frame " << i;
}

TEST (Simulator, TooHotClicksTwelveFramesEveryHalfSecond)
{
    auto e = makeEngine();
    const auto s = simulate (e.get(), 5, 1.0);
    for (size_t i = 0; i < s.size(); ++i)
    {
        const bool click = i % 24000 < 12;
        if (click)
            ASSERT_EQ (s.left[i], 1.0f) << "frame " << i;
        else
            ASSERT_NEAR (std::fabs (s.left[i]), 0.8132f, 1e-4f) << "frame " << i;
    }
    EXPECT_EQ (meter (e.get(), kMeterClips), 24.0f);
    EXPECT_GT (meter (e.get(), kMeterMaxTruePeak), 1.1f) << "true peak 1.15 between the samples";
}

TEST (Simulator, ArpeggioStartsFromSilenceAndTheReferenceReachesItsRing)
{
    auto e = makeEngine();
    const auto s = simulate (e.get(), 8, 0.05);
    EXPECT_EQ (s.left[0], 0.0f) << "every sine starts at phase 0";
    EXPECT_NE (s.left[100], 0.0f);
    EXPECT_EQ (e->referenceRing.sample (100, 0), 0.0f) << "a silent reference";

    // The caller's reference is not read in simulator mode; the ring holds
    // the generated one.
    auto f = makeEngine();
    engine_set_param (f.get(), kParamSimulate, 1.0f);
    std::vector<float> l (512), r (512), bad (512, NAN);
    engine_process (f.get(), l.data(), r.data(), bad.data(), bad.data(), l.size());
    for (size_t k : { 1u, 50u, 300u })
    {
        const double tau = (double) k / kFs;
        const float expected = (float) (0.5 * std::sin (2.0 * M_PI * 60.0 * tau) * std::exp (-tau / 0.12));
        EXPECT_NEAR (f->referenceRing.sample (k, 0), expected, 1e-6f) << "frame " << k;
        EXPECT_EQ (f->referenceRing.sample (k, 1), f->referenceRing.sample (k, 0)) << "the reference is mono";
    }
    EXPECT_TRUE (std::isfinite (meter (f.get(), kMeterRefRms)));
}

TEST (Simulator, AModeChangeRestartsTimeButNotTheNoise)
{
    auto e = makeEngine();
    const auto first = simulate (e.get(), 3, 0.5);
    simulate (e.get(), 7, 0.5);
    engine_set_param (e.get(), kParamSimulate, 7.0f); // the same mode again: no restart
    EXPECT_EQ (e->simulator.frame(), 24000u);
    const auto again = simulate (e.get(), 3, 0.5);
    EXPECT_EQ (e->simulator.frame(), 24000u) << "time restarted at the change back";
    EXPECT_NE (again.left, first.left) << "the noise ran on";

    engine_reset (e.get());
    EXPECT_EQ (e->simulator.frame(), 0u);
    EXPECT_EQ (e->simulator.mode(), 3);
}

// The arpeggio and the kick's burst, straight from their definitions, in
// long double from the frame count.
double arpeggioAt (uint64_t n)
{
    const long double t = (long double) n / kFs;
    auto note = [t] (long double f) {
        const long double c = f * t;
        const long double phi = 2.0L * M_PI * (c - std::floor (c));
        return std::sin (phi) + 0.4L * std::sin (2 * phi) + 0.2L * std::sin (3 * phi);
    };
    const long double chord = note (110.0L) + 0.8L * (note (130.81L) + note (164.81L) + note (220.0L));
    const long double tau = t - std::floor (t / 0.5L) * 0.5L;
    return (double) (0.06L * chord * (1.0L - tau));
}

TEST (Simulator, PhasesStayExactOverLongRuns)
{
    auto e = makeEngine();
    Simulator& sim = e->simulator;
    std::vector<float> l (1024), r (1024), ref (1024);

    // Early frames agree with a single-precision clock to its own rounding.
    sim.setMode (Simulator::kMinorArpeggio);
    sim.generate (l.data(), r.data(), ref.data(), l.size());
    for (size_t i = 0; i < l.size(); ++i)
    {
        const float t = (float) i / (float) kFs;
        double chord = 0.0;
        for (double f : { 110.0, 130.81, 164.81, 220.0 })
        {
            const double phi = 2.0 * M_PI * std::fmod (f * t, 1.0);
            chord += (f == 110.0 ? 1.0 : 0.8) * (std::sin (phi) + 0.4 * std::sin (2 * phi) + 0.2 * std::sin (3 * phi));
        }
        ASSERT_NEAR (l[i], 0.06 * chord * (1.0 - std::fmod (t, 0.5f)), 2e-5) << "frame " << i;
    }

    // After about two days at 48 kHz the notes are where they should be.
    const uint64_t late = 1ull << 33;
    sim.seek (late);
    sim.generate (l.data(), r.data(), ref.data(), l.size());
    for (size_t i = 0; i < l.size(); ++i)
        ASSERT_NEAR (l[i], arpeggioAt (late + i), 2e-5) << "frame " << late + i;

    // The hot sine keeps its four phases, and the kick its burst.
    sim.setMode (Simulator::kTooHot);
    sim.seek (late + 13);
    sim.generate (l.data(), r.data(), ref.data(), l.size());
    for (size_t i = 0; i < l.size(); ++i)
    {
        const uint64_t n = late + 13 + i;
        const float expected = n % 24000 < 12 ? 1.0f : ((n & 3u) < 2 ? 0.8131728f : -0.8131728f);
        ASSERT_NEAR (l[i], expected, 1e-6f) << "frame " << n;
    }
    sim.setMode (Simulator::kKickBassAdding);
    std::vector<float> fresh (1024), freshR (1024), freshRef (1024);
    sim.generate (fresh.data(), freshR.data(), freshRef.data(), fresh.size());
    sim.setMode (Simulator::kOff);
    sim.setMode (Simulator::kKickBassAdding);
    sim.seek (24000ull * 7200000ull); // exactly 3.6 million periods of 0.5 s later
    sim.generate (l.data(), r.data(), ref.data(), l.size());
    for (size_t i = 0; i < l.size(); ++i)
    {
        ASSERT_NEAR (l[i], fresh[i], 1e-6f) << "frame " << i;
        ASSERT_NEAR (ref[i], freshRef[i], 1e-6f) << "frame " << i;
    }
}
} // namespace
