// One snapshot-capture step, with the space view off (three 8192-point
// analyses and the sums), against one spectrum event at the 8192-point block
// setting, on the same instance playing the test signal. The ratio of the two
// is the figure to watch.
#include "../../plugin/tests/events_bench.h"

#include "SnapshotCapture.h"

#include <benchmark/benchmark.h>

namespace
{
struct Instance : EventsBench
{
    juce::File folder = juce::File::createTempFile ("-snapshots");
    ReferenceSnapshots snapshots { *processor, events.spectrum, folder };
    juce::Component owner;
    CaptureState capture;
    CaptureContext context { *processor, snapshots, analyser, clock, {}, owner };

    Instance()
    {
        prepare (*processor, 48000.0);
        engine_set_param (processor->engine, 34, 3); // the simulator's low-mid clash
        play (processor->engine, 65536, silence, silence);
        analyser.block = 8192;
        analyser.space = false;
        events.sendSpectrumEvent (true); // the analysers exist from here on
        // A long timed capture on a clock that stands still: every step accumulates.
        auto* options = new juce::DynamicObject();
        options->setProperty ("seconds", 120);
        handleSnapshotCapture ({ juce::var (options) }, [] (const juce::var&) {}, capture, context);
        captureTick (capture, context, readMeters (processor->engine));
    }

    ~Instance() { folder.deleteRecursively(); }
};

void captureStep (benchmark::State& state)
{
    Instance instance;
    const auto meters = readMeters (instance.processor->engine);
    for (auto _ : state)
        captureTick (instance.capture, instance.context, meters);
    state.counters["ticks"] = instance.capture.ticks;
}

void spectrumEventAt8192 (benchmark::State& state)
{
    Instance instance;
    for (auto _ : state)
        instance.events.sendSpectrumEvent (true);
}
} // namespace

BENCHMARK (captureStep)->Unit (benchmark::kMicrosecond);
BENCHMARK (spectrumEventAt8192)->Unit (benchmark::kMicrosecond);
BENCHMARK_MAIN();
