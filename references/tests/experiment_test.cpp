// A/B experiments on a real processor and engine whose simulator plays kick
// and bass cancelling against its reference, on a manual clock; the cut's
// Live commands go to a recorder whose replies the test gives, so every
// ordering of replies can be shown.
#include "experiment_fixture.h"
#include "live_recorder.h"

#include <gtest/gtest.h>

namespace
{
// A processor and bench whose Live is a list of sent commands. Nothing is answered until the test
// calls reply, so a run stays in "applying" as long as the test wants. Processor and recorder are
// declared before the bench, which takes a reference to the one and a sender from the other.
struct ExperimentTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    std::unique_ptr<TessivaAudioProcessor> processor = std::make_unique<TessivaAudioProcessor>();
    LiveRecorder live;
    // An alias of the recorder's own list: clearing it makes the next command number 0 again.
    std::vector<SentCommand>& sent = live.sent;
    ExperimentBench bench { processor, live.sender() };

    ExperimentTest()
    {
        // The scenario supplies the reference a run needs, and the name is what the cut compares
        // with Live's track names.
        bench.simulate (2);
        bench.nameInstance ("Bass");
    }

    // Gives the reply of the n-th command sent.
    void reply (size_t n, const char* resultJson, bool ok = true, const char* error = "")
    {
        // A failed check leaves just this function; the test itself goes on.
        ASSERT_LT (n, sent.size());
        LiveBridge::Result result;
        result.ok = ok;
        result.error = error;
        // A failed reply carries no value, and its JSON text is not parsed, so it may be null.
        result.value = ok ? json (resultJson) : juce::var();
        // Commands that put values back are sent without a callback. Where there is one it runs
        // inside this call, so the commands it leads to are in the list when reply returns.
        if (sent[n].callback)
            sent[n].callback (result);
    }

    // One line per command, its type followed by its parameters as JSON, from the given position
    // on.
    juce::String commands (size_t from = 0) const { return live.commands (from); }

    // A cut started and its baseline over: get_tracks sent.
    ExperimentBench::Call startCut (double hz = 80.0)
    {
        // The call returned has no answer yet. Its copies share one list of answers, so the test
        // sees the answer appear in it later.
        auto call = bench.act ("experiment", { { "kind", "cut" }, { "hz", hz } });
        bench.tickWhile ("baseline");
        EXPECT_EQ (bench.phaseNow(), "applying");
        return call;
    }
};

// A full reply to get_device_parameters. The index members are not positions in the array: "8
// Filter On A" is entry 1 but has index 36, and 36 is what the set command must carry. The type's
// number depends on the items, where Bell is 4.
const char* eqParameters = R"({"parameters": [
    {"index": 0, "name": "Device On", "value": 1, "min": 0, "max": 1},
    {"index": 36, "name": "8 Filter On A", "value": 0, "min": 0, "max": 1, "items": ["Off", "On"]},
    {"index": 37, "name": "8 Filter Type A", "value": 6, "min": 0, "max": 7,
     "items": ["Low Cut 48", "Low Cut 12", "Low Shelf", "Notch", "Bell", "High Shelf", "High Cut 12", "High Cut 48"]},
    {"index": 38, "name": "8 Frequency A", "value": 0.9, "min": 0, "max": 1},
    {"index": 39, "name": "8 Gain A", "value": 2.5, "min": -15, "max": 15},
    {"index": 40, "name": "8 Resonance A", "value": 0.4, "min": 0, "max": 1}]})";
} // namespace

