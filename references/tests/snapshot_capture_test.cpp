// Snapshot captures on a real processor, engine, analysers and store in a
// temporary folder: the host transport comes from a play head the test moves,
// time from a manual clock, and Live's commands go to a recorder whose
// replies the test gives.
#include "SnapshotCapture.h"
#include "events_bench.h"
#include "live_recorder.h"
#include "fake_play_head.h"
#include "message_pump.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Drives a capture as the program would: request() hands options to the handler, which arms state,
// and each step() plays audio, sends a spectrum event and runs the capture tick. The members are
// ordered by need: the recorder precedes the context, whose sender keeps a pointer to it, so the
// recorder must neither move nor go away first.
struct Capture : ::testing::Test, EventsBench
{
    juce::File folder = juce::File::createTempFile ("-snapshots");
    ReferenceSnapshots snapshots { *processor, events.spectrum, folder };
    FakePlayHead head;
    LiveRecorder live;
    std::vector<SentCommand>& sent = live.sent;
    // Held by pointer so that a test can destroy it early, as when the editor closes while Live
    // still owes a reply.
    std::unique_ptr<juce::Component> owner = std::make_unique<juce::Component>();
    CaptureState state;
    CaptureContext context { *processor, snapshots, analyser, clock, live.sender(), *owner };
    double phase = 0.0;

    Capture()
    {
        host.store = &snapshots;
        processor->setPlayHead (&head);
        // No host position is given until transport() is called, so the timed captures run without
        // one.
        head.givesPosition = false;
        prepare (*processor, 48000.0);
    }

    ~Capture() override { folder.deleteRecursively(); }

    // Every answer of one call of the handler.
    std::vector<juce::var> request (const juce::var& options)
    {
        juce::Array<juce::var> args;
        // Void options mean a call with no argument at all, not a call with one void argument.
        if (! options.isVoid())
            args.add (options);
        std::vector<juce::var> answers;
        // The callback writes to a local vector, so this helper suits requests answered before the
        // handler returns. Loop requests are answered later and call the handler with a vector of
        // their own.
        handleSnapshotCapture (args, [&answers] (const juce::var& v) { answers.push_back (v); }, state, context);
        return answers;
    }

    // One block of a 220 Hz sine (left only when asked) through the processor, reading the play head.
    void playBlock (bool leftOnly = false, float level = 0.25f)
    {
        constexpr int n = 512;
        // The tone goes to channels 0 and 1; channels 2 and 3 stay silent.
        juce::AudioBuffer<float> block (4, n);
        block.clear();
        for (int i = 0; i < n; ++i)
        {
            const auto v = level * (float) std::sin (phase);
            // The phase is a member and runs on from block to block, so the sine has no jumps that
            // would spread energy over the spectrum. The step assumes the 48 kHz set in the
            // constructor.
            phase += 2.0 * juce::MathConstants<double>::pi * 220.0 / 48000.0;
            block.setSample (0, i, v);
            block.setSample (1, i, leftOnly ? 0.0f : v);
        }
        juce::MidiBuffer midi;
        processor->processBlock (block, midi);
    }

    // One spectrum event and the capture step after it, advancing the clock first.
    void step (juce::uint32 ms = 60, bool leftOnly = false, float level = 0.25f)
    {
        // Time comes from this counter alone, not from the audio. Six blocks of 512 samples are 64
        // ms at 48 kHz, close to the default step, but step (5000) plays no more than that.
        clock.counter += ms;
        for (int i = 0; i < 6; ++i)
            playBlock (leftOnly, level);
        events.sendSpectrumEvent (false);
        // Runs last, so the capture sees the meters and the spectrum of the audio just played.
        captureTick (state, context, readMeters (processor->engine));
    }

    // Sets what the play head will report. The processor learns of it with the next block, so a
    // test has to play one before a request that depends on the position or the signature.
    void transport (bool playing, double ppq, int num = 4, int den = 4)
    {
        head.givesPosition = true;
        head.play (120.0, ppq, 0.0, num, den, 0);
        // Comes after head.play, so the playing flag given by the test is the one that stands.
        head.info.setIsPlaying (playing);
    }

    juce::StringArray commands() const { return juce::StringArray::fromLines (live.commands()); }

    Snapshot stored (const juce::String& name)
    {
        Snapshot s;
        // A missing file is reported without ending the test, and the default snapshot returned
        // then fails the caller's own checks.
        EXPECT_TRUE (loadSnapshot (folder, name, s)) << name;
        return s;
    }

    int files() const { return folder.getNumberOfChildFiles (juce::File::findFiles); }

