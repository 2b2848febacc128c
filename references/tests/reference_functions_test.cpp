// The reference choice and the snapshot functions through the native-function
// table, on a real processor, engine and store in a temporary folder, with
// the spectrum event that loads and draws the chosen snapshot. The message
// loop is pumped wherever the processor posts to it.
#include "SimReferences.h"
#include "events_bench.h"
#include "message_pump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
// The JSON as the page would send it; a text that is no object or array stands for itself.
juce::var json (const char* text)
{
    // Arguments such as Mix are passed on as a plain string without parsing, which lets the tests
    // send something that is no object. An empty text takes this path too; a null pointer must not
    // get here, and call() checks for it first.
    if (text[0] != '{' && text[0] != '[')
        return juce::String (text);
    juce::var value;
    // A failed parse is reported with the text but does not stop the test; the function then
    // returns whatever value holds.
    EXPECT_TRUE (juce::JSON::parse (text, value).wasOk()) << text;
    return value;
}

// Joins the test base with the bench that supplies processor, events, host, context and function
// table. Because the bench is a base class it is complete before the members below are built, so
// the store can bind to the processor and the spectrum events. Tests change state through call(),
// then look at the status it returns, at the next spectrum event and at the folder.
struct SnapshotFunctions : ::testing::Test, EventsBench
{
    // Must stay above snapshots: members are initialised in the order they are declared, and the
    // store is given this folder. The name is a fresh one in the temporary directory, so tests do
    // not share files.
    juce::File folder = juce::File::createTempFile ("-snapshots");
    ReferenceSnapshots snapshots { *processor, events.spectrum, folder };

    SnapshotFunctions()
    {
        host.store = &snapshots;
        // Set before the table is made, so the functions find the store whether the table copies
        // the context or refers to it.
        context.snapshots = &snapshots;
        table = native::makeNativeFunctionTable (context);
        prepare (*processor, 48000.0);
    }

    // The body runs before the members are destroyed, so the store still exists while its folder
    // is removed.
    ~SnapshotFunctions() override { folder.deleteRecursively(); }

    // The one answer of a call, with the JSON as its first argument when given.
    juce::var call (const juce::String& name, const char* firstArgument = nullptr)
    {
        juce::Array<juce::var> args;
        if (firstArgument != nullptr)
            args.add (json (firstArgument));
        // One answer is required, neither none nor two. The check does not end the function, hence
        // the fallback to a void value when there is no answer to return.
        const auto answers = answersOf (name, args);
        EXPECT_EQ (answers.size(), 1u) << name;
        // Messages posted by the call are delivered here, so a test sees their effects as soon as
        // call() returns.
        dispatchPendingMessages();
        return answers.empty() ? juce::var() : answers.front();
    }

    juce::var spectrumEvent()
    {
        events.sendSpectrumEvent (false);
        return host.last ("tessivaSpectrum");
    }

    // The listed names, sorted: snapshots made in one millisecond have no order of their own.
    static juce::String listed (const juce::var& status)
    {
        juce::StringArray names;
        // The status must carry a real array under list: the pointer from getArray() is
        // dereferenced unchecked, and it is null for any other kind of value.
        for (const auto& entry : *status["list"].getArray())
            names.add (entry["name"].toString());
        names.sort (false);
        return names.joinIntoString (",");
    }

    // An unknown name gives an empty string. That sorts before any time, so a greater-than check
    // on the later time fails when the entry is gone.
    static juce::String createdOf (const juce::var& status, const juce::String& name)
    {
        for (const auto& entry : *status["list"].getArray())
            if (entry["name"].toString() == name)
                return entry["created"].toString();
        return {};
    }

    juce::String files() const
    {
        juce::StringArray names;
        // Directories are listed along with files, so a leftover subfolder or temporary file also
        // breaks the comparison with the expected names.
        for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (file.getFileName());
        names.sort (false);
        return names.joinIntoString (",");
    }

    // Sets the choice on the processor directly, which keeps the delete and rename tests
    // independent of the function that sets the reference.
    void choose (const juce::String& snapshot)
    {
        processor->setRefSnapshot (snapshot);
    }
};

