// tessivaLive end to end: the page's call through the native-function table,
// the bridge, loopback TCP and the real Remote Script inside the fake Live,
// which runs as a child process on a port of its own, and back.
#include "fake_live_process.h"
#include "live_page.h"

#include <gtest/gtest.h>

namespace
{
using O = LivePage;

// With no params given, the params member is still there but holds void, so tests that name just a
// type also cover what the bridge makes of a value that is no object.
juce::var command (const juce::String& type, const juce::var& params = {})
{
    return O::options ({ { "action", "command" }, { "type", type }, { "params", params } });
}

juce::var action (const char* name)
{
    return O::options ({ { "action", name } });
}

// Gives an empty list when tracks is absent or no array, so a failed reply shows up as a mismatch
// with the expected names instead of a crash.
juce::StringArray trackNames (const juce::var& tracksResult)
{
    juce::StringArray names;
    if (auto* tracks = tracksResult["tracks"].getArray())
        for (const auto& track : *tracks)
            names.add (track["name"].toString());
    return names;
}

// Quotes the text as JSON, so that tabs, new lines and other control characters can be read in a
// failure message.
juce::String escaped (const juce::String& text)
{
    return juce::JSON::toString (text);
}

// Compared whole, so this must match the script's sentence to the letter. It tells a time-out in
// the script from the bridge's own errors, such as portText().
const char* const scriptTimedOut = "Live did not answer in time (a dialog open in Live blocks its scripts)";

// Each test starts its own host and page, so renames, undo steps and trace lines from one test
// cannot reach the next.
struct LiveEndToEnd : ::testing::Test
{
    FakeLiveProcess live;
    std::unique_ptr<LivePage> page;

    void SetUp() override
    {
        // The skip returns from SetUp before the host starts. TearDown still runs after it, with
        // page null and no process, which is why it asks isRunning() before quitting.
        if (FakeLiveProcess::findPython() == juce::File())
        {
            GTEST_SKIP() << "python3 is not installed, so the fake Live cannot run.";
        }
        juce::String error;
        // The empty file picks the host's default set. The expected names, tempo, clip and devices
        // in the tests below come from that set, so a change to it has to be followed here.
        ASSERT_TRUE (live.start ({}, error)) << error;
        page = std::make_unique<LivePage> (live.scriptPort());
    }

    void TearDown() override
    {
        // The page goes first, so nothing on its side is left waiting for an answer when the host
        // is told to quit.
        page.reset();
        if (live.isRunning())
        {
            // Exit code 3 is the case the message describes. A host that had to be killed gives -1
            // and fails here under the same message, so look at the error output to tell them
            // apart.
            EXPECT_EQ (live.quit(), 0) << "the fake Live saw its objects used off Live's main thread:\n"
                                       << live.errorOutput();
        }
    }

    // Expects exactly one answer: 0 means the 20 s ran out and the result is void, 2 means the
    // completion ran twice. The wait has to stay above the time the script takes to give up on a
    // blocked main thread, which is 8 s or more.
    juce::var call (const juce::var& options)
    {
        size_t answers = 0;
        const auto answer = page->call (options, 20000, &answers);
        EXPECT_EQ (answers, 1u) << juce::JSON::toString (options, true);
        return answer;
    }

    // Goes to the host's control port, past the page and the bridge, so it adds no trace line and
    // also works while Live's main thread is blocked. No reply gives a void answer, whose ok reads
    // as false and fails too.
    juce::var control (const juce::var& message)
    {
        const auto answer = live.control (message);
        EXPECT_TRUE ((bool) answer["ok"]) << juce::JSON::toString (message, true) << " -> " << juce::JSON::toString (answer, true);
        return answer;
    }
    juce::var control (const char* op) { return control (FakeLiveProcess::opMessage (op)); }

    // The host's running total; tests compare it before and after a write instead of expecting a
    // fixed number.
    int undoSteps() { return (int) control ("journal")["undo_steps"]; }

    // Searches the whole trace as one text. Callers that look for a name followed by " ok in "
    // match a request that has finished well, not one still waiting.
    bool traceHas (const juce::String& text) { return page->bridge().getTrace().joinIntoString ("\n").contains (text); }

    juce::String portText() const
    {
        return "Live is not answering on port " + juce::String (live.scriptPort())
             + ". Is Live open with TessivaLive selected as a Control Surface?";
    }
};
} // namespace

