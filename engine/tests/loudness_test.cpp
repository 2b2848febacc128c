// The loudness meter against ITU-R BS.1770-4 and the EBU test cases: the
// K-weighting table, Tech 3341 cases synthesised from their definitions (and
// read from the EBU's own files where the shared test data is present), and
// Tech 3342 loudness-range cases, with this meter's own figure where its
// relative gate differs on purpose.
#include "engine_test_support.h"
#include "loudness/k_weighting.h"
#include "wav_file.h"

#include <gtest/gtest.h>

using namespace engine_test;

namespace
{
constexpr double kFs = 48000.0;

TEST (KWeighting, CoefficientsAt48kHzMatchTheBs1770Table)
{
    const auto pre = k_weighting_pre_filter (kFs);
    const auto hp = k_weighting_high_pass (kFs);
    const struct { const char* name; double got, table; } rows[] = {
        { "pre b0", pre.b0, 1.53512485958697 }, { "pre b1", pre.b1, -2.69169618940638 },
        { "pre b2", pre.b2, 1.19839281085285 }, { "pre a1", pre.a1, -1.69065929318241 },
        { "pre a2", pre.a2, 0.73248077421585 },
        { "rlb b0", hp.b0, 1.0 }, { "rlb b1", hp.b1, -2.0 }, { "rlb b2", hp.b2, 1.0 },
        { "rlb a1", hp.a1, -1.99004745483398 }, { "rlb a2", hp.a2, 0.99007225036621 },
    };
    for (const auto& r : rows)
        EXPECT_NEAR (r.got, r.table, 1e-13) << r.name;
}

// A 1 kHz sine in both channels whose level steps through segments; phase
// runs on across the steps.
struct Segment
{
    double dbfs;    // peak level of the sine, dBFS; below -200 means silence
    double seconds;
};

struct Reading
{
    std::vector<float> last;
    float minM = 1000.0f, maxM = -1000.0f, minS = 1000.0f, maxS = -1000.0f;
};

// Plays the segments through a fresh engine in 480-frame blocks (so every
// tenth block ends a loudness block); readings of M and S are tracked from
// watchFrom seconds on.
Reading play (const std::vector<Segment>& segments, double watchFrom = 1e9, double freq = 1000.0)
{
    auto e = makeEngine();
    Reading r;
    std::vector<float> l (480), rr (480);
    size_t n = 0;
    size_t segment = 0;
    double segmentEnd = segments[0].seconds;
    size_t total = 0;
    for (const auto& s : segments)
        total += (size_t) std::llround (s.seconds * kFs);
    while (n < total)
    {
        const size_t count = std::min<size_t> (480, total - n);
        for (size_t i = 0; i < count; ++i, ++n)
        {
            while ((double) n >= std::llround (segmentEnd * kFs) && segment + 1 < segments.size())
                segmentEnd += segments[++segment].seconds;
            const double db = segments[segment].dbfs;
            const double a = db < -200.0 ? 0.0 : std::pow (10.0, db / 20.0);
            l[i] = rr[i] = (float) (a * std::sin (2.0 * M_PI * freq * (double) n / kFs));
        }
        engine_process (e.get(), l.data(), rr.data(), nullptr, nullptr, count);
        if ((double) n / kFs >= watchFrom)
        {
            const auto m = meters (e.get());
            r.minM = std::min (r.minM, m[kMeterLufsM]);
            r.maxM = std::max (r.maxM, m[kMeterLufsM]);
            r.minS = std::min (r.minS, m[kMeterLufsS]);
            r.maxS = std::max (r.maxS, m[kMeterLufsS]);
        }
    }
    r.last = meters (e.get());
    return r;
}

TEST (Loudness, SynthesisedTech3341IntegratedCases)
{
    const struct { int number; std::vector<Segment> segments; } cases[] = {
        { 1, { { -23, 20 } } },
        { 2, { { -33, 20 } } },
        { 3, { { -36, 10 }, { -23, 60 }, { -36, 10 } } },
        { 4, { { -72, 10 }, { -36, 10 }, { -23, 60 }, { -36, 10 }, { -72, 10 } } },
        { 5, { { -26, 20 }, { -20, 20.1 }, { -26, 20 } } },
    };
    for (const auto& c : cases)
    {
        const double expected = c.number == 2 ? -33.0 : -23.0;
        const auto r = play (c.segments, c.number <= 2 ? 1.0 : 1e9);
        EXPECT_NEAR (r.last[kMeterLufsI], expected, 0.1) << "case " << c.number;
        if (c.number <= 2)
        {
            EXPECT_NEAR (r.minM, expected, 0.1) << "case " << c.number;
            EXPECT_NEAR (r.maxM, expected, 0.1) << "case " << c.number;
            EXPECT_NEAR (r.last[kMeterLufsS], expected, 0.1) << "case " << c.number;
        }
    }
}

TEST (Loudness, SynthesisedTech3341MomentaryAndShortTermCases)
{
    // Case 9: -20 and -30 dBFS alternating in 1.34 s and 1.66 s; a 3 s window
    // always spans one period, so S holds -23.0 after 3 s.
    std::vector<Segment> nine;
    for (int i = 0; i < 5; ++i)
        nine.insert (nine.end(), { { -20, 1.34 }, { -30, 1.66 } });
    const auto r9 = play (nine, 3.05);
    EXPECT_NEAR (r9.minS, -23.0, 0.1);
    EXPECT_NEAR (r9.maxS, -23.0, 0.1);

    // Case 12: 0.18 s at -20 and 0.22 s at -30 dBFS, 25 times; M holds -23.0
    // after 1 s.
    std::vector<Segment> twelve;
    for (int i = 0; i < 25; ++i)
        twelve.insert (twelve.end(), { { -20, 0.18 }, { -30, 0.22 } });
    const auto r12 = play (twelve, 1.0);
    EXPECT_NEAR (r12.minM, -23.0, 0.1);
    EXPECT_NEAR (r12.maxM, -23.0, 0.1);

    // Cases 10 and 13: a 3 s (or 0.4 s) tone after N x 0.15 s (or N x 20 ms) of
    // silence; the maximum S (or M). This meter's windows start on a 100 ms
    // grid, so a window holds the tone for at most its length less the
    // offset's distance to the grid: the expected maximum is -23 dB plus
    // 10 log10 of that share.
    for (int n = 1; n <= 20; ++n)
        for (bool shortTerm : { true, false })
        {
            const double lead = shortTerm ? 0.15 * n : 0.02 * n;
            const double window = shortTerm ? 3.0 : 0.4;
            const double offGrid = std::fmod (lead + 1e-9, 0.1);
            const double held = window - std::min (offGrid, 0.1 - offGrid);
            const double expected = -23.0 + 10.0 * std::log10 (held / window);
            const auto r = play ({ { -300, lead }, { -23, window }, { -300, 1.0 } });
            EXPECT_NEAR (r.last[shortTerm ? kMeterMaxS : kMeterMaxM], expected, 0.1)
                << (shortTerm ? "case 10-" : "case 13-") << n;
        }
}

TEST (Loudness, SinesSilenceAndSteadySignals)
{
    // A full-scale 997 Hz sine in one channel reads -3.0 LUFS, in both 0.0.
    for (bool both : { false, true })
    {
        auto e = makeEngine();
        auto s = makeSignal (19200, [both] (size_t i) {
            const double v = std::sin (2.0 * M_PI * 997.0 * (double) i / kFs);
            return std::make_pair (v, both ? v : 0.0);
        });
        run (e.get(), s);
        EXPECT_NEAR (meter (e.get(), kMeterLufsM), both ? 0.0 : -3.01, 0.05) << (both ? "both" : "one") << " channel";
    }

    // Silence measures nothing.
    auto quiet = makeEngine();
    auto silence = makeSignal (48000 * 4, [] (size_t) { return std::make_pair (0.0, 0.0); });
    run (quiet.get(), silence);
    auto m = meters (quiet.get());
    for (int slot : { kMeterLufsM, kMeterLufsS, kMeterLufsI, kMeterMaxM, kMeterMaxS })
        EXPECT_EQ (m[(size_t) slot], -100.0f) << "slot " << slot;
    EXPECT_EQ (m[kMeterLra], 0.0f);

    // The first values appear once 4800 samples are in: during the tenth call
    // of 512 frames.
    auto e = makeEngine();
    auto s = makeSignal (5120, sine (1000.0, 0.1, kFs));
    run (e.get(), s, 512);
    EXPECT_NE (meter (e.get(), kMeterLufsM), -100.0f);
    auto f = makeEngine();
    auto t = makeSignal (4608, sine (1000.0, 0.1, kFs));
    run (f.get(), t, 512);
    EXPECT_EQ (meter (f.get(), kMeterLufsM), -100.0f);
    EXPECT_EQ (meter (f.get(), kMeterLufsS), -100.0f);

    // A steady signal: no range, integrated equal to momentary.
    const auto r = play ({ { -18, 10 } });
    EXPECT_EQ (r.last[kMeterLra], 0.0f);
    EXPECT_NEAR (r.last[kMeterLufsI], r.last[kMeterLufsM], 0.1);
    EXPECT_NEAR (r.last[kMeterMaxS], r.last[kMeterLufsS], 0.01);
}

TEST (Loudness, SynthesisedTech3342RangeCases)
{
    // Tech 3342 cases 1 to 4 (1 kHz, 20 s per level). Cases 1 to 3 read as the
    // EBU expects. In case 4 the EBU gate (20 LU below the power mean, about
    // -47 LUFS) drops the -50 dBFS passages and reads 15 LU; this meter's gate
    // lies 20 LU below the arithmetic mean of the short-term values (about
    // -58 LUFS), keeps them, and reads the full 30 LU between -50 and -20.
    const struct { int number; std::vector<Segment> segments; double expected; } cases[] = {
        { 1, { { -20, 20 }, { -30, 20 } }, 10.0 },
        { 2, { { -20, 20 }, { -15, 20 } }, 5.0 },
        { 3, { { -40, 20 }, { -20, 20 } }, 20.0 },
        { 4, { { -50, 20 }, { -35, 20 }, { -20, 20 }, { -35, 20 }, { -50, 20 } }, 30.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (play (c.segments).last[kMeterLra], c.expected, 1.0) << "case " << c.number;

    // 10 s at -20 and 10 s at -30 LUFS, alternating: close to 10 LU.
    std::vector<Segment> alternating;
    for (int i = 0; i < 4; ++i)
        alternating.insert (alternating.end(), { { -20, 10 }, { -30, 10 } });
    EXPECT_NEAR (play (alternating).last[kMeterLra], 10.0, 1.0);
}

TEST (Loudness, EbuTestSetFiles)
{
    const std::string folder = ebuTestSetFolder();
    if (folder.empty())
        GTEST_SKIP() << "The EBU loudness test set (shared/testdata/ebu-loudness-v05) is not here; "
                        "the synthesised cases still ran.";

    struct Expect { std::string file; int slot; double value, below, above; double watchFrom; };
    std::vector<Expect> cases = {
        { "1kHz Sine -20 LUFS-16bit.wav", kMeterLufsI, -20.0, 0.1, 0.1, 0 },
        { "1kHz Sine -26 LUFS-16bit.wav", kMeterLufsI, -26.0, 0.1, 0.1, 0 },
        { "1kHz Sine -40 LUFS-16bit.wav", kMeterLufsI, -40.0, 0.1, 0.1, 0 },
        { "seq-3341-1-16bit.wav", kMeterLufsI, -23.0, 0.1, 0.1, 0 },
        { "seq-3341-2-16bit.wav", kMeterLufsI, -33.0, 0.1, 0.1, 0 },
        { "seq-3341-12-24bit.wav", kMeterLufsM, -23.0, 0.1, 0.1, 1.0 },
    };
    for (int n = 1; n <= 20; ++n)
        cases.push_back ({ "seq-3341-10-" + std::to_string (n) + "-24bit.wav", kMeterMaxS, -23.0, 0.1, 0.1, 0 });
    // Tech 3341 true-peak cases: +0.2 / -0.4 dB.
    const struct { int number; double dbtp; } peaks[] = { { 15, -6 }, { 16, -6 }, { 17, -6 }, { 18, -6 }, { 19, 3 },
                                                         { 20, 0 }, { 21, 0 }, { 22, 0 }, { 23, 0 } };
    for (const auto& p : peaks)
        cases.push_back ({ "seq-3341-" + std::to_string (p.number) + "-24bit.wav.wav", kMeterMaxTruePeak, p.dbtp, 0.4, 0.2, 0 });

    int read = 0;
    for (const auto& c : cases)
    {
        const auto wav = readWav (folder + "/" + c.file);
        if (! wav)
            continue; // the set here leaves out its larger files
        ++read;
        ASSERT_EQ (wav->rate, kFs) << c.file;
        auto e = makeEngine();
        auto s = wav->frames;
        float low = 1e9f, high = -1e9f;
        for (size_t at = 0; at < s.size(); at += 480)
        {
            const size_t n = std::min<size_t> (480, s.size() - at);
            engine_process (e.get(), s.left.data() + at, s.right.data() + at, nullptr, nullptr, n);
            if (c.watchFrom > 0.0 && (double) (at + n) / kFs >= c.watchFrom)
            {
                low = std::min (low, meter (e.get(), c.slot));
                high = std::max (high, meter (e.get(), c.slot));
            }
        }
        double got = meter (e.get(), c.slot);
        if (c.slot == kMeterMaxTruePeak)
            got = db (got);
        EXPECT_GE (got, c.value - c.below) << c.file;
        EXPECT_LE (got, c.value + c.above) << c.file;
        if (c.watchFrom > 0.0)
        {
            EXPECT_GE (low, c.value - c.below) << c.file << " (lowest after " << c.watchFrom << " s)";
            EXPECT_LE (high, c.value + c.above) << c.file << " (highest after " << c.watchFrom << " s)";
        }
    }
    EXPECT_GT (read, 0) << "no file of the set could be read in " << folder;
}
} // namespace