TEST_F (ExperimentTest, APolarityRunFlipsMeasuresAndPutsBack)
{
    // Taken before the run, as the test checks for a change and a return rather than for a fixed
    // polarity.
    const float left = bench.polarity (parameterIds::polarityLeft);
    auto call = bench.act ("experiment", { { "kind", "polarity" } });
    EXPECT_EQ (call.count(), 0u);

    // A second call in the baseline answers that run's status and restarts nothing.
    bench.tick (500);
    auto second = bench.act ("experiment", { { "kind", "cut" } });
    // The call that comes too early is answered at once with the running experiment's status,
    // although it asked for another kind; the first call stays open.
    ASSERT_EQ (second.count(), 1u);
    EXPECT_EQ (second.first()["phase"].toString(), "baseline");
    EXPECT_EQ (second.first()["kind"].toString(), "polarity");

    // The clock has moved 500 ms since the run was started, so this is the moment it began.
    const auto start = bench.clock.counter - 500;
    bench.tickWhile ("baseline");
    EXPECT_GE (bench.clock.counter - start, 1500u);
    EXPECT_EQ (bench.phaseNow(), "settling");
    // The flip comes with the end of the baseline, so the "before" figure is measured without it.
    // Both channels must turn.
    EXPECT_NE (bench.polarity (parameterIds::polarityLeft), left);
    EXPECT_NE (bench.polarity (parameterIds::polarityRight), left);
    bench.tickWhile ("settling");
    bench.tickWhile ("measuring");

    ASSERT_EQ (call.count(), 1u);
    const auto status = call.first();
    EXPECT_EQ (status["phase"].toString(), "done");
    EXPECT_TRUE ((bool) status["ok"]);
    const auto took = bench.clock.counter - start;
    // The baseline takes 1500 of the 3700 ms, settling and measuring the other 2200. A phase can
    // end just on a tick, so each of the three may run over by less than 33 ms.
    EXPECT_GE (took, 3700u);
    EXPECT_LT (took, 3700u + 3 * 33u);
    // The flip turns cancelling into adding.
    EXPECT_LT ((double) status["before"], -1.0);
    EXPECT_GT ((double) status["after"], (double) status["before"] + 3.0);
    // The difference is taken from the unrounded figures; rounding to one decimal happens in the
    // trace line alone.
    EXPECT_DOUBLE_EQ ((double) status["delta"], (double) status["after"] - (double) status["before"]);
    EXPECT_EQ (status["detail"].toString(), "Polarity flipped on this instance.");
    EXPECT_EQ (juce::JSON::toString (status).contains ("beforeBands"), true);
    // One line for the whole run: the call refused during the baseline leaves no trace.
    ASSERT_EQ (bench.trace.size(), 1);
    EXPECT_EQ (bench.trace[0], "experiment polarity done: " + juce::String ((double) status["before"], 1) + " -> "
                                   + juce::String ((double) status["after"], 1) + " dB. Polarity flipped on this instance.");

    const auto resolved = bench.act ("experimentResolve");
    ASSERT_EQ (resolved.count(), 1u);
    EXPECT_EQ (resolved.first()["phase"].toString(), "idle");
    EXPECT_EQ (resolved.first()["detail"].toString(), "Polarity put back.");
    EXPECT_EQ (bench.polarity (parameterIds::polarityLeft), left);
    EXPECT_EQ (bench.polarity (parameterIds::polarityRight), left);
    // Resolving answers its own call and does not answer the starting call a second time.
    EXPECT_EQ (call.count(), 1u);
}