TEST_F (SnapshotFunctions, SetReferenceChoosesASnapshotOrAPeer)
{
    struct Case
    {
        const char* what;
        const char* snapshotBefore;
        const char* peerBefore;
        const char* argument; // JSON, or none
        const char* snapshotAfter;
        const char* peerAfter;
    };
    // Both the stored choice and its counterpart are given for each row, since choosing one kind
    // has to clear the other. In the first row the peer Bass is set, the argument carries Mix v3
    // between blanks, and the result is snapshot Mix v3 with no peer. The last three rows must
    // change nothing.
    const Case cases[] = {
        { "a snapshot, trimmed; the peer choice goes", "", "Bass", R"({"snapshot": "  Mix v3 "})", "Mix v3", "" },
        { "a blank snapshot clears the choice", "Mix v3", "", R"({"snapshot": ""})", "", "" },
        { "a peer of blanks: no reference at all", "Mix v3", "", R"({"peer": "   "})", "", "" },
        { "a peer, trimmed; the snapshot choice goes", "Mix v3", "", R"({"peer": " Bass "})", "", "Bass" },
        { "both members: only the snapshot counts", "", "", R"({"snapshot": "Mix", "peer": "Bass"})", "Mix", "" },
        { "a null snapshot is present and empty", "Mix", "", R"({"snapshot": null})", "", "" },
        { "neither member", "Mix", "", R"({"other": 1})", "Mix", "" },
        { "no object", "", "Bass", "Mix", "", "Bass" },
        { "no argument", "Mix", "", nullptr, "Mix", "" },
    };
    for (const auto& c : cases)
    {
        // No row starts with both a peer and a snapshot. The row with peer Bass and a plain text
        // argument needs the empty snapshot set next to leave that peer standing.
        processor->setRefPeer (c.peerBefore);
        processor->setRefSnapshot (c.snapshotBefore);
        const auto answer = call ("tessivaSetReference", c.argument);
        EXPECT_EQ (processor->refSnapshot, c.snapshotAfter) << c.what;
        EXPECT_EQ (processor->refPeer, c.peerAfter) << c.what;
        // The answer describes peers and has no member for the snapshot, so the snapshot choice is
        // read from the processor instead.
        EXPECT_EQ (keysOf (answer).joinIntoString (","), "peers,refPeer,self") << c.what;
        EXPECT_EQ (answer["refPeer"].toString(), c.peerAfter) << c.what;
        // The parameter state has to hold the same choice as the processor's field, or the two
        // could drift apart unnoticed.
        EXPECT_EQ (processor->parameters.state.getProperty ("refSnapshot").toString(), c.snapshotAfter) << c.what;
    }
}

// Separates the two ways to the list: the spectrum event reports the cached one, while
// tessivaSnapshots reads the folder again and thereby refreshes what later events report.
TEST_F (SnapshotFunctions, AFileAddedByHandShowsInTheEventOnceTheListIsStale)
{
    auto status = spectrumEvent()["snapshot"];
    EXPECT_EQ (keysOf (status).joinIntoString (","), "list,active,wanted,capturing,name,progress,waiting,source");
    EXPECT_EQ (status["list"].size(), 0);
    EXPECT_FALSE ((bool) status["capturing"]);

    auto byHand = makeSimReference (SimReference::a, 48000.0, "2026-02-03T04:05:06.007Z");
    byHand.name = "By hand";
    // Writes straight into the folder without going through the store, which therefore has no
    // notice of the new file. Without the file the remaining checks mean nothing, so a failure
    // ends the test.
    ASSERT_TRUE (saveSnapshot (folder, byHand));
    EXPECT_EQ (spectrumEvent()["snapshot"]["list"].size(), 0) << "the cached list stands";

    status = call ("tessivaSnapshots");
    EXPECT_EQ (listed (status), "By hand");
    const auto entry = status["list"][0];
    EXPECT_EQ (keysOf (entry).joinIntoString (","), "name,created,lufsI,lufsS,lra,truePeak,corr,rms,peak,source");
    // The figure is stored as a float, and 0.6f widened to double is about 0.600000024, not 0.6.
    // The expected value is widened the same way so that an exact comparison holds.
    EXPECT_EQ ((double) entry["corr"], (double) 0.6f);
    EXPECT_EQ (entry["created"].toString(), "2026-02-03T04:05:06.007Z");
    EXPECT_EQ (listed (spectrumEvent()["snapshot"]), "By hand");
}

