// The round trip from the page's handler to Live and back: tessivaLive's
// command action through the native-function table, the bridge, loopback TCP,
// the real Remote Script in the fake Live (a child process) and back to the
// completion on the message thread.
//
// hello is served on the script's connection thread; get_tracks, on a set of
// 100 tracks, waits for Live's main thread, which the fake ticks every 100 ms
// as Live does, and also at 5 ms to show what the rest costs. A page's call
// comes at any moment of Live's tick, so each get_tracks call starts after an
// untimed pause of a random part of the tick. Each run reports the median and
// the 99th percentile of its calls.
#include "fake_live_process.h"
#include "live_page.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
// A set of 100 tracks, each with an instrument and an effect, as a fixture.
juce::File writeHundredTrackSet (const juce::File& folder)
{
    juce::Array<juce::var> tracks;
    for (int i = 0; i < 100; ++i)
    {
        auto* instrument = new juce::DynamicObject();
        instrument->setProperty ("name", "Operator");
        instrument->setProperty ("class_name", "Operator");
        instrument->setProperty ("type", "instrument");
        auto* effect = new juce::DynamicObject();
        effect->setProperty ("name", "EQ Eight");
        effect->setProperty ("class_name", "Eq8");
        auto* track = new juce::DynamicObject();
        track->setProperty ("name", "Track " + juce::String (i + 1));
        track->setProperty ("kind", i % 4 == 0 ? "audio" : "midi");
        track->setProperty ("devices", juce::Array<juce::var> { juce::var (instrument), juce::var (effect) });
        tracks.add (juce::var (track));
    }
    auto* set = new juce::DynamicObject();
    set->setProperty ("live_version", "12.1.10");
    set->setProperty ("tracks", tracks);
    const auto file = folder.getChildFile ("hundred-tracks.json");
    file.replaceWithText (juce::JSON::toString (juce::var (set)));
    return file;
}

struct Rig
{
    std::unique_ptr<LivePage> page;
    std::unique_ptr<FakeLiveProcess> live;
    int liveTickMs = 0;
    juce::String error;

    // One Live at a time: the bridge keeps its connection to the one before
    // until that one goes.
    FakeLiveProcess* liveTicking (int tickMs)
    {
        if (live != nullptr && liveTickMs == tickMs)
            return live.get();
        if (live != nullptr)
            live->quit();
        live = std::make_unique<FakeLiveProcess>();
        liveTickMs = tickMs;
        if (! live->start (writeHundredTrackSet (page->homeFolder()), error, tickMs))
            return nullptr;
        page->bridge().setPort (live->scriptPort());
        return live.get();
    }

    // The first request to a new Live may find the old connection closed.
    bool connect (const juce::var& options)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
            if ((bool) page->call (options)["ok"])
                return true;
        return false;
    }
};

Rig* rig = nullptr;

void roundTrip (benchmark::State& state, const char* type, int tickMs, bool anyPhase)
{
    auto* live = rig->liveTicking (tickMs);
    if (live == nullptr)
        return state.SkipWithError (rig->error.toRawUTF8());

    const auto options = LivePage::options ({ { "action", "command" }, { "type", type } });
    if (! rig->connect (options))
        return state.SkipWithError ("the fake Live did not answer");

    juce::Random random (42);
    std::vector<double> micros;
    for (auto _ : state)
    {
        if (anyPhase)
            juce::Thread::sleep (random.nextInt (tickMs));
        const auto start = std::chrono::steady_clock::now();
        const auto answer = rig->page->call (options);
        const auto end = std::chrono::steady_clock::now();
        if (! (bool) answer["ok"])
            return state.SkipWithError (answer["error"].toString().toRawUTF8());
        const double seconds = std::chrono::duration<double> (end - start).count();
        state.SetIterationTime (seconds);
        micros.push_back (seconds * 1e6);
    }

    std::sort (micros.begin(), micros.end());
    const auto at = [&micros] (double q) { return micros[(size_t) (q * (double) (micros.size() - 1) + 0.5)]; };
    state.counters["median_us"] = at (0.5);
    state.counters["p99_us"] = at (0.99);
}

void hello (benchmark::State& state)             { roundTrip (state, "hello", 100, false); }
void getTracksLiveTick (benchmark::State& state) { roundTrip (state, "get_tracks", 100, true); }
void getTracksFastTick (benchmark::State& state) { roundTrip (state, "get_tracks", 5, true); }
// Find my track's poll: one level per track.
void getAllMetersLiveTick (benchmark::State& state) { roundTrip (state, "get_all_meters", 100, true); }
void getAllMetersFastTick (benchmark::State& state) { roundTrip (state, "get_all_meters", 5, true); }
} // namespace

BENCHMARK (hello)->UseManualTime()->Iterations (2000)->Unit (benchmark::kMicrosecond);
BENCHMARK (getTracksLiveTick)->UseManualTime()->Iterations (150)->Unit (benchmark::kMillisecond);
BENCHMARK (getTracksFastTick)->UseManualTime()->Iterations (500)->Unit (benchmark::kMillisecond);
BENCHMARK (getAllMetersLiveTick)->UseManualTime()->Iterations (150)->Unit (benchmark::kMillisecond);
BENCHMARK (getAllMetersFastTick)->UseManualTime()->Iterations (500)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (FakeLiveProcess::findPython() == juce::File())
    {
        std::puts ("python3 is not installed, so the fake Live cannot run: nothing to measure.");
        return 0;
    }

    // The bridge's settings live in a temporary HOME; its first port is
    // replaced by each run's own Live.
    rig = new Rig();
    rig->page = std::make_unique<LivePage> (1024);
    benchmark::RunSpecifiedBenchmarks();
    if (rig->live != nullptr)
        rig->live->quit();
    rig->live.reset();
    rig->page.reset();
    delete rig;
    benchmark::Shutdown();
    return 0;
}