    CaptureStatus status() { return captureStatusOf (state, *processor, clock.counter); }
};

TEST_F (Capture, TimedRequestsSetLengthNameAndSource)
{
    struct Case
    {
        const char* what;
        const char* options; // JSON, or null for a call without an argument
        int durationMs;
        const char* name;    // empty: "Reference " and the time of the call
        const char* source;
    };
    // The rows share one state and depend on their order: the second has no options and takes the
    // name and the 2 s left by the first. Both write Drums, so six rows leave five files.
    const Case cases[] = {
        { "one second is the shortest length", R"({"seconds": 1, "name": "Drums"})", 2000, "Drums", "2 s of what was playing" },
        { "no options: the last name and length", nullptr, 2000, "Drums", "2 s of what was playing" },
        { "500 s is clamped, and so is its text", R"({"seconds": 500, "name": " Long "})", 120000, "Long", "120 s of what was playing" },
        { "7.6 s rounds to 8 in the text", R"({"seconds": 7.6, "name": "Keys"})", 7600, "Keys", "8 s of what was playing" },
        { "a huge number clamps before it becomes an integer", R"({"seconds": 1e300, "name": "Huge"})", 120000, "Huge", "120 s of what was playing" },
        { "options without a name", R"({"seconds": 3})", 3000, "", "3 s of what was playing" },
    };
    for (const auto& c : cases)
    {
        // Taken before the request because the minute may change during the call; the default name
        // may then carry the time from either side of it.
        const auto before = juce::Time::getCurrentTime();
        const auto answers = request (c.options != nullptr ? json (c.options) : juce::var());
        ASSERT_EQ (answers.size(), 1u) << c.what;
        // The type is checked as well, since a refusal is answered with a text instead of a
        // boolean.
        EXPECT_TRUE (answers[0].isBool() && (bool) answers[0]) << c.what;
        EXPECT_TRUE (sent.empty()) << c.what;
        juce::String name = c.name;
        if (name.isEmpty())
        {
            EXPECT_TRUE (state.name == "Reference " + before.formatted ("%H:%M")
                         || state.name == "Reference " + juce::Time::getCurrentTime().formatted ("%H:%M")) << state.name;
            name = state.name;
        }

        // The length on the millisecond counter: not finished one step before it, saved at it.
        step();
        // The length counts from the first step after the request, not from the request itself.
        const auto start = clock.counter;
        EXPECT_EQ (status().source, c.source) << c.what;
        const juce::uint32 stepMs = 1000;
        // Stops within one step of the end. For 7600 ms it makes seven steps to 7000 ms, the
        // capture must still be running, and the last step adds the missing 600 ms.
        while (clock.counter - start + stepMs < (juce::uint32) c.durationMs)
            step (stepMs);
        EXPECT_TRUE (state.capturing) << c.what;
        step ((juce::uint32) c.durationMs - (clock.counter - start));
        EXPECT_FALSE (state.capturing) << c.what;

        const auto s = stored (name);
        EXPECT_EQ (s.name, name) << c.what;
        EXPECT_EQ (s.source, c.source) << c.what;
        EXPECT_EQ (s.block, 8192);
        EXPECT_EQ (s.sampleRate, 48000.0);
        EXPECT_EQ (s.spectrum.size(), 4097u);
        // Made the reference at once; the list is read again when next used.
        EXPECT_EQ (processor->refSnapshot, name) << c.what;
        // The new reference is chosen but not yet loaded, so the next spectrum event has to read
        // the file. This matters in the second row, where the name stays Drums but the file behind
        // it is new.
        EXPECT_EQ (events.spectrum.loadedReferenceName, "");
        EXPECT_TRUE (snapshots.snapshotListStale);
        snapshots.refreshSnapshotList();
    }
    // The capture under an earlier name replaced its file.
    EXPECT_EQ (files(), 5);
}

TEST_F (Capture, NumbersThatAreNotFiniteCountAsAbsent)
{
    // Leaves 4 s and the name Kept as the last settings, which the odd numbers below must not
    // disturb.
    request (json (R"({"seconds": 4, "name": "Kept"})"));
    for (const double odd : { std::nan (""), HUGE_VAL, -HUGE_VAL })
    {
        sent.clear();
        // Built by hand because JSON has no way to write NaN or infinity. The var on the next line
        // takes shared ownership, so the raw pointer stays valid for as long as that var lives.
        auto* options = new juce::DynamicObject();
        juce::var object (options);
        options->setProperty ("seconds", odd);
        options->setProperty ("fromBar", odd);
        // A valid end bar alone does not make a bar request: with fromBar counted as absent, the
        // capture stays a timed one.
        options->setProperty ("toBar", 2);
        options->setProperty ("name", "Kept");
        const auto answers = request (object);
        ASSERT_EQ (answers.size(), 1u);
        EXPECT_EQ (state.durationMs.load(), 4000) << odd;
        EXPECT_FALSE (state.fromLive) << odd;
        EXPECT_TRUE (sent.empty()) << odd;
        EXPECT_EQ (state.source, "4 s of what was playing") << odd;
    }
}

