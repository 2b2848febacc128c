// The listening chain measured from outside: steady-state sines through the
// engine give each filter's response, compared with the analogue prototypes
// the designs follow (bilinear, so frequencies are pre-warped); sample-exact
// checks for the stages that only scale or combine channels.
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine_test;

namespace
{
// Engines are configured through their public parameters, fed generated signals and judged by the
// samples, meters or chain state that result. Filter tests go through responseDb, which turns a
// settled sine into a gain and compares it with magnitudes computed from warped, lrLow and lrHigh.
// Tests of exact stages compare samples for equality, which works only where the stage is bypassed
// or does the same float arithmetic as the expectation. The order of calls matters: set ends in a
// reset and so measures settled values, while the tests of glides and fades set parameters without
// one and watch the change block by block.
constexpr double kFs = 48000.0;

using Configure = std::function<void (DspEngine*)>;

// The reset comes after the whole list, so all the values take effect together before the first
// block. A test that needs to see a glide or a fade must call engine_set_param itself.
void set (DspEngine* e, const std::vector<std::pair<uint32_t, float>>& values)
{
    for (const auto& v : values)
        engine_set_param (e, v.first, v.second);
    engine_reset (e); // smoothed values snap to the targets
}

// Gain in dB of a steady sine at freq (both channels fed alike), measured on
// the second of two seconds.
double responseDb (const Configure& configure, double freq, int channel = 0)
{
    // A new engine for each measurement keeps the filter state of one frequency out of the next.
    auto e = makeEngine();
    configure (e.get());
    auto s = makeSignal (96000, sine (freq, 0.25, kFs));
    run (e.get(), s);
    // The first second lets the filters settle. The second one spans 48000 frames, in which a sine
    // of any whole number of Hz completes whole cycles. Dividing by the input amplitude makes an
    // unchanged sine read 0 dB.
    return db (std::abs (toneAt (channel == 0 ? s.left : s.right, 48000, 48000, freq, kFs)) / 0.25);
}

// The bilinear transform's frequency warping: the analogue frequency ratio
// that a digital design at fc shows at f.
double warped (double f, double fc) { return std::tan (M_PI * f / kFs) / std::tan (M_PI * fc / kFs); }

// Magnitudes of Linkwitz-Riley filters (Butterworth of order n/2, squared).
double lrLow (double f, double fc, int order) { return 1.0 / (1.0 + std::pow (warped (f, fc), order)); }
// The complement of lrLow: for the same arguments the two add up to 1. At the corner the warped
// ratio is 1, so each is 0.5, or -6.02 dB. order is that of the whole filter, 4 for 24 dB per
// octave and 8 for 48.
double lrHigh (double f, double fc, int order)
{
    const double w = std::pow (warped (f, fc), order);
    return w / (1.0 + w);
}

// One measurement: the parameters to set, where to listen, and the gain to find there, with its
// tolerance in dB.
struct ResponseCase
{
    const char* what;
    std::vector<std::pair<uint32_t, float>> params;
    double freq;
    double expectedDb;
    double toleranceDb;
};

TEST (SignalChain, FiltersMeetTheirDesignsAtTheCorner)
{
    // -3.0103 dB is half power, 10 log10 (0.5). The cut row sets no band gain, so its -9 dB rests
    // on the engine's start value, and changing that default breaks this row.
    const ResponseCase cases[] = {
        { "high-pass at its corner", { { kParamHpFreq, 1000.0f } }, 1000.0, -3.0103, 0.01 },
        { "low-pass at its corner", { { kParamLpFreq, 1000.0f } }, 1000.0, -3.0103, 0.01 },
        { "high-pass passes two decades up", { { kParamHpFreq, 100.0f } }, 10000.0, 0.0, 0.01 },
        { "band-pass is 0 dB at its centre", { { kParamBandMode, 1.0f }, { kParamBandFreq, 2000.0f } }, 2000.0, 0.0, 0.01 },
        { "boost lifts the centre by the band gain", { { kParamBandMode, 2.0f }, { kParamBandFreq, 500.0f }, { kParamBandGain, 12.0f } }, 500.0, 12.0, 0.01 },
        { "cut lowers the centre by the band gain", { { kParamBandMode, 3.0f }, { kParamBandFreq, 500.0f } }, 500.0, -9.0, 0.01 },
        { "band filter away from the centre", { { kParamBandMode, 2.0f }, { kParamBandFreq, 500.0f }, { kParamBandQ, 8.0f } }, 8000.0, 0.0, 0.02 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (responseDb ([&] (DspEngine* e) { set (e, c.params); }, c.freq), c.expectedDb, c.toleranceDb)
            << c.what;

    // A notch removes its centre.
    EXPECT_LT (responseDb ([] (DspEngine* e) { set (e, { { kParamBandMode, 4.0f }, { kParamBandFreq, 1000.0f } }); }, 1000.0), -60.0);
}

TEST (SignalChain, TroubleFrequenciesBoostOrCutTheirOwnCentre)
{
    // The position in this list is the offset from kParamTroubleFirst, so the order must match
    // that of the parameters.
    const float centres[] = { 100.0f, 250.0f, 500.0f, 4000.0f, 6000.0f };
    for (uint32_t bit = 0; bit < 5; ++bit)
        for (bool cut : { false, true })
        {
            // The band mode is left alone: the shared band gain sets the depth, and the cut switch
            // only turns its sign, +6 dB into -6 dB.
            const auto configure = [&] (DspEngine* e) {
                set (e, { { kParamTroubleFirst + bit, 1.0f }, { kParamTroubleCut, cut ? 1.0f : 0.0f }, { kParamBandGain, 6.0f } });
            };
            EXPECT_NEAR (responseDb (configure, centres[bit]), cut ? -6.0 : 6.0, 0.01) << centres[bit] << " Hz, cut " << cut;
        }

    // A band gain of 0 dB leaves the trouble filters out altogether.
    auto e = makeEngine();
    set (e.get(), { { kParamTroubleFirst, 1.0f }, { kParamBandGain, 0.0f } });
    auto s = makeSignal (4096, sine (100.0, 0.3, kFs));
    const auto in = s;
    run (e.get(), s);
    // Equality bit for bit shows that the filter is skipped; one run at unity gain could still
    // leave rounding differences.
    EXPECT_EQ (s.left, in.left);
}

// Unlike ResponseCase, the expectation is a plain factor and is turned into dB when compared.
// steep only labels a failure, so it has to agree with the slope in params, which is what reaches
// the engine.
struct CrossoverCase
{
    const char* what;
    bool steep;
    std::vector<std::pair<uint32_t, float>> params;
    double freq;
    double expected; // linear magnitude
};

TEST (SignalChain, CrossoverBandsFollowLinkwitzRileyAndSumFlat)
{
    // These are the engine's start values. No row sets the splits, so the constants must follow if
    // the defaults move.
    const double lo = 300.0, hi = 4160.0;
    std::vector<CrossoverCase> cases;
    for (bool steep : { false, true })
    {
        const int order = steep ? 8 : 4;
        const std::pair<uint32_t, float> slope { kParamXoverSlope, steep ? 1.0f : 0.0f };
        const std::pair<uint32_t, float> soloLow { kParamXoverSoloLow, 1.0f }, soloMid { kParamXoverSoloMid, 1.0f },
            soloHigh { kParamXoverSoloHigh, 1.0f };
        // The frequencies include both splits, where two bands meet at 0.5 each and reach 1 only
        // if they are in phase.
        for (double f : { 20.0, 150.0, 300.0, 1000.0, 4160.0, 9000.0, 20000.0 })
            cases.push_back ({ "all three soloed sum flat", steep, { slope, soloLow, soloMid, soloHigh }, f, 1.0 });
        cases.push_back ({ "low band at the low split", steep, { slope, soloLow }, lo, 0.5 });
        // At 1200 Hz the warped ratio is about 4.008. Its fourth power is 258, giving 0.0039 or
        // -48.3 dB; the steep slope gives about -96.5 dB. Both fall under 0.01 and so get the
        // looser tolerance.
        cases.push_back ({ "low band two octaves up", steep, { slope, soloLow }, 4 * lo, lrLow (4 * lo, lo, order) });
        cases.push_back ({ "high band at the high split", steep, { slope, soloHigh }, hi, 0.5 });
        cases.push_back ({ "mid band inside", steep, { slope, soloMid }, 1000.0, lrHigh (1000.0, lo, order) * lrLow (1000.0, hi, order) });
        cases.push_back ({ "mid band an octave below the low split", steep, { slope, soloMid }, lo / 2, lrHigh (lo / 2, lo, order) * lrLow (lo / 2, hi, order) });
        // The gain rows solo nothing, so all the bands sound. At 30 Hz the mid band adds only
        // about 0.0001 at the gentler slope, which shifts the result by less than 0.001 dB.
        cases.push_back ({ "low gain of one half", steep, { slope, { kParamXoverGainLow, 0.5f } }, 30.0, 0.5 });
        cases.push_back ({ "high gain of two", steep, { slope, { kParamXoverGainHigh, 2.0f } }, 18000.0, 2.0 });
    }
    for (const auto& c : cases)
    {
        const double got = responseDb ([&] (DspEngine* e) { set (e, c.params); }, c.freq);
        // Deep stop-band values are compared in dB with a looser bound.
        const double tolerance = c.expected < 0.01 ? 0.1 : 0.01;
        EXPECT_NEAR (got, db (c.expected), tolerance) << c.what << " at " << c.freq << " Hz, " << (c.steep ? 48 : 24) << " dB/oct";
    }
}

TEST (SignalChain, ListenBandsSumToAnAllPass)
{
    // Six splits make seven bands, and band u ends at splits[u]. The top band has no upper split,
    // hence the test for u < 6 below.
    const double splits[] = { 50, 250, 500, 2000, 4000, 8000 };
    // Band u is the low part of split u taken from what every lower split
    // passed upwards; the all-passes after it leave its magnitude alone.
    auto bandMagnitude = [&] (int u, double f) {
        // Band 2 at 250 Hz, for example: 0.941 below the 500 Hz split, times 0.998 above 50 Hz,
        // times 0.5 at its own lower edge, gives 0.470 or -6.56 dB.
        double m = u < 6 ? lrLow (f, splits[u], 4) : 1.0;
        for (int w = 0; w < u; ++w)
            m *= lrHigh (f, splits[w], 4);
        return m;
    };
    const auto all = [] (DspEngine* e) {
        for (uint32_t b = 0; b < 7; ++b)
            engine_set_param (e, kParamListenFirst + b, 1.0f);
        engine_reset (e);
    };
    // Only the magnitude is flat. An all-pass still turns the phase, so the output cannot be
    // compared with the input sample by sample.
    for (double f : { 20.0, 35.0, 50.0, 70.0, 120.0, 250.0, 400.0, 1000.0, 2000.0, 3000.0, 6000.0, 12000.0, 20000.0 })
        EXPECT_NEAR (responseDb (all, f), 0.0, 0.01) << "all seven bands at " << f << " Hz";

    // Most rows sit inside their band. Band 2 at 250 Hz is on a split, and band 6 at 1000 Hz lies
    // near -150 dB, deep in the stop band, where 0.2 dB is allowed.
    const struct { int band; double freq; } singles[] = { { 0, 20 }, { 1, 100 }, { 3, 1000 }, { 5, 6000 }, { 6, 16000 }, { 6, 1000 }, { 2, 250 } };
    for (const auto& s : singles)
    {
        const double got = responseDb ([&] (DspEngine* e) { set (e, { { kParamListenFirst + (uint32_t) s.band, 1.0f } }); }, s.freq);
        const double expected = db (bandMagnitude (s.band, s.freq));
        EXPECT_NEAR (got, expected, expected < -40.0 ? 0.2 : 0.01) << "band " << s.band << " alone at " << s.freq << " Hz";
    }
}

TEST (SignalChain, StartValuesPassTheInputThroughExactly)
{
    auto e = makeEngine();
    // The right channel swings to 1.7, so the test also shows that the chain does not clip at full
    // scale.
    auto s = makeSignal (3000, [] (size_t i) { return std::make_pair (std::sin (0.01 * i), std::cos (0.003 * i) * 1.7); });
    s.left[7] = std::numeric_limits<float>::quiet_NaN();
    s.right[9] = -std::numeric_limits<float>::infinity();
    // Copied after the bad samples went in, then mended: each non-finite sample becomes 0 on its
    // own, while the other channel of that frame and the neighbouring frames keep their values. A
    // NaN left in would make the comparison fail, as NaN equals nothing.
    auto expected = s;
    expected.left[7] = 0.0f;
    expected.right[9] = 0.0f;
    run (e.get(), s, 700);
    EXPECT_EQ (s.left, expected.left);
    EXPECT_EQ (s.right, expected.right);
}

TEST (SignalChain, FilterOffEndsAreExact)
{
    // Each pair brackets the point where a filter drops out of the chain: the high-pass between
    // 10.5 and 10.6 Hz, the low-pass between 19989 and 19990 Hz.
    const struct { uint32_t index; float value; bool on; } cases[] = {
        { kParamHpFreq, 10.5f, false }, { kParamHpFreq, 10.6f, true },
        { kParamLpFreq, 19990.0f, false }, { kParamLpFreq, 19989.0f, true },
    };
    for (const auto& c : cases)
    {
        auto e = makeEngine();
        set (e.get(), { { c.index, c.value } });
        // Multiplying by 7919 scatters the values over -1 to 0.99 (they start -1, 0.19, -0.62), so
        // the signal is rich in high frequencies and even a low-pass near 20 kHz changes it.
        auto s = makeSignal (2048, [] (size_t i) { return std::make_pair (((i * 7919) % 200) / 100.0 - 1.0, 0.0); });
        const auto in = s;
        run (e.get(), s);
        // Off means not one sample differs; on needs just a single difference.
        EXPECT_EQ (s.left != in.left, c.on) << "index " << c.index << " at " << c.value;
    }
}

TEST (SignalChain, PolarityGainAndMonitorModesAreSampleExact)
{
    const auto input = makeSignal (1024, [] (size_t i) { return std::make_pair (std::sin (0.05 * i) * 0.5, std::cos (0.021 * i) * 0.25); });
    // The last row fixes the order of stages, polarity before monitoring. With l = 0.4 and r = 0.2
    // both outputs are -0.3; inverting after the side matrix would give -0.1 on the left and 0.1
    // on the right.
    const struct { const char* what; std::vector<std::pair<uint32_t, float>> params; std::function<std::pair<float, float> (float, float)> expected; } cases[] = {
        { "invert left", { { kParamPolarityLeft, 1.0f } }, [] (float l, float r) { return std::make_pair (-l, r); } },
        { "invert right", { { kParamPolarityRight, 1.0f } }, [] (float l, float r) { return std::make_pair (l, -r); } },
        { "gain of two", { { kParamOutputGain, 2.0f } }, [] (float l, float r) { return std::make_pair (l * 2.0f, r * 2.0f); } },
        { "mono", { { kParamMonitor, 1.0f } }, [] (float l, float r) { return std::make_pair ((l + r) * 0.5f, (l + r) * 0.5f); } },
        { "mid", { { kParamMonitor, 2.0f } }, [] (float l, float r) { return std::make_pair ((l + r) * 0.5f, (l + r) * 0.5f); } },
        { "side", { { kParamMonitor, 3.0f } }, [] (float l, float r) { return std::make_pair ((l - r) * 0.5f, (l - r) * 0.5f); } },
        { "side of an inverted left", { { kParamMonitor, 3.0f }, { kParamPolarityLeft, 1.0f } }, [] (float l, float r) { return std::make_pair ((-l - r) * 0.5f, (-l - r) * 0.5f); } },
    };
    for (const auto& c : cases)
    {
        auto e = makeEngine();
        set (e.get(), c.params);
        // The engine works in place, so each case takes a fresh copy and input stays available for
        // the expectation.
        auto s = input;
        run (e.get(), s, 256);
        for (size_t i = 0; i < s.size(); ++i)
        {
            const auto want = c.expected (input.left[i], input.right[i]);
            ASSERT_EQ (s.left[i], want.first) << c.what << " frame " << i;
            ASSERT_EQ (s.right[i], want.second) << c.what << " frame " << i;
        }
    }

    // Side of identical channels is silence.
    auto e = makeEngine();
    set (e.get(), { { kParamMonitor, 3.0f } });
    auto s = makeSignal (512, sine (440.0, 0.5, kFs));
    run (e.get(), s);
    for (float v : s.left)
        ASSERT_EQ (v, 0.0f);
}

TEST (SignalChain, OneBufferForBothChannelsIsReadBeforeItIsWritten)
{
    auto e = makeEngine();
    set (e.get(), { { kParamPolarityLeft, 1.0f } });
    // Left should become -0.25 and right stay 0.25. Were the left result stored before the right
    // was read, right would read -0.25 too and the correlation would come out as +1, which the
    // meter check rules out.
    std::vector<float> mono (512, 0.25f);
    engine_process (e.get(), mono.data(), mono.data(), nullptr, nullptr, mono.size());
    EXPECT_EQ (mono[0], 0.25f) << "the right channel is written last";
    EXPECT_NEAR (meter (e.get(), kMeterCorr), -1.0f, 1e-5f) << "the meters see both channels as computed";
}

TEST (SignalChain, ParametersGlideAQuarterOfTheWayPerBlock)
{
    auto e = makeEngine();
    std::vector<float> l (64), r (64);
    // No reset follows, as it would jump straight to the target. From the start value of 1000 Hz
    // each block covers a quarter of what is left: 250, then 187.5, then 140.625. All the sums are
    // exact in float.
    engine_set_param (e.get(), kParamBandFreq, 2000.0f);
    for (float expected : { 1250.0f, 1437.5f, 1578.125f })
    {
        engine_process (e.get(), l.data(), r.data(), nullptr, nullptr, l.size());
        EXPECT_EQ (e->chain.smoothed().bandFreq, expected);
    }
    // After these 63 blocks a pure glide would still be about 0.00001 Hz away in exact arithmetic,
    // so equality depends on the final snap.
    for (int i = 0; i < 60; ++i)
        engine_process (e.get(), l.data(), r.data(), nullptr, nullptr, l.size());
    EXPECT_EQ (e->chain.smoothed().bandFreq, 2000.0f) << "snaps once within 0.0001";
}

TEST (SignalChain, CrossoverRedesignsOnRealChangesAndClearsOnSlope)
{
    auto e = makeEngine();
    // At its start values the chain passes samples unchanged; a band gain other than 1 brings the
    // crossover into the path, so that it has a state to keep or clear.
    set (e.get(), { { kParamXoverGainLow, 0.5f } });
    auto s = makeSignal (4096, sine (80.0, 0.5, kFs));
    run (e.get(), s);

    // A split moved by 0.0005 Hz keeps the design.
    engine_set_param (e.get(), kParamXoverLow, 300.0005f);
    std::vector<float> l (512, 0.0f), r (512, 0.0f);
    // Thirty short blocks are enough for the smoothed split to arrive at its target. The smoothed
    // value then differs from the frequency the filters were designed for, which shows that the
    // redesign has a threshold.
    for (int i = 0; i < 30; ++i)
        engine_process (e.get(), l.data(), r.data(), nullptr, nullptr, 64);
    EXPECT_EQ (e->chain.smoothed().xoverLow, 300.0005f);
    EXPECT_EQ (e->chain.crossoverState().lowHz(), 300.0f);

    // Switching the slope clears every state: silence in gives exact silence out.
    s = makeSignal (4096, sine (80.0, 0.5, kFs));
    // The silent blocks above let the filters ring out, so the sine is run again to load them.
    // Without that, a silent output would prove nothing about clearing.
    run (e.get(), s);
    engine_set_param (e.get(), kParamXoverSlope, 1.0f);
    std::fill (l.begin(), l.end(), 0.0f);
    std::fill (r.begin(), r.end(), 0.0f);
    engine_process (e.get(), l.data(), r.data(), nullptr, nullptr, l.size());
    for (float v : l)
        ASSERT_EQ (v, 0.0f);

    // A real move of the split redesigns without clearing: the tail rings on.
    s = makeSignal (4096, sine (80.0, 0.5, kFs));
    run (e.get(), s);
    engine_set_param (e.get(), kParamXoverLow, 400.0f);
    std::fill (l.begin(), l.end(), 0.0f);
    engine_process (e.get(), l.data(), r.data(), nullptr, nullptr, l.size());
    // The split glides as well, a quarter of the way or about 325 Hz in this first block, so only
    // a move upwards is asked for and not 400.
    EXPECT_GT (e->chain.crossoverState().lowHz(), 300.0f);
    // The input is zero, so a first sample other than zero can come only from state that survived
    // the redesign.
    EXPECT_NE (l[0], 0.0f);
}

TEST (SignalChain, LevelMatchBringsTheOutputToTheReference)
{
    auto e = makeEngine();
    engine_set_param (e.get(), kParamLevelMatch, 1.0f);
    // Four times the power calls for a gain of sqrt (4) = 2, which lifts the 0.1 sine to the 0.2
    // of the reference. The RMS check below shows that the output meters read after this gain.
    auto s = makeSignal (48000 * 3, sine (1000.0, 0.1, kFs));
    const auto ref = makeSignal (s.size(), sine (1000.0, 0.2, kFs)); // four times the power
    run (e.get(), s, 512, &ref);
    EXPECT_NEAR (meter (e.get(), kMeterMatchGain), 2.0f, 0.01f);
    EXPECT_NEAR (meter (e.get(), kMeterRmsL), 0.2f / std::sqrt (2.0f), 0.002f);

    // Without a reference the gain returns towards 1 by 5 % per block.
    std::vector<float> l (512, 0.1f), r (512, 0.1f);
    float before = meter (e.get(), kMeterMatchGain);
    for (int i = 0; i < 3; ++i)
    {
        engine_process (e.get(), l.data(), r.data(), nullptr, nullptr, l.size());
        const float now = meter (e.get(), kMeterMatchGain);
        // What shrinks is the distance from 1, not the gain itself: 2.0 goes to 1.95, then 1.9025,
        // then about 1.857.
        EXPECT_NEAR (now - 1.0f, 0.95f * (before - 1.0f), 1e-6f);
        before = now;
    }

    // Level match off: the gain glides back to 1 even with a reference.
    auto off = makeEngine();
    auto t = makeSignal (48000, sine (1000.0, 0.1, kFs));
    run (off.get(), t, 512, &ref);
    EXPECT_EQ (meter (off.get(), kMeterMatchGain), 1.0f);
}

TEST (SignalChain, TrainerFadesNoiseInAtTheMusicsLevel)
{
    auto e = makeEngine();
    // Again without a reset, which would put the mix at 1 at once and hide the fade.
    engine_set_param (e.get(), kParamTrainer, 1.0f);
    std::vector<float> l (240, 0.0f), r (240, 0.0f);
    // The fade is linear over 480 samples, so a block of 240 brings the mix to 240 / 480 = 0.5.
    engine_process (e.get(), l.data(), r.data(), nullptr, nullptr, l.size());
    EXPECT_NEAR (e->chain.trainerState().mix(), 0.5f, 1e-4f) << "half way after 5 ms";
    engine_process (e.get(), l.data(), r.data(), nullptr, nullptr, l.size());
    EXPECT_EQ (e->chain.trainerState().mix(), 1.0f) << "fully in after 480 samples";
    EXPECT_EQ (l, r) << "the same noise on both channels";

    // The noise settles at the music's level, which it replaces entirely.
    auto s = makeSignal (48000 * 6, sine (1000.0, 0.2, kFs));
    run (e.get(), s);
    // Noise fluctuates, so its level is held only to within 1 dB of the sine's, about -17 dB.
    EXPECT_NEAR (db (meter (e.get(), kMeterRmsL)), db (0.2 / std::sqrt (2.0)), 1.0);
    // Measured over the last second. Music still present in full would read 0.2, twenty times the
    // limit.
    EXPECT_LT (std::abs (toneAt (s.left, s.size() - 48000, 48000, 1000.0, kFs)), 0.01) << "no music left";

    // A reset while on leaves it fully on; turning it off fades it out.
    engine_reset (e.get());
    EXPECT_EQ (e->chain.trainerState().mix(), 1.0f);
    engine_set_param (e.get(), kParamTrainer, 0.0f);
    // The fade out has the same slope as the fade in, from 1 down to 0.5 in 240 samples. What l
    // and r hold by now does not affect the mix.
    engine_process (e.get(), l.data(), r.data(), nullptr, nullptr, l.size());
    EXPECT_NEAR (e->chain.trainerState().mix(), 0.5f, 1e-4f);
}
} // namespace
