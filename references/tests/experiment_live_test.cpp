// The cut experiment through the real bridge, loopback TCP and the real Remote
// Script inside the fake Live (a child process), on the set in
// files/experiment_set.json. The experiment's phases run on a manual clock;
// Live's replies come in real time, so the test runs the message loop until
// the cut has been applied.
#include "BridgeSettings.h"
#include "experiment_fixture.h"
#include "fake_live_process.h"
#include "message_pump.h"
#include "temporary_home.h"

#include <gtest/gtest.h>

namespace
{
// Turns name and value pairs into one JSON object, the form in which both the bridge and the fake
// Live's control channel are given their arguments here.
juce::var params (std::initializer_list<std::pair<const char*, juce::var>> members)
{
    // The var counts references to the object and so owns it from here on; the raw pointer is used
    // just while result holds it.
    auto* o = new juce::DynamicObject();
    juce::var result (o);
    for (const auto& [key, value] : members)
        o->setProperty (key, value);
    return result;
}

// One processor with its own bridge to a fake Live started for the test. The experiment's clock
// moves with the bench's ticks, Live's replies come in real time, so every wait is either a
// tickWhile or a message pump. Tests differ in the instance name, which decides the track the cut
// looks for.
struct CutOnLive : ::testing::Test
{
    // Declared first so that it is destroyed last: the processor, the bench and the bridge's
    // callbacks need the message loop.
    juce::ScopedJuceInitialiser_GUI gui;
    TemporaryHome home;
    FakeLiveProcess live;
    std::unique_ptr<TessivaAudioProcessor> processor;
    std::unique_ptr<ExperimentBench> bench;
    // Counts the set_device_parameter commands sent by the experiment. What liveCommand sends goes
    // straight to the bridge and is not counted.
    int setsSent = 0;
    double blockOnFirstSetSeconds = 0.0; // Live's main thread blocks as the first band-8 value goes out

    void SetUp() override
    {
        // A skip or a fatal failure in here keeps the test body from running, but TearDown still
        // runs, with processor and bench possibly empty.
        if (FakeLiveProcess::findPython() == juce::File())
            GTEST_SKIP() << "python3 is not installed, so the fake Live cannot run.";
        juce::String error;
        ASSERT_TRUE (live.start (juce::File (TESSIVA_REFERENCES_TEST_FILES).getChildFile ("experiment_set.json"), error)) << error;
        // The bridge reads its settings once, when the first instance makes it.
        BridgeSettings::write (BridgeSettings::getSettingsFile(), live.scriptPort(), juce::File());
        // Made after the settings are written, as the port is known once the child process has
        // started.
        processor = std::make_unique<TessivaAudioProcessor>();
        // Held weakly, so the sender kept inside the bench does not prolong the bridge's life past
        // the processor's.
        std::weak_ptr<LiveBridge> bridge = processor->liveBridge;
        bench = std::make_unique<ExperimentBench> (processor, [this, bridge] (const juce::String& type, const juce::var& p,
                                                                               LiveBridge::Callback callback, int timeoutMs)
        {
            // The count is raised before the seconds are tested, so it is right in tests that do
            // not block too. The block request goes out ahead of the first value, and just once: a
            // second run finds the count at 5.
            if (type == "set_device_parameter" && setsSent++ == 0 && blockOnFirstSetSeconds > 0.0)
                live.control (params ({ { "op", "block" }, { "seconds", blockOnFirstSetSeconds } }));
            bridgeSender (bridge) (type, p, std::move (callback), timeoutMs);
        });
        // Plays 600 ms of the simulator, so the experiment has a reference to measure against when
        // it starts.
        bench->simulate (2);
    }

    void TearDown() override
    {
        // The bench refers to the processor, so it goes first. Messages still queued are run
        // before the child process is asked to quit.
        bench.reset();
        processor.reset();
        dispatchPendingMessages();
        if (live.isRunning())
            EXPECT_EQ (live.quit(), 0) << live.errorOutput();
    }