TEST_F (Capture, BarRequestsPlayLiveOverTheRangeInTheHostsSignature)
{
    struct Case
    {
        const char* what;
        int num, den;
        const char* options;
        double startBeat, endBeat;
        const char* source;
    };
    // Beats are quarter notes counted from 0, so a bar has num * 4 / den of them and bar n starts
    // at (n - 1) times that. In 6/8 a bar is 3 beats, so bars 2 to 3 run from beat 3 to beat 9. In
    // the last row 2.7 becomes bar 2 and the end is held at bar 100000, which ends at beat 400000.
    const Case cases[] = {
        { "a range backwards is its first bar", 4, 4, R"({"fromBar": 3, "toBar": 2})", 8.0, 12.0, "Live bars 3 to 3" },
        { "bar 0 is bar 1", 4, 4, R"({"fromBar": 0, "toBar": 0})", 0.0, 4.0, "Live bars 1 to 1" },
        { "a bar of 6/8 is 3 beats", 6, 8, R"({"fromBar": 2, "toBar": 3})", 3.0, 9.0, "Live bars 2 to 3" },
        { "bars are whole; a huge one clamps first", 4, 4, R"({"fromBar": 2.7, "toBar": 1e300})", 4.0, 400000.0, "Live bars 2 to 100000" },
    };
    for (const auto& c : cases)
    {
        sent.clear();
        transport (false, 0.0, c.num, c.den);
        // One block lets the processor read the signature from the play head before the request
        // converts bars to beats.
        playBlock();
        const auto answers = request (json (c.options));
        ASSERT_EQ (answers.size(), 1u);
        EXPECT_TRUE ((bool) answers[0]) << c.what;
        EXPECT_EQ (state.source, c.source) << c.what;
        EXPECT_EQ (state.startBeat, c.startBeat) << c.what;
        EXPECT_EQ (state.endBeat, c.endBeat) << c.what;
        // Live is moved to the start before it is told to play; the other order would let it sound
        // from the old position first.
        EXPECT_EQ (commands().joinIntoString (","), "set_song_time {\"beats\": " + juce::String (c.startBeat, 1) + "},start_playback") << c.what;
        EXPECT_EQ (sent[0].timeoutMs, 2000);
        EXPECT_EQ (sent[1].timeoutMs, 2000);
        // Nobody waits for the reply to the move, so the start command follows at once.
        EXPECT_FALSE (sent[0].callback) << c.what;
    }
}

TEST_F (Capture, ABarCaptureWaitsForThePlayPositionAndEndsWhereTheRangeEnds)
{
    transport (false, 0.0);
    playBlock();
    // Bar 3 of 4/4 covers beats 8 to 12, the numbers used for the positions below.
    request (json (R"({"fromBar": 3, "toBar": 3, "name": "Verse"})"));
    // Drops the two commands that started Live, so the later checks see just what the capture
    // itself sends.
    sent.clear();

    // 0.06 beats early still waits; 0.04 early starts.
    for (const double ppq : { 0.0, 7.94 })
    {
        transport (true, ppq);
        step();
        const auto s = status();
        EXPECT_TRUE (s.capturing && s.waiting) << ppq;
        EXPECT_EQ (s.progress, 0.0);
        // Steps spent waiting gather nothing, so sound from before the range does not reach the
        // average.
        EXPECT_EQ (state.ticks, 0);
    }
    transport (true, 7.96);
    step();
    EXPECT_FALSE (status().waiting);
    EXPECT_EQ (state.ticks, 1);
    transport (true, 10.0);
    step();
    // Progress follows the play position and not the clock: (10 - 8) / (12 - 8) = 0.5.
    EXPECT_DOUBLE_EQ (status().progress, 0.5);
    EXPECT_TRUE (sent.empty());

    // Leaving the range stops Live; that step counts and the capture is saved.
    transport (true, 12.0);
    step();
    EXPECT_EQ (commands().joinIntoString (","), "stop_playback");
    EXPECT_FALSE (state.capturing);
    // The steps at 7.96, 10.0 and 12.0 count. Beat 12 is already outside the range, yet its step
    // is included.
    EXPECT_EQ (state.ticks, 3);
    EXPECT_EQ (stored ("Verse").source, "Live bars 3 to 3");
    EXPECT_EQ (processor->refSnapshot, "Verse");
}