TEST_F (ExperimentTest, RunsThatEndEarlyOrAreKeptAnswerEachCallOnce)
{
    struct Case
    {
        const char* what;
        const char* kind;
        const char* resolveIn; // phase in which experimentResolve comes; "" for none
        bool keep;
        const char* answerPhase; // of the starting call
        const char* error;
        bool flippedAfter;
    };
    // The flip is made between baseline and settling, which decides the last column. A run stopped
    // in the baseline has changed nothing; one stopped while settling ends with the flip in place,
    // even though keep is false. Stopped runs answer "idle" with no error text.
    const Case cases[] = {
        { "a kind in capitals is unknown", "Polarity", "", false, "idle", "Unknown experiment: Polarity", false },
        { "resolve while settling keeps the flip", "polarity", "settling", false, "idle", "", true },
        { "resolve in the baseline", "polarity", "baseline", false, "idle", "", false },
        { "kept after it is done", "polarity", "done", true, "done", "", true },
    };
    for (const auto& c : cases)
    {
        // Read anew for each case, since a case that keeps its flip hands the turned polarity on
        // to the next.
        const float before = bench.polarity (parameterIds::polarityLeft);
        auto call = bench.act ("experiment", { { "kind", c.kind } });
        ExperimentBench::Call resolved;
        for (const char* phase : { "baseline", "settling", "measuring" })
        {
            if (juce::String (c.resolveIn) == phase)
            {
                // One tick first, so the resolve comes 33 ms into the phase and not on its edge.
                bench.tick();
                resolved = bench.act ("experimentResolve", { { "keep", c.keep } });
                break;
            }
            // Returns at once when the run is not in this phase, as with the unknown kind, which
            // stays "idle" throughout.
            bench.tickWhile (phase);
        }
        if (juce::String (c.resolveIn) == "done")
            resolved = bench.act ("experimentResolve", { { "keep", c.keep } });

        // Where a run is stopped early, it is the resolve that gives the starting call its answer.
        ASSERT_EQ (call.count(), 1u) << c.what;
        EXPECT_EQ (call.first()["phase"].toString(), c.answerPhase) << c.what;
        EXPECT_EQ (call.first()["error"].toString(), c.error) << c.what;
        EXPECT_EQ ((bool) call.first()["ok"], juce::String (c.answerPhase) == "done") << c.what;
        if (*c.resolveIn != 0)
        {
            ASSERT_EQ (resolved.count(), 1u) << c.what;
            EXPECT_EQ (resolved.first()["phase"].toString(), "idle") << c.what;
        }
        EXPECT_EQ (bench.phaseNow(), "idle") << c.what;
        EXPECT_EQ (bench.polarity (parameterIds::polarityLeft) != before, c.flippedAfter) << c.what;
        // A further second must not wake the ended run and answer the call again.
        bench.tick (1000);
        EXPECT_EQ (call.count(), 1u) << c.what;
    }
}

TEST_F (ExperimentTest, WithoutAReferenceTheRunIsRefusedAtOnce)
{
    // The simulator off and no side-chain bus: no reference at all.
    bench.simulate (0);
    // The bus layout has changed, so the processor is prepared again, and the bench's blocks
    // shrink from 4 channels to the main bus's 2.
    processor->disableNonMainBuses();
    processor->prepareToPlay (48000.0, 512);
    bench.channels = 2;
    bench.playMs (100);
    const auto call = bench.act ("experiment", { { "kind", "polarity" } });
    // Refused inside the call itself: no baseline is begun and no tick is needed.
    ASSERT_EQ (call.count(), 1u);
    EXPECT_EQ (call.first()["phase"].toString(), "idle");
    EXPECT_FALSE ((bool) call.first()["ok"]);
    EXPECT_EQ (call.first()["error"].toString(), "Pick a reference first: the experiment measures this track against it.");
    EXPECT_TRUE (bench.trace.isEmpty());
    // The error stays readable in the status afterwards, while kind and frequency are still empty.
    // Comparing the whole text also fixes the members' names and order.
    EXPECT_EQ (juce::JSON::toString (bench.act ("experimentStatus").first(), true),
               R"({"phase": "idle", "ok": false, "kind": "", "hz": 0.0, "before": 0.0, "after": 0.0, "delta": 0.0, )"
               R"("beforeBands": [0.0, 0.0, 0.0], "afterBands": [0.0, 0.0, 0.0], "detail": "", )"
               R"("error": "Pick a reference first: the experiment measures this track against it."})");
}