TEST_F (LiveEndToEnd, StatusBeforeAndAfterConnecting)
{
    // Asked before any exchange: building the page has not opened a connection, so both versions
    // are still empty.
    const auto before = call (action ("status"));
    EXPECT_FALSE ((bool) before["connected"]);
    EXPECT_EQ (before["status"].toString(), "disconnected");
    EXPECT_EQ ((int) before["port"], live.scriptPort());
    EXPECT_EQ (before["liveVersion"].toString(), "");
    EXPECT_EQ (before["remoteVersion"].toString(), "");

    const auto pinged = call (action ("ping"));
    // ping answers with the same members in the same order as status, so the page can read both
    // alike.
    EXPECT_EQ (keysOf (pinged), keysOf (before));
    EXPECT_TRUE ((bool) pinged["connected"]);
    EXPECT_EQ (pinged["status"].toString(), "connected");
    EXPECT_EQ (pinged["liveVersion"].toString(), "12.1.10");
    EXPECT_EQ (pinged["remoteVersion"].toString(), pinged["bundledVersion"].toString());
    // Without this, two empty versions would satisfy the comparison above.
    EXPECT_NE (pinged["remoteVersion"].toString(), "");
    EXPECT_EQ (pinged["lastError"].toString(), "");

    const auto after = call (action ("status"));
    EXPECT_TRUE ((bool) after["connected"]);
    EXPECT_EQ (after["liveVersion"].toString(), "12.1.10");
}

TEST_F (LiveEndToEnd, TestAnswersHelloSessionAndTracks)
{
    const auto answer = call (action ("test"));
    EXPECT_EQ (keysOf (answer), "ok,rttMs,error,hello,session,tracks");
    EXPECT_TRUE ((bool) answer["ok"]) << juce::JSON::toString (answer, true);
    EXPECT_TRUE (answer["rttMs"].isInt());
    EXPECT_GE ((int) answer["rttMs"], 0);
    EXPECT_EQ (answer["error"].toString(), "");

    EXPECT_EQ (answer["hello"]["bridge"].toString(), "TessivaLive");
    EXPECT_EQ (answer["hello"]["live_version"].toString(), "12.1.10");
    EXPECT_EQ ((int) answer["hello"]["port"], live.scriptPort());
    EXPECT_EQ ((double) answer["session"]["tempo"], 120.0);
    EXPECT_EQ ((int) answer["session"]["track_count"], 4);
    // Checked for presence, not value, since nothing here fixes the number.
    EXPECT_TRUE (answer["session"].hasProperty ("track_epoch"));
    EXPECT_EQ (trackNames (answer["tracks"]).joinIntoString ("|"), "Drums|Kick|Bass|Keys");
    EXPECT_EQ (answer["tracks"]["master"]["name"].toString(), "Main");

    const auto trace = page->bridge().getTrace();
    // Three lines for three requests: a repeated request or an extra one would show here. The
    // lines below then fix their order.
    ASSERT_EQ (trace.size(), 3) << trace.joinIntoString ("\n");
    EXPECT_TRUE (trace[0].contains (" hello ok in "));
    EXPECT_TRUE (trace[1].contains (" get_session_info ok in "));
    EXPECT_TRUE (trace[2].contains (" get_tracks ok in "));
}