TEST_F (SnapshotFunctions, SimReferencesAreWrittenAgainOnEveryCallAndNeverChosen)
{
    spectrumEvent(); // the analysers run at the processor's rate
    const auto first = call ("tessivaSimSnapshots");
    EXPECT_EQ (keysOf (first).joinIntoString (","), "names,snapshots");
    EXPECT_EQ (juce::JSON::toString (first["names"], true), "[\"Sim reference A\", \"Sim reference B\"]");
    EXPECT_EQ (listed (first["snapshots"]), "Sim reference A,Sim reference B");
    EXPECT_EQ (first["snapshots"]["wanted"].toString(), "");

    // The next call comes at least a millisecond after B was made, so its times differ.
    const auto createdA = createdOf (first["snapshots"], "Sim reference A");
    const auto createdB = createdOf (first["snapshots"], "Sim reference B");
    // The times are compared as text. That gives time order because the ISO layout has a fixed
    // width with the largest unit first, as long as the zone offset stays the same.
    EXPECT_GE (createdB.compare (createdA), 0) << "B is made after A";
    while (juce::Time::getCurrentTime().toISO8601 (true) == createdB)
        juce::Thread::yield();
    const auto second = call ("tessivaSimSnapshots");
    EXPECT_EQ (listed (second["snapshots"]), "Sim reference A,Sim reference B");
    EXPECT_EQ (second["snapshots"]["list"].size(), 2);
    EXPECT_GT (createdOf (second["snapshots"], "Sim reference A").compare (createdA), 0);
    EXPECT_GT (createdOf (second["snapshots"], "Sim reference B").compare (createdB), 0);
    // Two files after two calls: the second call replaced the first pair and left nothing else
    // behind.
    EXPECT_EQ (files(), "Sim reference A.json,Sim reference B.json");
    EXPECT_EQ (processor->refSnapshot, "");

    Snapshot a, b;
    ASSERT_TRUE (loadSnapshot (folder, "Sim reference A", a));
    ASSERT_TRUE (loadSnapshot (folder, "Sim reference B", b));
    // A block of 8192 samples has 8192 / 2 + 1 = 4097 bins, from 0 Hz up to half the sample rate.
    // The size is asserted because the checks below index up to 4096.
    ASSERT_EQ (a.spectrum.size(), 4097u);
    // Bin 0 is raised to 20 Hz, which is log2(0.02) = -5.644 octaves from 1 kHz. That gives -62 +
    // 3 * 5.644 = -45.07 for A and -58 + 2.4 * 5.644 = -44.45 for B.
    EXPECT_NEAR (a.spectrum[0], -45.07, 0.005);
    EXPECT_NEAR (b.spectrum[0], -44.45, 0.005);
    EXPECT_EQ (a.spectrum[1], a.spectrum[0]) << "level below 20 Hz";
    // At 48 kHz bin 4 lies at 23.4 Hz, the first one above the 20 Hz limit (bin 3 is at 17.6 Hz),
    // and bin 4096 is the last, at 24 kHz.
    for (const size_t k : { (size_t) 4, (size_t) 171, (size_t) 1000, (size_t) 4096 })
    {
        const double g = std::log2 (std::max (k * 48000.0 / 8192.0, 20.0) / 1000.0);
        EXPECT_EQ (a.spectrum[k], (float) (-62.0 - 3.0 * g)) << k;
        // The slope stays split into -3 and +0.6 rather than joined to -2.4: the floats are
        // compared exactly, and another grouping of the sum may round differently.
        EXPECT_EQ (b.spectrum[k], (float) (-58.0 - 3.0 * g + 0.6 * g)) << k;
        EXPECT_EQ (a.spaceL[k], a.spectrum[k] - 3.0f) << k;
        EXPECT_EQ (b.spaceR[k], b.spectrum[k] - 3.0f) << k;
    }
    // Bin 171 is at 1001.95 Hz, not exactly 1 kHz, so A is about 0.008 dB below -62. The tolerance
    // of 0.01 covers that.
    EXPECT_NEAR (a.spectrum[171], -62.0, 0.01) << "1 kHz";
    EXPECT_NEAR (b.spectrum[171], -58.0, 0.01);
    EXPECT_EQ (a.block, 8192);
    EXPECT_EQ (a.sampleRate, 48000.0);
    EXPECT_EQ (b.lufsI, -12.0f);
    EXPECT_EQ (b.lufsS, -11.0f);
    EXPECT_EQ (b.truePeak, 0.79f);
    EXPECT_EQ (b.rms, 0.17f);
    EXPECT_EQ (a.rms, 0.11f);
    EXPECT_EQ (a.correlation, 0.6f);
    EXPECT_EQ (a.source, "built-in flat pink reference");
}

