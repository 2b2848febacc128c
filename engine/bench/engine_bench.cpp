// What the engine costs on the audio thread, and how its loudness and
// true-peak measurement compares with libebur128 on the same audio.
//
// engine_process per 512-frame block at 48 kHz, printed at the end as the
// share of the block's own duration (10.67 ms) spent processing it. Targets:
// the default settings under 1 %, every feature on under 5 %.
//
// Loudness: one minute of stereo through this engine's loudness meter and
// true-peak meter, and through libebur128 in integrated + range + true-peak
// mode; the ratio of the two times is printed last (target: at most 1.0).
#include "core/dsp_engine.h"
#include "../tests/engine_test_support.h"

#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <cstdio>
#include <map>
#include <string>

using namespace engine_test;

namespace
{
// Block size and rate also turn the measured times into shares in main, so the report follows when
// either is changed here.
constexpr double kFs = 48000.0;
constexpr size_t kBlock = 512;
constexpr double kBlockSeconds = kBlock / kFs;

// A second of music-like stereo: pink noise with a kick and a bass line.
const Stereo& music()
{
    // Built on first use and then shared, with fixed seeds so that runs measure the same audio.
    static const Stereo s = [] {
        PinkNoise a (12345u), b (67890u);
        return makeSignal ((size_t) kFs, [&] (size_t i) {
            // The decay restarts every half second, so there are two kicks in the second, each
            // down to exp (-4), about 0.018, before the next. Kick and bass are the same in both
            // channels; the noise is not.
            const double t = (double) i / kFs;
            const double kick = std::sin (2 * M_PI * 55 * t) * std::exp (-std::fmod (t, 0.5) * 8.0);
            const double bass = 0.3 * std::sin (2 * M_PI * 110 * t);
            return std::make_pair (0.5 * a.next() + 0.4 * kick + bass, 0.5 * b.next() + 0.4 * kick + bass);
        });
    }();
    return s;
}

// The processor's defaults, pushed every block as the processor does.
void pushDefaults (DspEngine* e)
{
    const EngineParams d;
    // Values are matched to parameters by position alone, so this list must follow the engine's
    // parameter order. Entries missing at the end would silently be 0, while too many would not
    // compile.
    const float values[ENGINE_PARAM_COUNT] = {
        d.hpFreq, d.lpFreq, (float) d.bandMode, d.bandFreq, d.bandQ, 0, 0, 0, d.outputGain,
        d.xoverLow, d.xoverHigh, 0, 1, 1, 1, 0, 0, 0, 0, d.bandGainDb, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    };
    for (uint32_t i = 0; i < ENGINE_PARAM_COUNT; ++i)
        engine_set_param (e, i, values[i]);
}

enum Setting { kPassthrough, kDefaults, kEverything, kEverythingSimulated };

// One engine serves the whole run, so its filters and meters carry on from block to block as in
// real playback. Setting the parameters happens inside the timed loop and is part of the cost;
// passthrough sets none.
void BM_EngineProcess (benchmark::State& state, int settingValue)
{
    const auto setting = (Setting) settingValue;
    auto e = makeEngine ((float) kFs);
    const Stereo& in = music();
    // The reference is the music with its channels swapped and scaled to 0.7, so it is related to
    // the input but not equal to it.
    const Stereo ref = makeSignal (in.size(), [&] (size_t i) { return std::make_pair (0.7 * in.right[i], 0.7 * in.left[i]); });
    std::vector<float> l (kBlock), r (kBlock);
    size_t at = 0;
    for (auto _ : state)
    {
        if (setting == kDefaults)
            pushDefaults (e.get());
        else if (setting != kPassthrough)
            switchEveryFeatureOn (e.get(), setting == kEverythingSimulated ? Simulator::kMinorArpeggio : 0);
        // The engine works in place, so the block is copied in afresh each time; otherwise it
        // would process its own output again. The copy is timed too.
        std::copy (in.left.begin() + (long) at, in.left.begin() + (long) (at + kBlock), l.begin());
        std::copy (in.right.begin() + (long) at, in.right.begin() + (long) (at + kBlock), r.begin());
        // The simulated setting runs without a reference and passes null pointers instead.
        const bool withReference = setting == kEverything;
        engine_process (e.get(), l.data(), r.data(), withReference ? ref.left.data() + at : nullptr,
                        withReference ? ref.right.data() + at : nullptr, kBlock);
        benchmark::DoNotOptimize (l.data());
        // Wrapping at size minus one block keeps at + kBlock inside the signal. With 48000 frames
        // the limit is 47488: after 47104 comes 47616, which wraps to 128, so later rounds cut the
        // music at other places.
        at = (at + kBlock) % (in.size() - kBlock);
    }
}
// main looks these up as "BM_EngineProcess/" plus the middle argument and takes the times as
// microseconds, so names and unit must change together with it.
BENCHMARK_CAPTURE (BM_EngineProcess, passthrough, kPassthrough)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (BM_EngineProcess, defaults, kDefaults)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (BM_EngineProcess, everything, kEverything)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (BM_EngineProcess, everything_simulated, kEverythingSimulated)->Unit (benchmark::kMicrosecond);

// One minute of stereo, the music looped.
const Stereo& minute()
{
    // 60 seconds give 2,880,000 frames per channel. The slow gain swings between 0 and 1 about
    // every 13 seconds (2 pi / 1e-5 = 628,319 frames), so the level moves and the loudness range
    // has something to measure.
    static const Stereo s = [] {
        const Stereo& m = music();
        Stereo out { std::vector<float> ((size_t) (60 * kFs)), std::vector<float> ((size_t) (60 * kFs)) };
        for (size_t i = 0; i < out.size(); ++i)
        {
            out.left[i] = m.left[i % m.size()] * (float) (0.5 + 0.5 * std::sin (i * 1e-5));
            out.right[i] = m.right[i % m.size()] * (float) (0.5 + 0.5 * std::sin (i * 1e-5));
        }
        return out;
    }();
    return s;
}

void BM_LoudnessAndTruePeak_Engine (benchmark::State& state)
{
    const Stereo& s = minute();
    auto loudness = std::make_unique<LoudnessMeter>();
    auto truePeak = std::make_unique<TruePeakMeter>();
    for (auto _ : state)
    {
        // The meters are allocated once and emptied for each pass; without that, a pass would add
        // to the minute before it and measure something else.
        loudness->reset ((float) kFs);
        truePeak->clear();
        truePeak->beginBlock ((float) kFs);
        for (size_t at = 0; at < s.size(); at += kBlock)
        {
            // 2,880,000 frames are exactly 5625 blocks, so the last block is full too; the minimum
            // matters once the length or the block size changes.
            const size_t n = std::min (kBlock, s.size() - at);
            loudness->process (s.left.data() + at, s.right.data() + at, n);
            truePeak->process (s.left.data() + at, s.right.data() + at, n);
        }
        benchmark::DoNotOptimize (loudness->integrated() + loudness->range() + truePeak->maximum());
    }
    // The counters hold the last pass's results under the same names as in the libebur128
    // benchmark, so the measured values can be compared as well as the times.
    state.counters["I"] = loudness->integrated();
    state.counters["LRA"] = loudness->range();
    state.counters["TP"] = truePeak->maximum();
}
BENCHMARK (BM_LoudnessAndTruePeak_Engine)->Unit (benchmark::kMillisecond);

void BM_LoudnessAndTruePeak_Libebur128 (benchmark::State& state)
{
    const Stereo& s = minute();
    // Interleaving is done before the timed loop, so the library is not charged for the layout it
    // needs.
    std::vector<float> interleaved (2 * s.size());
    for (size_t i = 0; i < s.size(); ++i)
    {
        interleaved[2 * i] = s.left[i];
        interleaved[2 * i + 1] = s.right[i];
    }
    double integrated = 0.0, range = 0.0, peak = 0.0;
    for (auto _ : state)
    {
        // A state gathers all that it is fed, so each pass needs a new one, and creating and
        // destroying it count in the time.
        ebur128_state* st = ebur128_init (2, (unsigned long) kFs, EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);
        // The offset is doubled because a frame is two floats, while the count passed is in
        // frames.
        for (size_t at = 0; at < s.size(); at += kBlock)
            ebur128_add_frames_float (st, interleaved.data() + 2 * at, std::min (kBlock, s.size() - at));
        double left = 0.0, right = 0.0;
        ebur128_loudness_global (st, &integrated);
        ebur128_loudness_range (st, &range);
        // The library reports true peak per channel, so the larger of the two is taken.
        ebur128_true_peak (st, 0, &left);
        ebur128_true_peak (st, 1, &right);
        peak = std::max (left, right);
        benchmark::DoNotOptimize (integrated + range + peak);
        ebur128_destroy (&st);
    }
    state.counters["I"] = integrated;
    state.counters["LRA"] = range;
    state.counters["TP"] = peak;
}
BENCHMARK (BM_LoudnessAndTruePeak_Libebur128)->Unit (benchmark::kMillisecond);

// Prints the runs as usual and keeps their real times for the ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> realTime;