TEST_F (ExperimentTest, TheCutFindsTheTrackAndItsEqEight)
{
    struct Case
    {
        const char* what;
        const char* tracks;
        const char* next;   // the command after get_tracks
        const char* error;  // when the run fails there
    };
    // The name must match whole, so "Bass 2" is not "Bass". An EQ Eight counts only in front of
    // the plug-in; otherwise one is loaded before the plug-in's own index. The master has track
    // index -1, and with no plug-in listed there the device index is -1 too. Of two tracks called
    // "Bass" the later one wins, here track 4, although track 1 already has an EQ Eight in front.
    const Case cases[] = {
        { "no track with the name", R"({"tracks": [{"index": 0, "name": "Bass 2", "devices": []}], "master": {"name": "Main", "devices": []}})",
          "", "No Live track is called \"Bass\". Name this instance after its track first (Live pill, Find my track)." },
        { "an EQ Eight in front is used", R"({"tracks": [{"index": 3, "name": "Bass", "devices": [
              {"index": 0, "name": "EQ Eight", "tessiva": false}, {"index": 1, "name": "Tessiva", "tessiva": true},
              {"index": 2, "name": "EQ Eight", "tessiva": false}]}]})",
          R"(get_device_parameters {"track_index": 3, "device_index": 0})", "" },
        { "an EQ Eight only behind: load one in front", R"({"tracks": [{"index": 2, "name": "Bass", "devices": [
              {"index": 0, "name": "Tessiva", "tessiva": true}, {"index": 1, "name": "EQ Eight", "tessiva": false}]}]})",
          R"(load_device {"track_index": 2, "name": "EQ Eight", "before_device_index": 0})", "" },
        { "the master by its name", R"({"tracks": [], "master": {"name": "Bass", "devices": []}})",
          R"(load_device {"track_index": -1, "name": "EQ Eight", "before_device_index": -1})", "" },
        { "several tracks: every position from the last", R"({"tracks": [
              {"index": 1, "name": "Bass", "devices": [{"index": 0, "name": "EQ Eight"}, {"index": 1, "name": "Tessiva", "tessiva": true}]},
              {"index": 4, "name": "Bass", "devices": [{"index": 0, "name": "Tessiva", "tessiva": true}]}]})",
          R"(load_device {"track_index": 4, "name": "EQ Eight", "before_device_index": 0})", "" },
    };
    for (const auto& c : cases)
    {
        // Each case numbers its commands from 0. The case before has left the run "idle", by its
        // failure or by the resolve at the loop's end, so a new cut can start.
        sent.clear();
        auto call = startCut();
        ASSERT_EQ (commands(), "get_tracks") << c.what;
        EXPECT_EQ (sent[0].timeoutMs, 6000);
        reply (0, c.tracks);
        if (*c.error != 0)
        {
            ASSERT_EQ (call.count(), 1u) << c.what;
            EXPECT_EQ (call.first()["error"].toString(), c.error) << c.what;
            // The trace grows over all the cases, so the last line is the one to look at.
            EXPECT_EQ (bench.trace[bench.trace.size() - 1], juce::String ("experiment cut failed: ") + c.error);
            continue;
        }
        EXPECT_EQ (commands (1), c.next) << c.what;
        // Loading a device is given 8 s, the queries 6 s.
        EXPECT_EQ (sent[1].timeoutMs, sent[1].type == "load_device" ? 8000 : 6000) << c.what;
        bench.act ("experimentResolve");
    }
}