TEST_F (Capture, StoppingLiveMidCaptureSavesWhatWasGathered)
{
    transport (false, 0.0);
    playBlock();
    request (json (R"({"fromBar": 1, "toBar": 8, "name": "Stopped"})"));
    sent.clear();
    for (const double ppq : { 0.0, 1.0, 2.0 })
    {
        transport (true, ppq);
        step();
    }
    transport (false, 2.5);
    step();
    // The stop command goes out even though the transport has already stopped.
    EXPECT_EQ (commands().joinIntoString (","), "stop_playback");
    EXPECT_EQ (state.ticks, 4); // the stopping step too
    // The source names the bars that were asked for, not the shorter part that was played.
    EXPECT_EQ (stored ("Stopped").source, "Live bars 1 to 8");
}

TEST_F (Capture, ARangeNeverReachedIsGivenUpAfterTwentySeconds)
{
    processor->setRefSnapshot ("Before");
    transport (false, 0.0);
    playBlock();
    // Bar 9 starts at beat 32, while the transport stands still at 0, so the capture can do
    // nothing but wait.
    request (json (R"({"fromBar": 9, "toBar": 9, "name": "Never"})"));
    sent.clear();
    step();
    const auto start = clock.counter;
    // The last step is cut to what is left, so the clock stops at exactly 20000 ms after the first
    // one. The single millisecond that follows then crosses the limit.
    while (clock.counter - start < 20000)
        step (std::min<juce::uint32> (1000, 20000 - (clock.counter - start)));
    EXPECT_TRUE (status().waiting); // exactly 20 s: still waiting
    step (1);
    EXPECT_FALSE (state.capturing);
    EXPECT_FALSE (status().capturing);
    EXPECT_TRUE (sent.empty());
    EXPECT_EQ (files(), 0);
    // Giving up leaves no trace: no stop command, no file, and the earlier choice stands.
    EXPECT_EQ (processor->refSnapshot, "Before");
}

TEST_F (Capture, SilenceSavesTheFloorAndTheMetersOwnFigures)
{
    request (json (R"({"seconds": 2, "name": "Quiet"})"));
    step (60, false, 0.0f);
    step (2000, false, 0.0f);
    const auto meters = readMeters (processor->engine);
    // The meters come as a raw buffer and are read in place. The reference points into it, so the
    // buffer needs a name and must outlive the reference.
    const auto& m = *reinterpret_cast<const MorvMeters*> (meters.data());
    const auto s = stored ("Quiet");
    for (const auto* spectrum : { &s.spectrum, &s.spaceL, &s.spaceR })
    {
        ASSERT_EQ (spectrum->size(), 4097u);
        for (const float v : *spectrum)
            ASSERT_NEAR (v, -137.0f, 0.05f);
    }
    // The short-term loudness is checked against a fixed floor, the other figures against the
    // meters. No audio has played since the last step, so this reading equals the one the capture
    // was given.
    EXPECT_NEAR (s.lufsS, -140.0f, 1e-3f);
    EXPECT_EQ (s.lufsI, m.lufsI);
    EXPECT_EQ (s.lra, m.lra);
    EXPECT_EQ (s.truePeak, m.maxTruePeak);
    // The louder of the two channels counts, not their mean.
    EXPECT_EQ (s.rms, std::max (m.rmsL, m.rmsR));
}

TEST_F (Capture, BothSpaceSpectraAreFilledWithTheSpaceViewOnOrOff)
{
    for (const bool spaceView : { true, false })
    {
        analyser.space = spaceView;
        const juce::String name = spaceView ? "On" : "Off";
        // The joined text is a temporary that lives until the end of this statement, which is long
        // enough for json() to parse it.
        request (json ((R"({"seconds": 2, "name": ")" + name + R"("})").toRawUTF8()));
        step (60, true);
        step (2000, true);
        const auto s = stored (name);
        // 220 * 8192 / 48000 = 37.55, so the tone is strongest near bin 38.
        const auto bin = (size_t) std::lround (220.0 * 8192 / 48000.0);
        // The sine plays on the left only: loud there, the floor on the right.
        EXPECT_GT (s.spaceL[bin], -40.0f) << name;
        EXPECT_LT (s.spaceR[bin], -130.0f) << name;
        EXPECT_GT (s.spectrum[bin], -40.0f) << name;
        EXPECT_GT (s.lufsS, -60.0f) << name;
    }
}