    void ReportRuns (const std::vector<Run>& runs) override
    {
        // Aggregate rows such as mean or median are skipped. When a benchmark is repeated, the
        // last run under its name stays in the map.
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration)
                realTime[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns (runs);
    }
};
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    std::printf ("\nengine_process, %zu frames at 48 kHz, share of the block's %.2f ms:\n", kBlock, kBlockSeconds * 1e3);
    for (const char* name : { "passthrough", "defaults", "everything", "everything_simulated" })
    {
        // A benchmark left out by a command-line filter is not in the map, and its line is simply
        // not printed.
        const auto run = reporter.realTime.find (std::string ("BM_EngineProcess/") + name);
        if (run != reporter.realTime.end())
            std::printf ("  %-22s %8.1f us  %6.2f %%\n", name, run->second, run->second / (kBlockSeconds * 1e6) * 100.0);
    }
    const auto ours = reporter.realTime.find ("BM_LoudnessAndTruePeak_Engine");
    const auto theirs = reporter.realTime.find ("BM_LoudnessAndTruePeak_Libebur128");
    // Both times are in milliseconds, so the units cancel: 90 against 120 prints 0.750.
    if (ours != reporter.realTime.end() && theirs != reporter.realTime.end() && theirs->second > 0.0)
        std::printf ("Loudness + true peak, one minute of stereo: engine / libebur128 = %.3f (target <= 1.0)\n",
                     ours->second / theirs->second);
    benchmark::Shutdown();
    return 0;
}
