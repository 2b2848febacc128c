// The editor's 33 ms tick with an injected clock and a host in place of the
// web view: the order of its steps, nothing while the view is not showing,
// and the spectrum event's cadence.
#include "events_bench.h"

#include <gtest/gtest.h>

namespace
{
struct EditorTickTest : ::testing::Test, EventsBench
{
    void SetUp() override
    {
        prepare (*processor, 48000.0);
        play (processor->engine, 8192, sine (440.0, 48000.0), sine (440.0, 48000.0));
    }

    // Ticks every 33 ms; answers the ticks (from 0) that sent a spectrum event.
    std::vector<int> spectrumTicks (int ticks)
    {
        std::vector<int> sent;
        for (int i = 0; i < ticks; ++i)
        {
            const int before = host.count ("tessivaSpectrum");
            events.timerCallback();
            if (host.count ("tessivaSpectrum") > before)
                sent.push_back (i);
            clock.counter += 33;
        }
        return sent;
    }
};

TEST_F (EditorTickTest, ATickSendsMetersStepsTheOthersThenTheSpectrum)
{
    events.timerCallback();
    EXPECT_EQ (host.calls.joinIntoString (","),
               "tessivaMeters,trackMatch,experiment,keyCapture,capture,tessivaSpectrum");
    EXPECT_EQ (events.lastSpectrumMs, clock.counter);

    // The next tick, 33 ms later, is within the 60 ms refresh interval.
    host.calls.clear();
    clock.counter += 33;
    events.timerCallback();
    EXPECT_EQ (host.calls.joinIntoString (","), "tessivaMeters,trackMatch,experiment");
}

TEST_F (EditorTickTest, NothingHappensWhileTheWebViewIsNotShowing)
{
    host.showing = false;
    clock.hiResMs = 10.0;
    for (int i = 0; i < 10; ++i)
    {
        events.timerCallback();
        clock.counter += 33;
        clock.hiResMs += 5.0;
    }
    EXPECT_TRUE (host.calls.isEmpty()) << host.calls.joinIntoString (",");
    EXPECT_EQ (events.lastSpectrumMs, 0u);
    EXPECT_EQ (events.spectrum.spectrumTick, 0);
    EXPECT_EQ (events.spectrum.analysers.mainAnalyser, nullptr) << "no analysis either";

    // Shown again: the first tick sends both events at once.
    host.showing = true;
    events.timerCallback();
    EXPECT_EQ (host.count ("tessivaMeters"), 1);
    EXPECT_EQ (host.count ("tessivaSpectrum"), 1);
}

TEST_F (EditorTickTest, SpectrumEveryRefreshIntervalWhateverTheCounterDoes)
{
    const struct { int refreshMs; juce::uint32 start; std::vector<int> ticks; } cases[] = {
        { 60, 1000000, { 0, 2, 4, 6, 8 } },                   // 66 ms apart
        { 16, 1000000, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },    // every tick
        { 100, 1000000, { 0, 4, 8 } },                        // 132 ms apart
        { 60, 0xffffffffu - 70u, { 0, 2, 4, 6, 8 } },         // across the counter's wrap
    };
    for (const auto& c : cases)
    {
        events.lastSpectrumMs = 0;
        analyser.refreshMs = c.refreshMs;
        clock.counter = c.start;
        EXPECT_EQ (spectrumTicks (10), c.ticks) << c.refreshMs << " ms from " << c.start;
    }
}

TEST_F (EditorTickTest, TheTickMeasuresItsOwnCost)
{
    // Each step is charged what the high-resolution clock moved during it.
    struct SteppingClock : ManualClock
    {
        double highResolutionMs() override { return hiResMs += 1.0; }
    } stepping;
    EditorEvents measured { *processor, scope, analyser, requests, peers, keyCapture, host, stepping };
    measured.timerCallback();
    const auto& t = measured.timingAverages;
    EXPECT_GT (t.meters, 0.0);
    EXPECT_GT (t.spectrum, 0.0);
    EXPECT_GT (t.host, t.meters);
    EXPECT_EQ (t.peers, 0.0) << "the first spectrum event has no peer pass";

    // The next meters event reports them.
    const auto before = t;
    measured.timerCallback();
    const auto meters = host.last ("tessivaMeters");
    EXPECT_EQ ((double) meters["hostMs"], before.host);
    EXPECT_EQ ((double) meters["hostBreakdown"]["meters"], before.meters);
    EXPECT_EQ ((double) meters["hostBreakdown"]["spectrum"], before.spectrum);
}
} // namespace