    // One command through the bridge, answered in real time.
    juce::var liveCommand (const juce::String& type, const juce::var& p = {})
    {
        // Answer and flag are shared with the callback: should the pump give up, a late reply
        // still writes into live memory. The pump waits 20 s, longer than the 15 s given to the
        // bridge, so a timeout there can arrive as an error text.
        auto answer = std::make_shared<LiveBridge::Result>();
        auto done = std::make_shared<bool> (false);
        processor->liveBridge->send (type, p, [answer, done] (const LiveBridge::Result& r) { *answer = r; *done = true; }, 15000);
        EXPECT_TRUE (pumpMessagesUntil ([done] { return *done; }, 20000)) << type;
        EXPECT_TRUE (answer->ok) << type << ": " << answer->error;
        return answer->value;
    }

    juce::StringArray devicesOn (int track)
    {
        // Asks Live afresh, so the names show the chain as it is now, in its order.
        juce::StringArray names;
        const auto tracks = liveCommand ("get_tracks");
        for (const auto& device : *tracks["tracks"][track]["devices"].getArray())
            names.add (device["name"].toString());
        return names;
    }

    // Band 8 of the device's A channel, the one the cut sets, as name=value
    // (display), in Live's order.
    juce::String band8 (int track, int device)
    {
        // Values are rounded to three decimals, so two readings can be compared as text. "8 Gain
        // A" passes the filter, "8 Gain B" and "7 Gain A" do not.
        juce::StringArray texts;
        const auto result = liveCommand ("get_device_parameters", params ({ { "track_index", track }, { "device_index", device } }));
        for (const auto& p : *result["parameters"].getArray())
            if (p["name"].toString().startsWith ("8 ") && p["name"].toString().endsWith (" A"))
                texts.add (p["name"].toString() + "=" + juce::String ((double) p["value"], 3) + " (" + p["display"].toString() + ")");
        return texts.joinIntoString (", ");
    }

    // A cut for the instance of that name, run until it is answered.
    juce::var cut (const juce::String& instance, double hz = 80.0)
    {
        // While "applying" is pumped no tick is made, so the experiment's 10 s limit cannot run
        // out, however slow the replies. A run that fails goes to "idle", and the remaining
        // tickWhile calls return at once; the same steps therefore serve the failure cases.
        bench->nameInstance (instance);
        auto call = bench->act ("experiment", { { "kind", "cut" }, { "hz", hz } });
        bench->tickWhile ("baseline");
        EXPECT_TRUE (pumpMessagesUntil ([this] { return bench->phaseNow() != "applying"; }, 20000));
        bench->tickWhile ("settling");
        bench->tickWhile ("measuring");
        EXPECT_EQ (call.count(), 1u);
        return call.first();
    }
};
} // namespace

TEST_F (CutOnLive, AnEqEightInFrontIsUsedAndItsFiveValuesPutBack)
{
    const auto before = band8 (0, 0);
    const auto status = cut ("Bass");
    EXPECT_EQ (status["phase"].toString(), "done") << status["error"].toString();
    EXPECT_EQ (status["detail"].toString(), "Band 8 of the EQ Eight on Bass: bell, -4 dB at 80 Hz.");
    // The frequency is a position on a logarithmic scale from 10 to 22000 Hz: 80 Hz gives
    // log(80/10) / log(22000/10), about 0.270.
    EXPECT_EQ (band8 (0, 0), "8 Filter On A=1.000 (On), 8 Filter Type A=3.000 (Bell), 8 Frequency A="
                                 + juce::String (std::log (8.0) / std::log (2200.0), 3)
                                 + " (80.0 Hz), 8 Gain A=-4.000 (-4.00 dB), 8 Resonance A=0.078 (1.50)");
    EXPECT_EQ (bench->act ("experimentResolve").first()["detail"].toString(), "Band 8 put back as it was.");
    EXPECT_EQ (band8 (0, 0), before);
    EXPECT_EQ (devicesOn (0).joinIntoString (","), "EQ Eight,Tessiva");
}