TEST_F (LiveEndToEnd, AWriteIsSeenByTheNextReadAsOneUndoStep)
{
    // Each case names a write, the read that should show it, and how to pick the value out of that
    // read's result. Track indices count from 0 in Drums, Kick, Bass, Keys, so index 3 renames
    // Keys.
    const struct
    {
        const char* write;
        juce::var params;
        const char* read;
        std::function<juce::var (const juce::var&)> seen;
        juce::var expected;
    } cases[] = {
        { "set_track_name", O::options ({ { "track_index", 3 }, { "name", "Pads" } }), "get_tracks",
          [] (const juce::var& r) { return r["tracks"][3]["name"]; }, "Pads" },
        { "set_track_mute", O::options ({ { "track_index", 1 }, { "mute", true } }), "get_tracks",
          [] (const juce::var& r) { return r["tracks"][1]["muted"]; }, true },
        { "set_tempo", O::options ({ { "tempo", 128.5 } }), "get_session_info",
          [] (const juce::var& r) { return r["tempo"]; }, 128.5 },
    };

    for (const auto& c : cases)
    {
        // Taken before the first read, so the +1 at the end spans two reads and one write. A read
        // that added an undo step would make it +2 or more.
        const int stepsBefore = undoSteps();
        const auto before = call (command (c.read));
        ASSERT_TRUE ((bool) before["ok"]) << c.read;
        // The value must differ beforehand, such as a tempo of 120 before 128.5 is written;
        // otherwise a write that did nothing would pass.
        EXPECT_NE (c.seen (before["result"]), c.expected) << c.write << " would prove nothing";

        const auto written = call (command (c.write, c.params));
        EXPECT_EQ (keysOf (written), "ok,rttMs,error,result");
        EXPECT_TRUE ((bool) written["ok"]) << c.write << ": " << written["error"].toString();
        EXPECT_EQ (written["error"].toString(), "");

        const auto after = call (command (c.read));
        ASSERT_TRUE ((bool) after["ok"]) << c.read;
        EXPECT_EQ (c.seen (after["result"]), c.expected) << c.write;
        EXPECT_EQ (undoSteps(), stepsBefore + 1) << c.write << ": one undo step, and none for the reads";
    }
    // Asks the host directly, so a name merely remembered on the bridge's side would not pass.
    EXPECT_EQ (control ("tracks")["tracks"][3].toString(), "Pads") << "Live itself holds the new name";
}

TEST_F (LiveEndToEnd, RefusalsAndUnknownCommandsKeepTheConnection)
{
    // The second case has no type at all, so the error ends after the colon and space. The last
    // two are known commands refused for their values: a tempo above 999 and a track index past
    // the end.
    const struct { juce::var options; const char* error; } cases[] = {
        { command ("no_such_command"), "Unknown command: no_such_command" },
        { O::options ({ { "action", "command" } }), "Unknown command: " },
        { command ("set_tempo", O::options ({ { "tempo", 5000 } })), "Tempo 5000 is outside Live's 20 to 999 BPM" },
        { command ("set_track_name", O::options ({ { "track_index", 99 }, { "name", "x" } })), "Track 99 does not exist" },
    };
    // Connects first, so that the status check after each refusal tests a connection that was
    // kept, not one that was never made.
    ASSERT_TRUE ((bool) call (action ("ping"))["connected"]);
    for (const auto& c : cases)
    {
        const auto answer = call (c.options);
        EXPECT_EQ (keysOf (answer), "ok,rttMs,error,result");
        EXPECT_FALSE ((bool) answer["ok"]);
        EXPECT_EQ (answer["error"].toString(), c.error);
        // The result member is still listed among the keys above; it is its value that is void.
        EXPECT_TRUE (answer["result"].isVoid());
        EXPECT_TRUE ((bool) call (action ("status"))["connected"]) << c.error;
    }

    // Parameters that are not an object go out as {}: the read works.
    const auto read = call (O::options ({ { "action", "command" }, { "type", "get_tracks" }, { "params", juce::Array<juce::var> { 1 } } }));
    EXPECT_TRUE ((bool) read["ok"]) << read["error"].toString();
}

TEST_F (LiveEndToEnd, ABlockedMainThreadIsAnsweredByTheScriptAndTheNextRequestRecovers)
{
    // Opens the connection and shows that get_tracks works before the block, so the later failure
    // can be put down to the block.
    ASSERT_TRUE ((bool) call (command ("get_tracks"))["ok"]);
    control ("block");

    // hello is served beside Live's main thread, so the link still looks alive.
    const auto pinged = call (action ("ping"));
    EXPECT_TRUE ((bool) pinged["connected"]);
    EXPECT_EQ (pinged["lastError"].toString(), "");

    // The command action waits longer than the script does, so the script's
    // own time-out answers it and the connection stays.
    const auto blocked = call (command ("get_tracks"));
    EXPECT_FALSE ((bool) blocked["ok"]);
    EXPECT_EQ (blocked["error"].toString(), scriptTimedOut);
    // The time must lie from 8000 to 9999 ms. An earlier answer would not have waited out the
    // script's limit, and a later one would no longer fit the script answering first.
    EXPECT_GE ((int) blocked["rttMs"], 8000);
    EXPECT_LT ((int) blocked["rttMs"], 10000);
    EXPECT_EQ (call (action ("status"))["status"].toString(), "connected");

    control ("unblock");
    // A different command from the one that timed out: its result has tempo and no tracks, so a
    // late get_tracks reply taken for this answer would be noticed.
    const auto recovered = call (command ("get_session_info"));
    EXPECT_TRUE ((bool) recovered["ok"]) << recovered["error"].toString();
    EXPECT_TRUE (recovered["result"].hasProperty ("tempo")) << "the answer to this request, not the late get_tracks";
    EXPECT_FALSE (recovered["result"].hasProperty ("tracks"));
    EXPECT_EQ (call (action ("status"))["lastError"].toString(), "");
}

