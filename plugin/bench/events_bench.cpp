// What one meters event and one spectrum event cost on the message thread:
// the ring reads and analyses, the Base64 encoding, and the JSON text the
// web view sends, at the default settings with the test signal playing, with
// no other instance and with 8 of them. The spectrum event runs the peer
// pass on every second event: its mean covers both kinds, and the events
// with the pass are also timed alone.
#include "../tests/events_bench.h"

#include "JsonText.h"
#include "native/PeerList.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
constexpr float kClashInTheLowMids = 3.0f; // simulator mode: signal and reference both play

// Turns every event into the text the web view hands the page, as it would.
struct JsonHost : RecordingHost
{
    size_t bytes = 0;
    void emitEvent (const juce::Identifier& id, const juce::var& object) override
    {
        const auto script = "emitByBackend(" + jsonText::quoted (id.toString().toStdString()) + ","
                            + jsonText::quoted (jsonText::fromVar (object)) + ")";
        bytes = script.size();
        benchmark::DoNotOptimize (script.data());
    }
};

void simulate (TessivaAudioProcessor& p, int64_t frames)
{
    EventsBench::prepare (p, 48000.0);
    engine_set_param (p.engine, 34, kClashInTheLowMids);
    EventsBench::play (p.engine, frames, EventsBench::silence, EventsBench::silence);
}

struct Instances
{
    EventsBench bench;
    JsonHost host;
    EditorEvents events { *bench.processor, bench.scope, bench.analyser, bench.requests, bench.peers,
                          bench.keyCapture, host, bench.clock };
    std::vector<std::unique_ptr<TessivaAudioProcessor>> others;
    bool refActive = false;

    explicit Instances (int peerCount)
    {
        simulate (*bench.processor, 65536);
        for (int i = 0; i < peerCount; ++i)
        {
            others.push_back (std::make_unique<TessivaAudioProcessor>());
            simulate (*others.back(), 16384);
        }
        native::refreshPeers (*bench.processor, bench.peers);
        refActive = readMeters (bench.processor->engine)[kMeterRefActive] > 0.5f;
        events.sendSpectrumEvent (refActive); // the analysers exist from here on
    }
};

void metersEvent (benchmark::State& state)
{
    Instances instances ((int) state.range (0));
    for (auto _ : state)
        instances.events.sendMetersEvent (readMeters (instances.bench.processor->engine), instances.refActive);
    state.counters["bytes"] = (double) instances.host.bytes;
}

void spectrumEvent (benchmark::State& state)
{
    Instances instances ((int) state.range (0));
    size_t largest = 0;
    for (auto _ : state)
    {
        instances.events.sendSpectrumEvent (instances.refActive);
        largest = std::max (largest, instances.host.bytes);
    }
    state.counters["bytes"] = (double) largest;
}

void spectrumEventWithPeerPass (benchmark::State& state)
{
    Instances instances ((int) state.range (0));
    for (auto _ : state)
    {
        if (instances.events.spectrum.spectrumTick % 2 == 0)
            instances.events.sendSpectrumEvent (instances.refActive); // the event without the pass, untimed
        const auto start = std::chrono::steady_clock::now();
        instances.events.sendSpectrumEvent (instances.refActive);
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
    }
    state.counters["bytes"] = (double) instances.host.bytes;
}
} // namespace

BENCHMARK (metersEvent)->ArgName ("peers")->Arg (0)->Arg (8)->Unit (benchmark::kMicrosecond);
BENCHMARK (spectrumEvent)->ArgName ("peers")->Arg (0)->Arg (8)->Unit (benchmark::kMicrosecond);
BENCHMARK (spectrumEventWithPeerPass)->ArgName ("peers")->Arg (0)->Arg (8)->UseManualTime()->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