TEST_F (CutOnLive, AnEqEightIsLoadedInFrontAndStaysWhenPutBack)
{
    const auto status = cut ("Keys", 120.0);
    EXPECT_EQ (status["phase"].toString(), "done") << status["error"].toString();
    EXPECT_EQ (status["detail"].toString(), "Added an EQ Eight before Tessiva on Keys; band 8: bell, -4 dB at 120 Hz.");
    // The EQ Eight at the end was there before, but behind the plug-in, where a cut would not be
    // heard by it; hence the added one in front.
    EXPECT_EQ (devicesOn (1).joinIntoString (","), "Utility,EQ Eight,Tessiva,EQ Eight");
    EXPECT_TRUE (band8 (1, 1).contains ("8 Frequency A=")) ;
    EXPECT_TRUE (band8 (1, 1).contains ("(120 Hz)"));
    EXPECT_EQ (bench->act ("experimentResolve").first()["detail"].toString(),
               "Band 8 put back. The EQ Eight that was added stays on the track, switched off in that band.");
    EXPECT_EQ (devicesOn (1).joinIntoString (","), "Utility,EQ Eight,Tessiva,EQ Eight");
    EXPECT_TRUE (band8 (1, 1).contains ("8 Gain A=0.000"));
}

TEST_F (CutOnLive, FailuresNameTheirCauseAndLeaveWhatLiveDid)
{
    struct Case
    {
        const char* instance;
        const char* error;
        int track;
        const char* devicesAfter;
    };
    // The order matters, as the cases share one Live: "Nowhere" expects track 2 untouched, while
    // "Pad" leaves an added EQ Eight on it.
    const Case cases[] = {
        { "Nowhere", "No Live track is called \"Nowhere\". Name this instance after its track first (Live pill, Find my track).", 2, "Tessiva" },
        { "Pad", "The new EQ Eight landed after Tessiva, so this instance cannot hear it. Drag Tessiva to the end of the chain and try again.",
          2, "Tessiva,EQ Eight" },
        { "Lead", "This EQ Eight has no parameter called 8 Gain A.", 3, "EQ Eight,Tessiva" },
    };
    for (const auto& c : cases)
    {
        const auto lead = band8 (3, 0);
        const auto status = cut (c.instance);
        EXPECT_EQ (status["phase"].toString(), "idle") << c.instance;
        EXPECT_EQ (status["error"].toString(), c.error) << c.instance;
        EXPECT_EQ (devicesOn (c.track).joinIntoString (","), c.devicesAfter) << c.instance;
        // The other band-8 parameters of that EQ Eight must stay as they were too: the missing
        // gain has to be noticed before the first value is sent.
        EXPECT_EQ (band8 (3, 0), lead) << "nothing was set";
    }
}

TEST_F (CutOnLive, LiveBlockedPastTenSecondsKeepsTheLateChangeAndIgnoresItsReplies)
{
    blockOnFirstSetSeconds = 2.0;
    bench->nameInstance ("Bass");
    auto first = bench->act ("experiment", { { "kind", "cut" }, { "hz", 80.0 } });
    bench->tickWhile ("baseline");
    // All five values are out but unanswered, as Live is blocked for 2 real seconds. The ticks
    // that follow pass 10 s of the manual clock much faster than that.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return setsSent == 5; }, 20000));
    // Live is blocked: more than 10 s pass on the experiment's clock.
    bench->tickWhile ("applying", 10100);
    ASSERT_EQ (first.count(), 1u);
    EXPECT_EQ (first.first()["error"].toString(), "Live did not apply the change in time.");

    // A second run is applying when the first run's five replies come; they must not move it on.
    auto second = bench->act ("experiment", { { "kind", "cut" }, { "hz", 80.0 } });
    bench->tickWhile ("baseline");
    ASSERT_TRUE (pumpMessagesUntil ([this] { return bench->phaseNow() != "applying"; }, 20000));
    // Five sets from each run. Had the first run's replies counted for the second, it would have
    // left "applying" with fewer than 10 sent.
    EXPECT_EQ (setsSent, 10) << "the second run went on before its own band-8 values were set";
    EXPECT_EQ (bench->phaseNow(), "settling");
    bench->tickWhile ("settling");
    bench->tickWhile ("measuring");
    ASSERT_EQ (second.count(), 1u);
    EXPECT_EQ (second.first()["phase"].toString(), "done");
    EXPECT_EQ (first.count(), 1u);
    // The late change of the first run stayed in place.
    EXPECT_TRUE (band8 (0, 0).contains ("8 Gain A=-4.000"));
}