TEST_F (LiveEndToEnd, TheScriptUnloadedAndReloadedIsFoundAgain)
{
    // Leaves an open connection behind, which the unload then closes from Live's side.
    ASSERT_TRUE ((bool) call (command ("get_tracks"))["ok"]);
    control ("unload");

    // The kept connection is found closed by the next exchange, which fails once.
    const auto lost = call (command ("get_tracks"));
    EXPECT_FALSE ((bool) lost["ok"]);
    // Which sentence comes depends on where the exchange meets the closed connection, in sending
    // or in receiving, so any of the three is accepted.
    EXPECT_TRUE (juce::StringArray ({ "Live closed the connection.", "The connection to Live was lost.",
                                      "Could not send to Live; the connection was lost." })
                     .contains (lost["error"].toString()))
        << lost["error"].toString();
    EXPECT_EQ (call (action ("status"))["status"].toString(), "disconnected");

    // The failure before this dropped the old connection, so this call has to make a new one and
    // gets the port message instead of a lost-connection one.
    const auto away = call (command ("get_tracks"));
    EXPECT_EQ (away["error"].toString(), portText()) << "nothing listens while the script is unloaded";

    control ("reload");
    // Nothing resets the page in between: the command itself connects again, on the same port as
    // before.
    const auto back = call (command ("get_tracks"));
    EXPECT_TRUE ((bool) back["ok"]) << back["error"].toString();
    EXPECT_EQ (trackNames (back["result"]).joinIntoString ("|"), "Drums|Kick|Bass|Keys");
    const auto status = call (action ("ping"));
    EXPECT_TRUE ((bool) status["connected"]);
    EXPECT_EQ (status["lastError"].toString(), "");
}

TEST_F (LiveEndToEnd, NamesWithQuotesEmojiAndControlCharactersSurviveBothWays)
{
    // The literals are split after the bytes af and b6 because a hex escape takes in all hex
    // digits that follow, and the letters c and d would count as such. The last name is made of
    // JSON's own punctuation, and the new line would cut a one-line message short if it went out
    // unescaped.
    const juce::String names[] = {
        "He said \"hi\"",
        "back\\slash / slash",
        juce::String::fromUTF8 ("\xf0\x9f\x8e\xb9 Keys \xf0\x9f\xa5\x81"),
        juce::String::fromUTF8 ("\xc3\xbcn\xc3\xaf" "c\xc3\xb6" "d\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac"),
        "tab\tnew line\ncarriage\r",
        "bell \x07" " escape \x1b" " unit \x1f" " del \x7f",
        "} { ] [ \" , :",
    };

    for (const auto& name : names)
    {
        // The page renames a track in Live...
        const auto written = call (command ("set_track_name", O::options ({ { "track_index", 2 }, { "name", name } })));
        ASSERT_TRUE ((bool) written["ok"]) << escaped (name) << ": " << written["error"].toString();
        // The name is checked in the write's reply, in Live itself and in a fresh read, so a
        // failure shows which leg changed it. The names all differ, so one left over from the
        // round before cannot pass.
        EXPECT_EQ (written["result"]["name"].toString(), name) << escaped (name);
        EXPECT_EQ (control ("tracks")["tracks"][2].toString(), name) << escaped (name) << " as Live holds it";
        const auto read = call (command ("get_tracks"));
        EXPECT_EQ (read["result"]["tracks"][2]["name"].toString(), name) << escaped (name);

        // ...and the user renames one in Live.
        control (O::options ({ { "op", "rename_track" }, { "index", 0 }, { "name", name } }));
        const auto seen = call (action ("test"));
        // The first tracks is the test action's member holding the whole get_tracks result; the
        // second is the list inside it.
        EXPECT_EQ (seen["tracks"]["tracks"][0]["name"].toString(), name) << escaped (name);
    }
}