TEST_F (ExperimentTest, TheCutSetsBandEightClampedAndPutsItBack)
{
    auto call = startCut (20000.0);
    reply (0, R"({"tracks": [{"index": 3, "name": "Bass", "devices": [{"index": 0, "name": "EQ Eight"}, {"index": 1, "name": "Tessiva", "tessiva": true}]}]})");
    // Narrow ranges for on, type and gain show the clamping; frequency and resonance go by Live's display.
    reply (1, R"({"parameters": [
        {"index": 36, "name": "8 Filter On A", "value": 0, "min": 0, "max": 0.5},
        {"index": 37, "name": "8 Filter Type A", "value": 6, "min": 0, "max": 2, "items": ["Low Cut", "High Cut"]},
        {"index": 38, "name": "8 Frequency A", "value": 0.9, "min": 0, "max": 1},
        {"index": 39, "name": "8 Gain A", "value": 2.5, "min": -3, "max": 15},
        {"index": 40, "name": "8 Resonance A", "value": 0.4, "min": 0, "max": 1}]})");
    // On asks for 1 and is held to the maximum 0.5; gain asks for -4 and is held to the minimum
    // -3. This type list has no Bell, and the value sent ends at the maximum 2. Frequency and
    // resonance carry target_display, the figure Live should show, so the parameter's 0 to 1 range
    // does not limit them.
    EXPECT_EQ (commands (2), "set_device_parameter {\"track_index\": 3, \"device_index\": 0, \"parameter\": 36, \"value\": 0.5}\n"
                             "set_device_parameter {\"track_index\": 3, \"device_index\": 0, \"parameter\": 37, \"value\": 2.0}\n"
                             "set_device_parameter {\"track_index\": 3, \"device_index\": 0, \"parameter\": 38, \"target_display\": 20000.0}\n"
                             "set_device_parameter {\"track_index\": 3, \"device_index\": 0, \"parameter\": 39, \"value\": -3.0}\n"
                             "set_device_parameter {\"track_index\": 3, \"device_index\": 0, \"parameter\": 40, \"target_display\": 1.5}");
    // Replies 2 to 5 answer four of the five set commands. The run has to stay in "applying" until
    // the fifth, number 6, has come.
    for (size_t i = 2; i < 6; ++i)
        reply (i, "{}");
    EXPECT_EQ (bench.phaseNow(), "applying");
    reply (6, "{}");
    EXPECT_EQ (bench.phaseNow(), "settling");
    bench.tickWhile ("settling");
    bench.tickWhile ("measuring");
    ASSERT_EQ (call.count(), 1u);
    EXPECT_EQ (call.first()["detail"].toString(), "Band 8 of the EQ Eight on Bass: bell, -4 dB at 20000 Hz.");

    sent.clear();
    const auto resolved = bench.act ("experimentResolve");
    EXPECT_EQ (resolved.first()["detail"].toString(), "Band 8 put back as it was.");
    // The values read before the cut go back as plain values, frequency and resonance included.
    // They have passed through a float: 0.9 returns as 0.8999999761581421, while 2.5 is exact.
    EXPECT_EQ (commands(), "set_device_parameter {\"track_index\": 3, \"device_index\": 0, \"parameter\": 36, \"value\": 0.0}\n"
                           "set_device_parameter {\"track_index\": 3, \"device_index\": 0, \"parameter\": 37, \"value\": 6.0}\n"
                           "set_device_parameter {\"track_index\": 3, \"device_index\": 0, \"parameter\": 38, \"value\": 0.8999999761581421}\n"
                           "set_device_parameter {\"track_index\": 3, \"device_index\": 0, \"parameter\": 39, \"value\": 2.5}\n"
                           "set_device_parameter {\"track_index\": 3, \"device_index\": 0, \"parameter\": 40, \"value\": 0.4000000059604645}");
    // Nobody waits for these replies, so they cannot reach a later run.
    for (const auto& s : sent)
        EXPECT_FALSE (s.callback);
}

TEST_F (ExperimentTest, TheCutsFailuresEndTheRunAndLeaveWhatLiveDid)
{
    struct Case
    {
        const char* what;
        const char* loaded;     // load_device's reply, or null when an EQ Eight is in front
        const char* parameters; // get_device_parameters' reply, or null when the run ends before
        const char* error;
        const char* detail;
    };
    // The plug-in sits at index 1. A device loaded in front of it takes that index; 2 means it
    // landed behind, and -1 that nothing was loaded. In the last case the load has succeeded, so
    // the detail still tells of the added device although the run failed.
    const Case cases[] = {
        { "Live loaded nothing", R"({"device_index": -1})", nullptr, "Live did not load an EQ Eight.", "" },
        { "the new EQ Eight landed after", R"({"device_index": 2})", nullptr,
          "The new EQ Eight landed after Tessiva, so this instance cannot hear it. Drag Tessiva to the end of the chain and try again.", "" },
        { "no 8 Gain A", R"({"device_index": 1})",
          R"({"parameters": [{"index": 36, "name": "8 Filter On A"}, {"index": 37, "name": "8 Filter Type A"}, {"index": 38, "name": "8 Frequency A"}, {"index": 40, "name": "8 Resonance A"}]})",
          "This EQ Eight has no parameter called 8 Gain A.", "Added an EQ Eight before Tessiva on Bass; band 8: bell, -4 dB at 80 Hz." },
    };
    for (const auto& c : cases)
    {
        sent.clear();
        auto call = startCut();
        reply (0, R"({"tracks": [{"index": 2, "name": "Bass", "devices": [{"index": 0, "name": "Utility"}, {"index": 1, "name": "Tessiva", "tessiva": true}]}]})");
        reply (1, c.loaded);
        if (c.parameters != nullptr)
        {
            EXPECT_EQ (commands (2), R"(get_device_parameters {"track_index": 2, "device_index": 1})");
            reply (2, c.parameters);
        }
        ASSERT_EQ (call.count(), 1u) << c.what;
        EXPECT_EQ (call.first()["error"].toString(), c.error) << c.what;
        EXPECT_EQ (call.first()["detail"].toString(), c.detail) << c.what;
        // The commands end with the query that failed: two up to load_device, three with
        // get_device_parameters.
        EXPECT_EQ (sent.size(), c.parameters != nullptr ? 3u : 2u) << c.what; // nothing set, nothing undone
    }
}