TEST_F (SnapshotFunctions, SimReferencesFollowTheAnalysersRate)
{
    prepare (*processor, 44100.0);
    // The event has to come between the new rate and the call, because the references take their
    // rate from the analysers.
    spectrumEvent();
    call ("tessivaSimSnapshots");
    Snapshot a;
    ASSERT_TRUE (loadSnapshot (folder, "Sim reference A", a));
    EXPECT_EQ (a.sampleRate, 44100.0);
    // At 44.1 kHz bin 100 lies at 538.3 Hz, which gives about -59.32 dB. Had the rate stayed at 48
    // kHz it would be 585.9 Hz and about -59.69 dB, so the exact comparison tells the two apart.
    const double g = std::log2 (100 * 44100.0 / 8192.0 / 1000.0);
    EXPECT_EQ (a.spectrum[100], (float) (-62.0 - 3.0 * g));
}

TEST_F (SnapshotFunctions, TheChosenAndOverlaidSnapshotsAreDrawnOnTheAnalysersBins)
{
    call ("tessivaSimSnapshots");
    analyser.slope = 3.0f;
    call ("tessivaSetReference", R"({"snapshot": "Sim reference B"})");
    // The overlay is requested by writing the list and its dirty flag together; the next spectrum
    // event is expected to carry the trace.
    requests.overlaySnapshots = { "Sim reference A" };
    requests.overlayDirty = true;
    const auto event = spectrumEvent();
    EXPECT_EQ (event["snapshot"]["active"].toString(), "Sim reference B");
    const auto ref = decodeFloats (event["ref"]);
    ASSERT_EQ (ref.size(), 4097u);
    ASSERT_EQ (event["snapshotTraces"].size(), 1);
    const auto overlay = decodeFloats (event["snapshotTraces"][0]["avg"]);
    ASSERT_EQ (overlay.size(), 4097u);
    for (const size_t k : { (size_t) 0, (size_t) 85, (size_t) 341, (size_t) 2000 })
    {
        const double f = k * 48000.0 / 8192.0;
        const double g = std::log2 (std::max (f, 20.0) / 1000.0);
        // The display tilt is 3 dB per octave around 1 kHz and, unlike g, is not held at 20 Hz.
        // Bin 0 gets none, as the logarithm of 0 is not finite. From 20 Hz up the tilt cancels the
        // slope of A, so the overlay is flat at -62, while B rises by 0.6 dB per octave.
        const double tilt = f > 1.0 ? std::log2 (f / 1000.0) * 3.0 : 0.0;
        EXPECT_NEAR (ref[k], -58.0 - 2.4 * g + tilt, 1e-3) << k;
        EXPECT_NEAR (overlay[k], -62.0 - 3.0 * g + tilt, 1e-3) << k;
    }

    // The meters event reports the snapshot's figures.
    events.sendMetersEvent (MeterValues {}, false);
    const auto meters = host.last ("tessivaMeters");
    // The meter values passed in are default ones, so 0.17 and 0.79 must come from the loaded
    // snapshot: its rms and its true peak.
    EXPECT_EQ (meters["refSource"].toString(), "snapshot");
    EXPECT_EQ (meters["refSnapshot"].toString(), "Sim reference B");
    EXPECT_EQ ((double) meters["refRms"], (double) 0.17f);
    EXPECT_EQ ((double) meters["refPeak"], (double) 0.79f);
}

TEST_F (SnapshotFunctions, DeletingTheChosenReferenceUnloadsItAtTheNextEvent)
{
    call ("tessivaSimSnapshots");
    choose ("Sim reference B");
    EXPECT_EQ (spectrumEvent()["snapshot"]["active"].toString(), "Sim reference B");

    const auto status = call ("tessivaSnapshotDelete", R"({"name": "Sim reference B"})");
    // Right after the delete the choice is empty but the snapshot is still loaded. The spectrum
    // event does the unloading, so wanted and active differ until it runs.
    EXPECT_EQ (status["wanted"].toString(), "");
    EXPECT_EQ (status["active"].toString(), "Sim reference B");
    EXPECT_EQ (listed (status), "Sim reference A");
    EXPECT_EQ (files(), "Sim reference A.json");

    const auto event = spectrumEvent();
    EXPECT_EQ (event["snapshot"]["active"].toString(), "");
    EXPECT_EQ (event["ref"].toString(), "");
    EXPECT_EQ (processor->parameters.state.getProperty ("refSnapshot").toString(), "");
}