TEST_F (LiveEndToEnd, ACallWhoseEditorClosedIsNeverAnswered)
{
    ASSERT_TRUE ((bool) call (action ("ping"))["connected"]);
    control ("block");
    // begin() returns at once, and the block keeps the reply back until the owner is gone. The
    // list of answers is shared with the completion, so it can still be counted afterwards.
    const auto waiting = page->begin (command ("get_tracks"));
    page->closeOwner();
    control ("unblock");

    // The trace line proves that the reply did come back, so a count of 0 means it was dropped and
    // not merely late. Pending messages are then run to give a stray callback its chance.
    EXPECT_TRUE (LivePage::pumpUntil ([&] { return traceHas (" get_tracks ok in "); }, 15000));
    LivePage::dispatchPending();
    EXPECT_EQ (waiting.count(), 0u);
}

TEST_F (LiveEndToEnd, ATestWhoseEditorClosedSendsNoMore)
{
    control ("block");
    const auto waiting = page->begin (action ("test"));

    // hello is answered beside the blocked main thread; get_session_info then waits for it.
    // The callback follows its trace line at once; the margin is for a loaded machine.
    ASSERT_TRUE (LivePage::pumpUntil ([&] { return traceHas (" hello ok in "); }, 15000));
    // The done function never holds, so this runs the loop for the full 500 ms. Closing before the
    // hello callback has sent get_session_info would end the chain early, and the wait for that
    // trace line below would time out.
    LivePage::pumpUntil ([] { return false; }, 500);
    page->closeOwner();
    control ("unblock");

    EXPECT_TRUE (LivePage::pumpUntil ([&] { return traceHas (" get_session_info ok in "); }, 15000));
    LivePage::pumpUntil ([] { return false; }, 300);
    // Searched without " ok in ", so a get_tracks that failed would be caught as well. The 300 ms
    // before it give a wrongly sent one time to reach the trace.
    EXPECT_FALSE (traceHas ("get_tracks"));
    EXPECT_EQ (waiting.count(), 0u);
}

TEST_F (LiveEndToEnd, AnEffectLoadedFromTheBrowserIsSetByWhatItsDisplayReads)
{
    const auto loaded = call (command ("load_device", O::options ({ { "track_index", 3 }, { "name", "EQ Eight" } })));
    ASSERT_TRUE ((bool) loaded["ok"]) << loaded["error"].toString();
    // Where the device landed is taken from the reply, so the test does not depend on how many
    // devices the track had.
    const int index = loaded["result"]["device_index"];
    EXPECT_EQ (loaded["result"]["devices"][index]["name"].toString(), "EQ Eight");

    // Makes a fresh object for the loaded device on each call and adds the given members to it, so
    // one request's parameters do not leak into the next.
    const auto device = [index] (std::initializer_list<std::pair<const char*, juce::var>> more)
    {
        auto params = O::options ({ { "track_index", 3 }, { "device_index", index } });
        for (const auto& [key, value] : more)
            params.getDynamicObject()->setProperty (key, value);
        return params;
    };
    const auto set = call (command ("set_device_parameter", device ({ { "parameter", "1 Frequency A" },
                                                                      { "target_display", "1.2 kHz" } })));
    ASSERT_TRUE ((bool) set["ok"]) << set["error"].toString();
    // Asked for as 1.2 kHz and reported as 1.20 kHz: the request need not be spelled the way
    // Live's display writes it.
    EXPECT_EQ (set["result"]["display"].toString(), "1.20 kHz");

    const auto read = call (command ("get_device_parameters", device ({})));
    ASSERT_TRUE ((bool) read["ok"]) << read["error"].toString();
    // Position 3 is this device's order of parameters; the name check below fails first if that
    // order shifts.
    const auto& frequency = read["result"]["parameters"][3];
    EXPECT_EQ (frequency["name"].toString(), "1 Frequency A");
    EXPECT_EQ (frequency["display"].toString(), "1.20 kHz");
    EXPECT_EQ ((double) frequency["value"], (double) set["result"]["value"]);
}