TEST_F (ExperimentTest, LiveTooSlowEndsTheRunAndLateRepliesChangeNothing)
{
    auto first = startCut();
    reply (0, R"({"tracks": [{"index": 2, "name": "Bass", "devices": [{"index": 0, "name": "EQ Eight"}, {"index": 1, "name": "Tessiva", "tessiva": true}]}]})");
    // get_device_parameters is not answered: 10 s in applying end the run.
    const auto waited = bench.tickWhile ("applying");
    // Ticks are 33 ms: 303 of them make 9999 ms, so the limit is passed with the 304th, at 10032
    // ms.
    EXPECT_GT (waited, 10000u);
    EXPECT_LT (waited, 10000u + 2 * 33u);
    ASSERT_EQ (first.count(), 1u);
    EXPECT_EQ (first.first()["error"].toString(), "Live did not apply the change in time.");

    // A second run reaches applying; the first run's late reply does nothing to it.
    auto second = startCut (120.0);
    // The list is not cleared here. The first run sent numbers 0 and 1 and the second its
    // get_tracks as 2, so before is 3.
    const auto before = sent.size();
    // The reply the first run was waiting for. Taken for the second run's, it would send five set
    // commands.
    reply (1, eqParameters);
    EXPECT_EQ (sent.size(), before);
    EXPECT_EQ (bench.phaseNow(), "applying");

    // Its own replies drive it; a failed one ends it and the later ones find it ended.
    reply (before - 1, R"({"tracks": [{"index": 2, "name": "Bass", "devices": [{"index": 0, "name": "EQ Eight"}, {"index": 1, "name": "Tessiva", "tessiva": true}]}]})");
    // Answers the second run's own query, number 3; the five set commands follow as 4 to 8.
    reply (before, eqParameters);
    EXPECT_EQ (commands (before + 1).upToFirstOccurrenceOf ("\n", false, false),
               R"(set_device_parameter {"track_index": 2, "device_index": 0, "parameter": 36, "value": 1.0})");
    reply (before + 1, "{}");
    reply (before + 2, nullptr, false, "Live is not connected.");
    // The remaining set commands are answered with success after the failure. They must neither
    // revive the run nor answer the call again.
    for (size_t i = before + 3; i < sent.size(); ++i)
        reply (i, "{}");
    ASSERT_EQ (second.count(), 1u);
    EXPECT_EQ (second.first()["error"].toString(), "Live is not connected.");
    EXPECT_EQ (bench.phaseNow(), "idle");
    EXPECT_EQ (commands (before + 1).contains ("\"parameter\": 37, \"value\": 4.0"), true); // Bell is item 4 here
}

TEST_F (ExperimentTest, TheFrequencyIsClampedAndNotFiniteCountsAsAbsent)
{
    // Infinity and not-a-number are stored as 0, while finite figures are held between -1e6 and
    // 1e6, so 1e300 becomes 1e6. The run starts in all of these cases.
    const std::pair<double, double> cases[] = { { 80.4, 80.4 }, { HUGE_VAL, 0.0 }, { std::nan (""), 0.0 }, { 1e300, 1e6 }, { -1e300, -1e6 } };
    for (const auto& [given, stored] : cases)
    {
        const auto call = bench.act ("experiment", { { "kind", "cut" }, { "hz", given } });
        // Read while the run is in its baseline, and compared as float, as 80.4 has no exact
        // binary form.
        EXPECT_FLOAT_EQ ((float) (double) bench.act ("experimentStatus").first()["hz"], (float) stored) << given;
        // Ends the run before the next case; without it the next call would get this run's status
        // and its frequency would not be taken.
        bench.act ("experimentResolve");
        EXPECT_EQ (call.count(), 1u);
    }
}