TEST_F (SnapshotFunctions, RenamingTheChosenReferenceLoadsItUnderItsNewName)
{
    call ("tessivaSimSnapshots");
    choose ("Sim reference A");
    EXPECT_EQ (spectrumEvent()["snapshot"]["active"].toString(), "Sim reference A");

    const auto status = call ("tessivaSnapshotRename", R"({"name": "Sim reference A", "newName": "  Club  "})");
    // The new name is trimmed and the choice follows the file at once, while active keeps the old
    // name until the next event loads Club.
    EXPECT_EQ (status["wanted"].toString(), "Club");
    EXPECT_EQ (status["active"].toString(), "Sim reference A");
    EXPECT_EQ (listed (status), "Club,Sim reference B");
    EXPECT_EQ (files(), "Club.json,Sim reference B.json");

    const auto event = spectrumEvent();
    EXPECT_EQ (event["snapshot"]["active"].toString(), "Club");
    EXPECT_EQ (decodeFloats (event["ref"]).size(), 4097u);

    // Renamed onto the name it already has (blanks only): the file is loaded again.
    host.loads.clear();
    call ("tessivaSnapshotRename", R"({"name": "Club", "newName": "Club "})");
    spectrumEvent();
    // The list was cleared before the rename, so a single entry means one reload, even though the
    // name did not change.
    EXPECT_EQ (host.loads, juce::StringArray { "Club" });
}

TEST_F (SnapshotFunctions, NamesNoFileCarriesAnswerTheUnchangedStatus)
{
    call ("tessivaSimSnapshots");
    choose ("Sim reference A");
    spectrumEvent();
    const auto before = juce::JSON::toString (call ("tessivaSnapshots"), true);
    // The third row gives the name of an existing snapshot, but as plain text and not in an
    // object, so nothing may be deleted. Renaming A to B must be refused, because it would replace
    // the file of B.
    const char* calls[][2] = {
        { "tessivaSnapshotDelete", R"({"name": "Nope"})" },
        { "tessivaSnapshotDelete", R"({"name": ""})" },
        { "tessivaSnapshotDelete", "Sim reference A" },
        { "tessivaSnapshotDelete", nullptr },
        { "tessivaSnapshotRename", R"({"name": "Nope", "newName": "Other"})" },
        { "tessivaSnapshotRename", R"({"name": "Sim reference A", "newName": "   "})" },
        { "tessivaSnapshotRename", R"({"name": "Sim reference A", "newName": "Sim reference B"})" },
        { "tessivaSnapshotRename", R"({"name": "Sim reference A"})" },
    };
    for (const auto& [name, argument] : calls)
        EXPECT_EQ (juce::JSON::toString (call (name, argument), true), before) << name << " " << (argument ? argument : "");
    EXPECT_EQ (files(), "Sim reference A.json,Sim reference B.json");
    EXPECT_EQ (processor->refSnapshot, "Sim reference A");
}

TEST_F (SnapshotFunctions, TheChoiceComesBackWithTheSavedStateAndLoadsAgain)
{
    call ("tessivaSimSnapshots");
    call ("tessivaSetReference", R"({"snapshot": "Sim reference B"})");
    spectrumEvent();
    juce::MemoryBlock state;
    processor->getStateInformation (state);

    // The choice is cleared after the state was saved, so finding B again later can come only from
    // the restored state.
    call ("tessivaSetReference", R"({"snapshot": ""})");
    EXPECT_EQ (spectrumEvent()["snapshot"]["active"].toString(), "");

    // Restored on another thread, as a host may: the choice reaches the message thread by a posted call.
    std::thread restoring ([&] { processor->setStateInformation (state.getData(), (int) state.getSize()); });
    restoring.join();
    // The message loop has not run since the thread ended, so the posted call is still waiting and
    // the choice is still empty. Pumping before this check would hide that.
    EXPECT_EQ (processor->refSnapshot, "");
    ASSERT_TRUE (pumpMessagesUntil ([this] { return processor->refSnapshot == "Sim reference B"; }, 5000));
    const auto status = spectrumEvent()["snapshot"];
    EXPECT_EQ (status["wanted"].toString(), "Sim reference B");
    EXPECT_EQ (status["active"].toString(), "Sim reference B");
}

TEST (SnapshotFunctionsWithoutStore, AnswerEmptyListsAndSaveNothing)
{
    // Uses a bare bench because the fixture would supply a folder. An empty juce::File stands for
    // having no store.
    EventsBench bench;
    ReferenceSnapshots snapshots { *bench.processor, bench.events.spectrum, juce::File() };
    bench.context.snapshots = &snapshots;
    bench.table = native::makeNativeFunctionTable (bench.context);
    const auto answers = bench.answersOf ("tessivaSimSnapshots", {});
    ASSERT_EQ (answers.size(), 1u);
    EXPECT_EQ (answers[0]["names"].size(), 2) << "both names even when a save failed";
    EXPECT_EQ (answers[0]["snapshots"]["list"].size(), 0);
}
} // namespace