TEST_F (Capture, LoopRequestsAskLiveForItsLoop)
{
    struct Case
    {
        const char* what;
        bool ok;
        const char* result;
        const char* error;
        juce::var answer;
    };
    // The answer is a text when no capture can start and true when one does. In the last row the
    // loop is switched off in Live, but its range is still used.
    const Case cases[] = {
        { "Live unreachable: the bridge's text", false, "null", "Live is not connected.", "Live is not connected." },
        { "no loop", true, R"({"loop_start": 4, "loop_length": 0})", "", "Live has no loop set." },
        { "no loop members", true, "{}", "", "Live has no loop set." },
        { "a loop, switched off or not", true, R"({"loop_start": 16, "loop_length": 8, "loop": false})", "", true },
    };
    for (const auto& c : cases)
    {
        sent.clear();
        state.fromLive = false;
        std::vector<juce::var> answers;
        handleSnapshotCapture ({ json (R"({"loop": true, "name": "Loop"})") },
                               [&answers] (const juce::var& v) { answers.push_back (v); }, state, context);
        // Nothing is answered until Live replies, so the caller learns whether a loop was found
        // and not merely that the question was sent.
        EXPECT_TRUE (answers.empty()) << c.what;
        ASSERT_EQ (commands().joinIntoString (","), "get_session_info") << c.what;
        EXPECT_EQ (sent[0].timeoutMs, 6000);

        LiveBridge::Result result;
        result.ok = c.ok;
        result.error = c.error;
        result.value = juce::String (c.result) == "null" ? juce::var() : json (c.result);
        // Copied out before the call: the callback sends two more commands, and the vector may
        // move its elements as it grows, which would destroy the function while it runs.
        auto callback = sent[0].callback;
        callback (result);
        ASSERT_EQ (answers.size(), 1u) << c.what;
        EXPECT_EQ (answers[0], c.answer) << c.what;
        const bool armed = c.answer.isBool();
        EXPECT_EQ (state.fromLive, armed) << c.what;
        // Reads the start request and clears it in one go, so an armed row does not make the next
        // one look armed.
        EXPECT_EQ (state.startRequest.exchange (false), armed) << c.what;
        if (armed)
        {
            EXPECT_EQ (state.source, "Live loop");
            EXPECT_EQ (state.startBeat, 16.0);
            // The end is loop_start plus loop_length: 16 + 8 = 24.
            EXPECT_EQ (state.endBeat, 24.0);
            EXPECT_EQ (commands().joinIntoString (","), "get_session_info,set_song_time {\"beats\": 16.0},start_playback");
        }
    }
}

TEST_F (Capture, ALoopAnswerAfterTheEditorClosedDoesNothing)
{
    std::vector<juce::var> answers;
    handleSnapshotCapture ({ json (R"({"loop": true})") }, [&answers] (const juce::var& v) { answers.push_back (v); },
                           state, context);
    ASSERT_EQ (sent.size(), 1u);
    // Destroys the component the context refers to, so the late reply must notice that its owner
    // is gone before it touches anything else.
    owner.reset();
    LiveBridge::Result result;
    result.ok = true;
    result.value = json (R"({"loop_start": 0, "loop_length": 4})");
    sent[0].callback (result);
    EXPECT_TRUE (answers.empty());
    EXPECT_FALSE (state.startRequest.load());
    // Just the question about the loop was sent: Live is neither moved nor started for an editor
    // that no longer exists.
    EXPECT_EQ (sent.size(), 1u);
}

TEST_F (Capture, ANewRequestRestartsARunningCapture)
{
    request (json (R"({"seconds": 10, "name": "First"})"));
    step();
    step (5000);
    EXPECT_EQ (state.ticks, 2);
    request (json (R"({"seconds": 3, "name": "Second"})"));
    step (1000);
    // The count starts again at 1, so nothing gathered for First is mixed into Second.
    EXPECT_EQ (state.ticks, 1);
    EXPECT_EQ (status().name, "Second");
    // The 3 s run from the step of 1000 ms above, the first one after the new request. At 2999 ms
    // the capture goes on, and one more millisecond ends it.
    step (2999);
    EXPECT_TRUE (state.capturing); // the old capture's 10 s have passed; the new one's 3 s have not
    step (1);
    EXPECT_FALSE (state.capturing);
    // The interrupted capture was dropped, not saved, so Second is the one file.
    EXPECT_EQ (files(), 1);
    EXPECT_EQ (stored ("Second").source, "3 s of what was playing");
}
} // namespace