TEST_F (LiveEndToEnd, AClipOfFiveHundredNotesIsReadBackAsWritten)
{
    juce::Array<juce::var> notes;
    // Starts and durations are multiples of 1/16, which a double holds exactly, so they can be
    // compared with ==. The last note starts at 62.375 and lasts 1.0625, ending at 63.4375, inside
    // the length of 64. A pitch returns after 60 notes, or 7.5 beats, so no two notes of one pitch
    // overlap. Starts rise with i, which keeps the order read back comparable by index.
    for (int i = 0; i < 500; ++i)
    {
        notes.add (O::options ({ { "pitch", 36 + (i * 7) % 60 },
                                 { "start", i * 0.125 },
                                 { "duration", 0.0625 + (i % 5) * 0.25 },
                                 { "velocity", 20 + i % 100 },
                                 { "mute", i % 11 == 0 } }));
    }
    const int stepsBefore = undoSteps();
    const auto written = call (command ("create_midi_clip", O::options ({ { "track_index", 3 }, { "length", 64.0 }, { "name", "Five hundred" }, { "notes", notes } })));
    ASSERT_TRUE ((bool) written["ok"]) << written["error"].toString();
    EXPECT_EQ (keysOf (written["result"]), "track,clip_index,clip,length,track_epoch");
    // The clip, its name and its 500 notes together make a single undo step.
    EXPECT_EQ (undoSteps(), stepsBefore + 1);

    const auto read = call (command ("get_clip_notes", O::options ({ { "track_index", 3 } })));
    ASSERT_TRUE ((bool) read["ok"]) << read["error"].toString();
    // The read names no clip, so this confirms that it found the one just written.
    EXPECT_EQ (read["result"]["clip"].toString(), "Five hundred");
    const auto* back = read["result"]["notes"].getArray();
    ASSERT_NE (back, nullptr);
    // Both checks stop the test, since the loop below indexes 500 entries without looking again.
    ASSERT_EQ (back->size(), 500);
    for (int i = 0; i < 500; ++i)
    {
        const auto& sent = notes.getReference (i);
        const auto& got = back->getReference (i);
        EXPECT_EQ ((int) got["pitch"], (int) sent["pitch"]) << i;
        EXPECT_EQ ((double) got["start"], (double) sent["start"]) << i;
        EXPECT_EQ ((double) got["duration"], (double) sent["duration"]) << i;
        EXPECT_EQ ((int) got["velocity"], (int) sent["velocity"]) << i;
        EXPECT_EQ ((bool) got["mute"], (bool) sent["mute"]) << i;
    }
}

TEST_F (LiveEndToEnd, AnEnvelopeWrittenShowsInTheClipInfo)
{
    const auto clip = O::options ({ { "track_index", 2 }, { "clip_index", 0 } });
    const auto before = call (command ("get_clip_info", clip));
    ASSERT_TRUE ((bool) before["ok"]) << before["error"].toString();
    // The baseline: with an envelope already there, the check after the write would prove nothing.
    EXPECT_FALSE ((bool) before["result"]["has_envelopes"]);

    juce::Array<juce::var> points { O::options ({ { "time", 0.0 }, { "value", 200.0 } }),
                                    O::options ({ { "time", 2.0 }, { "value", 8000.0 } }) };
    const auto written = call (command ("set_clip_envelope", O::options ({ { "track_index", 2 }, { "clip_index", 0 }, { "device_index", 1 }, { "parameter", "1 Frequency A" }, { "display", true }, { "points", points } })));
    ASSERT_TRUE ((bool) written["ok"]) << written["error"].toString();
    EXPECT_EQ (written["result"]["via"].toString(), "clip");
    // Confirms that device index 1 on this track is the EQ whose parameter was meant.
    EXPECT_EQ (written["result"]["device"].toString(), "EQ Eight");
    EXPECT_EQ ((int) written["result"]["points"], 2);

    const auto after = call (command ("get_clip_info", clip));
    ASSERT_TRUE ((bool) after["ok"]) << after["error"].toString();
    EXPECT_TRUE ((bool) after["result"]["has_envelopes"]);
    // The clip is still the one from the set, with its name untouched by the envelope.
    EXPECT_EQ (after["result"]["name"].toString(), "Riff");

    // Sends just the track and clip and names no parameter, which clears all of the clip's
    // envelopes; the read after it shows the flag back at its first value.
    const auto cleared = call (command ("clear_envelopes", clip));
    EXPECT_EQ (cleared["result"]["cleared"].toString(), "all");
    EXPECT_FALSE ((bool) call (command ("get_clip_info", clip))["result"]["has_envelopes"]);
}
