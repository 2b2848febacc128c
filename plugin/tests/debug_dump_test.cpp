// Debug dumps as the editor writes them, in a temporary HOME with the message
// loop pumped: the trace, the dump folder's name, the three files and their
// replacement, the state object, the failures and opening a dump's folder.
#include "LiveBridge.h"
#include "Parameters.h"
#include "TessivaAudioProcessor.h"
#include "closed_port.h"
#include "debug/DebugDump.h"
#include "debug/DebugHandler.h"
#include "fake_play_head.h"
#include "message_pump.h"
#include "temporary_home.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// A text that does not parse fails the expectation but does not stop the test; the message carries
// the text itself, so a broken dump shows its content.
juce::var json (const juce::String& text)
{
    juce::var value;
    EXPECT_TRUE (juce::JSON::parse (text, value).wasOk()) << text;
    return value;
}

// Names come in the order they were inserted, which a JUCE object and its JSON parser keep, so
// comparing two lists checks order as well as presence. Anything that is not an object gives an
// empty list.
juce::StringArray keysOf (const juce::var& object)
{
    juce::StringArray keys;
    if (auto* o = object.getDynamicObject())
        for (const auto& property : o->getProperties())
            keys.add (property.name.toString());
    return keys;
}

juce::var options (const char* text)
{
    return json (text);
}

// JUCE counts months from 0, so this is 3 January 2027 in local time, which folder names show as
// 20270103. The 250 milliseconds must not appear in any stamp.
juce::Time at (int hours, int minutes, int seconds)
{
    return juce::Time (2027, 0, 3, hours, minutes, seconds, 250, true);
}

juce::Image filledPicture (int width, int height, juce::Colour colour)
{
    // The Graphics is a temporary that ends with this statement, so the drawing is finished before
    // the picture is handed out.
    juce::Image picture (juce::Image::ARGB, width, height, true);
    juce::Graphics (picture).fillAll (colour);
    return picture;
}

// Members are built top to bottom and destroyed in reverse: JUCE's message system and the
// temporary home exist before the processor and outlive it. The tests change the other members
// between dumps, and the next dump sees the new values because the sources refer to them.
struct DebugDumpTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    TemporaryHome home;
    std::unique_ptr<TessivaAudioProcessor> processor = std::make_unique<TessivaAudioProcessor>();
    ScopeSettings scope;
    AnalyserSettings analyser;
    PeerCache peers;
    TimingAverages timings;
    TraceLines trace;
    juce::Image picture;
    juce::var snapshots = json (R"({"list": [], "active": "Mix A"})");
    juce::var experiment = json (R"({"phase": "idle"})");

    juce::File root() const { return debugDump::debugFolder(); }

    // The given time sets only the folder's stamp, so two calls with the same time and instance
    // name meet in one folder. The line logged about the dump is stamped with the real clock
    // instead. Snapshots, experiment and picture go through callbacks that read the members when
    // they are called.
    juce::var dump (const juce::var& page, const juce::Time& when)
    {
        const DebugDumpSources sources { { *processor, peers, scope, analyser, timings, processor->liveBridge.get(),
                                           [this] { return snapshots; }, [this] { return experiment; } },
                                         trace,
                                         [this] { return picture; } };
        return debugDump::write (sources, page, root(), when,
                                 [this] (const juce::String& line) { appendTraceLine (trace, line, juce::Time::getCurrentTime()); });
    }

    // One answer of tessivaDebug with the given options, answered at once.
    juce::var call (const juce::var& first)
    {
        // The completion captures this local by reference, so it has to run before call returns.
        // Collecting the answers in a list shows a missing answer and a doubled one alike.
        std::vector<juce::var> answers;
        const DebugActions actions { [this] (const juce::String& line) { appendTraceLine (trace, line, juce::Time::getCurrentTime()); },
                                     [this] (const juce::var& page) { return dump (page, juce::Time::getCurrentTime()); },
                                     root() };
        native::handleDebug ({ first }, [&answers] (const juce::var& v) { answers.push_back (v); }, actions);
        EXPECT_EQ (answers.size(), 1u);
        return answers.empty() ? juce::var() : answers.front();
    }

    // A failed request leaves lines in the bridge's own trace.
    void traceSomethingInTheBridge()
    {
        // Held until the function ends, so that no other program can listen on the port while the
        // request is under way and the connection is refused.
        ClosedPort closed;
        processor->liveBridge->setPort (closed.port());
        bool answered = false;
        processor->liveBridge->send ("ping", {}, [&answered] (const LiveBridge::Result&) { answered = true; }, 1000);
        // The answer arrives through the message loop, which nothing else runs in a test, so it is
        // pumped here until the callback has set the flag or the time is up.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return answered; }, 10000));
    }
};
} // namespace

TEST_F (DebugDumpTest, TheTraceKeepsTheNewest600StampedLines)
{
    for (int i = 0; i < 601; ++i)
        appendTraceLine (trace, "line " + juce::String (i), at (12, 0, 0));
    ASSERT_EQ (trace.size(), 600u);
    EXPECT_EQ (trace.front(), "12:00:00 line 1");
    EXPECT_EQ (trace.back(), "12:00:00 line 600");

    trace.clear();
    EXPECT_EQ (call (options (R"({"action": "trace", "line": "hello"})")), juce::var (true));
    ASSERT_EQ (trace.size(), 1u);
    // The handler's path stamps with the real clock, so only the shape can be compared. A question
    // mark matches any character, hence the separate check that the first eight are digits and
    // colons.
    EXPECT_TRUE (juce::String (trace.front()).matchesWildcard ("??:??:?? page    hello", false)) << trace.front();
    EXPECT_TRUE (juce::String (trace.front()).substring (0, 8).containsOnly ("0123456789:"));

    // A page line stays one line of the trace.
    call (options (R"({"action": "trace", "line": "two\nlines"})"));
    // The JSON escape has become a real line break by the time the handler gets the text; the
    // trace shows a space in its place.
    EXPECT_TRUE (trace.back().endsWith ("page    two lines"));
}

TEST_F (DebugDumpTest, UnknownActionsAreAnsweredWithTheirName)
{
    EXPECT_EQ (call (options (R"({"action": "erase"})")), juce::var ("Unknown action: erase"));
    // A request that is no object has no action, so the name after the colon is empty.
    EXPECT_EQ (call (juce::var ("not an object")), juce::var ("Unknown action: "));
    EXPECT_TRUE (trace.empty());
    EXPECT_FALSE (root().exists());
}

TEST_F (DebugDumpTest, FolderNamesAreTheStampAndTheLegalInstanceName)
{
    // Colons and slashes are dropped, not replaced, and outer spaces trimmed: "  Lead: take/2  "
    // becomes "Lead take2". An empty name keeps the dash after the stamp. The long name is cut to
    // its first 64 characters, which end at the lone "a".
    const struct { const char* name; juce::String folder; } cases[] = {
        { "Bass", "20270103-235959-Bass" },
        { "  Lead: take/2  ", "20270103-235959-Lead take2" },
        { "", "20270103-235959-" },
        { "   ", "20270103-235959-" },
        { "A name that goes on and on well past the sixty-four characters a folder gets",
          "20270103-235959-A name that goes on and on well past the sixty-four characters a" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (debugDump::folderName (at (23, 59, 59), c.name), c.folder) << c.name;

    // The same rule through a whole dump. A slash left in the name would split it into two nested
    // folders.
    processor->setInstanceName ("Kick: Sub/Top");
    const auto answer = dump ({}, at (23, 59, 59));
    ASSERT_TRUE ((bool) answer["ok"]);
    EXPECT_EQ (answer["dir"].toString(), root().getChildFile ("20270103-235959-Kick SubTop").getFullPathName());
}

TEST_F (DebugDumpTest, WritesTheThreeFilesAndTracesTheDumpAfterwards)
{
    // Puts a failed ping in the bridge's own trace first, so the dump has lines of both origins to
    // merge.
    traceSomethingInTheBridge();
    appendTraceLine (trace, "before midnight", at (23, 59, 58));
    appendTraceLine (trace, "after midnight", at (0, 0, 1));
    picture = filledPicture (40, 30, juce::Colour (0xff0b1033));

    const auto answer = dump (json (R"({"theme": "navy", "tracks": 5})"), at (0, 0, 2));
    ASSERT_TRUE ((bool) answer["ok"]) << juce::JSON::toString (answer);
    EXPECT_EQ (juce::JSON::toString (answer["files"], true), R"(["screenshot.png", "state.json", "trace.txt"])");
    EXPECT_TRUE ((bool) answer["screenshot"]);
    const juce::File folder (answer["dir"].toString());

    const auto shot = juce::ImageFileFormat::loadFrom (folder.getChildFile ("screenshot.png"));
    EXPECT_EQ (shot.getBounds(), juce::Rectangle<int> (0, 0, 40, 30));
    EXPECT_EQ (shot.getPixelAt (5, 5).getARGB(), 0xff0b1033u);

    // Bridge lines sort before editor lines; within a prefix the stamps, so
    // the line after midnight comes first.
    const auto text = folder.getChildFile ("trace.txt").loadFileAsString();
    EXPECT_TRUE (text.endsWith ("\r\n"));
    // With every CR LF pair taken out, a remaining line feed would be one written without its
    // carriage return.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    juce::StringArray lines;
    // Each of the two characters separates on its own, so every CR LF also yields an empty token,
    // which the next line removes.
    lines.addTokens (text.trimEnd(), "\r\n", "");
    lines.removeEmptyStrings();
    ASSERT_GE (lines.size(), 3);
    EXPECT_TRUE (lines[0].startsWith ("bridge  ")) << text;
    EXPECT_TRUE (lines[0].contains ("ping failed after")) << text;
    // Counted from the end, since the bridge may have traced more than one line. The text order
    // puts 00:00:01 before 23:59:58 although it was appended later.
    EXPECT_EQ (lines[lines.size() - 2], "editor  00:00:01 after midnight");
    EXPECT_EQ (lines[lines.size() - 1], "editor  23:59:58 before midnight");
    EXPECT_FALSE (text.contains ("debug dump -> ")) << "the dump's own line comes after it";
    EXPECT_TRUE (trace.back().endsWith ("debug dump -> " + folder.getFullPathName()));

    const auto state = folder.getChildFile ("state.json").loadFileAsString();
    EXPECT_TRUE (state.contains ("\r\n"));
    EXPECT_FALSE (state.replace ("\r\n", "").containsChar ('\n'));
    EXPECT_EQ (juce::JSON::toString (json (state)["page"], true), R"({"theme": "navy", "tracks": 5})");
}

TEST_F (DebugDumpTest, LaterDumpsInTheSameSecondReplaceTheFilesWhole)
{
    // The first dump is made larger in all three files, so an overwrite that did not shorten them
    // would leave its tail behind the second one's content.
    picture = filledPicture (320, 240, juce::Colours::orange);
    for (int i = 0; i < 300; ++i)
        appendTraceLine (trace, "a long line of the first dump number " + juce::String (i), at (9, 0, 0));
    const auto first = dump (json (R"({"notes": ")" + juce::String::repeatedString ("x", 5000) + R"("})"), at (9, 30, 0));
    ASSERT_TRUE ((bool) first["ok"]);

    trace.clear();
    appendTraceLine (trace, "short", at (9, 30, 0));
    picture = filledPicture (8, 6, juce::Colours::white);
    const auto second = dump ({}, at (9, 30, 0));
    ASSERT_TRUE ((bool) second["ok"]);
    ASSERT_EQ (second["dir"], first["dir"]);
    const juce::File folder (second["dir"].toString());

    // Read as raw bytes because a decoder can stop at the end chunk and miss what follows. A PNG
    // closes with four bytes of length, four of type and four of checksum, so the type name starts
    // eight bytes before the end.
    juce::MemoryBlock written;
    ASSERT_TRUE (folder.getChildFile ("screenshot.png").loadFileAsData (written));
    const auto shot = juce::ImageFileFormat::loadFrom (written.getData(), written.getSize());
    EXPECT_EQ (shot.getBounds(), juce::Rectangle<int> (0, 0, 8, 6));
    EXPECT_EQ (shot.getPixelAt (7, 5).getARGB(), 0xffffffffu);
    // One PNG, ending in its one IEND chunk: nothing of the first after it.
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) written.getData() + written.getSize() - 8, 4), "IEND");
    int ends = 0;
    for (size_t i = 0; i + 4 <= written.getSize(); ++i)
        ends += std::memcmp ((const char*) written.getData() + i, "IEND", 4) == 0 ? 1 : 0;
    EXPECT_EQ (ends, 1) << "the screenshot is the second one, with nothing of the first after it";

    // The whole file is compared: one line, and none from the bridge, which this test never used.
    EXPECT_EQ (folder.getChildFile ("trace.txt").loadFileAsString(), "editor  09:30:00 short\r\n");
    EXPECT_TRUE (json (folder.getChildFile ("state.json").loadFileAsString())["page"].isVoid());
    EXPECT_FALSE (folder.getChildFile ("state.json").loadFileAsString().contains ("xxxxx"));
    // Exactly the three files, so replacing them leaves no temporary file in the folder.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 3);

    // A third without a picture leaves none of an earlier one behind.
    picture = {};
    const auto third = dump ({}, at (9, 30, 0));
    EXPECT_EQ (juce::JSON::toString (third["files"], true), R"(["state.json", "trace.txt"])");
    EXPECT_FALSE (folder.getChildFile ("screenshot.png").exists());
}

TEST_F (DebugDumpTest, TheStateObjectHoldsEveryKeyInOrder)
{
    FakePlayHead head;
    head.play (126.0, 37.5, 36.0, 7, 8, 4410);
    processor->setPlayHead (&head);
    processor->setRateAndBufferSizeDetails (44100.0, 256);
    processor->prepareToPlay (44100.0, 256);
    // The host-facing setter takes a value from 0 to 1, so the plain value is converted first: 2
    // for the monitor is read back as "Mid" further down.
    auto set = [this] (const char* id, float plain)
    {
        auto* p = processor->parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    };
    set (parameterIds::hpFreq, 120.0f);
    set (parameterIds::monitor, 2.0f);
    set (parameterIds::levelMatch, 1.0f);
    // JUCE lets a play head be asked only during a block, so one silent block runs before the dump
    // to bring in the transport values expected below.
    juce::AudioBuffer<float> block (2, 256);
    block.clear();
    juce::MidiBuffer midi;
    processor->processBlock (block, midi);
    processor->setRefSnapshot ("Mix A");
    scope.windowMs = 250;
    analyser.block = 4096;
    analyser.showPeers = false;
    timings.host = 1.5;
    processor->setInstanceName ("Drums");

    const auto answer = dump ({}, at (10, 0, 0));
    ASSERT_TRUE ((bool) answer["ok"]);
    EXPECT_FALSE ((bool) answer["screenshot"]);
    EXPECT_EQ (juce::JSON::toString (answer["files"], true), R"(["state.json", "trace.txt"])");
    const auto state = json (juce::File (answer["dir"].toString()).getChildFile ("state.json").loadFileAsString());

    EXPECT_EQ (keysOf (state).joinIntoString (","),
               "version,format,host,os,sampleRate,blockSize,instance,refPeer,refSnapshot,refSource,peers,snapshots,live,"
               "experiment,hostCostMs,hostMetersMs,hostSpectrumMs,hostPeersMs,transport,meters,scope,page,parameters");
    EXPECT_EQ (state["version"].toString(), "0.12.0");
    EXPECT_EQ (state["format"].toString(), juce::AudioProcessor::getWrapperTypeDescription (processor->wrapperType));
    EXPECT_EQ (state["os"].toString(), juce::SystemStats::getOperatingSystemName());
    EXPECT_EQ ((double) state["sampleRate"], 44100.0);
    EXPECT_EQ ((int) state["blockSize"], 256);
    EXPECT_EQ (state["instance"].toString(), "Drums");
    EXPECT_EQ (state["refSnapshot"].toString(), "Mix A");
    EXPECT_EQ ((int) state["refSource"], (int) kReferenceSideChain) << "the side-chain bus is on outside the standalone wrapper";
    EXPECT_EQ (state["peers"]["self"]["name"].toString(), "Drums");
    EXPECT_EQ (state["snapshots"]["active"].toString(), "Mix A");
    EXPECT_EQ (state["experiment"]["phase"].toString(), "idle");
    // Only the names are compared, as the status values may differ between the two moments.
    EXPECT_EQ (keysOf (state["live"]), keysOf (processor->liveBridge->getStatus()));
    EXPECT_EQ ((double) state["hostCostMs"], 1.5);
    EXPECT_TRUE (state["page"].isVoid());

    EXPECT_EQ (juce::JSON::toString (state["transport"], true),
               R"({"playing": true, "bpm": 126.0, "ppq": 37.5, "barStart": 36.0, "sigNum": 7, "sigDen": 8})");
    EXPECT_EQ (keysOf (state["meters"]).joinIntoString (","),
               "rmsL,rmsR,peakL,peakR,corr,refActive,refRms,refCorr,refLowCorr,refLowSum,refLowBandSum,refLowBandLevel,"
               "truePeak,clips,lufsM,lufsS,lufsI,lra,matchGain");
    EXPECT_EQ (state["meters"]["refLowBandSum"].size(), 3);
    EXPECT_EQ (juce::JSON::toString (state["scope"], true),
               R"({"windowMs": 250, "windowBeats": 0.0, "windowBars": 0.0, "anchorBeat": 1, "trigger": true, )"
               R"("anBlock": 4096, "anRefreshMs": 60, "showPeers": false})");

    const auto parameters = state["parameters"];
    juce::StringArray ids;
    // Collects the ids in the processor's own order, so the comparison after the loop finds a
    // missing, extra or misplaced parameter, while each text is checked here.
    for (auto* parameter : processor->getParameters())
    {
        const auto& id = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter)->paramID;
        ids.add (id);
        EXPECT_EQ (parameters[juce::Identifier (id)].toString(), parameter->getCurrentValueAsText()) << id;
    }
    EXPECT_EQ (keysOf (parameters), ids);
    EXPECT_EQ (parameters[parameterIds::monitor].toString(), "Mid");
    EXPECT_EQ (parameters[parameterIds::levelMatch].toString(), "On");
    EXPECT_EQ (parameters[parameterIds::trainer].toString(), "Off");
    // The play head is a local of this test and the processor belongs to the fixture, which
    // outlives it: the pointer is cleared before it dangles.
    processor->setPlayHead (nullptr);
}

TEST_F (DebugDumpTest, AFolderThatCannotBeMadeIsASentenceAndNothingElse)
{
    // "debug" is a file, so no folder can be made inside it.
    ASSERT_TRUE (root().getParentDirectory().createDirectory());
    ASSERT_TRUE (root().replaceWithText ("in the way"));
    appendTraceLine (trace, "before", at (8, 0, 0));

    const auto answer = call (options (R"({"action": "dump", "page": {"theme": "navy"}})"));
    EXPECT_EQ (keysOf (answer).joinIntoString (","), "ok,error");
    EXPECT_FALSE ((bool) answer["ok"]);
    const auto error = answer["error"].toString();
    // The check stops at the slash, because the folder name after it carries the current time.
    EXPECT_TRUE (error.startsWith ("Could not create " + root().getFullPathName() + "/")) << error;
    EXPECT_GT (error.fromLastOccurrenceOf (": ", false, false).length(), 3) << "the system's reason follows";
    EXPECT_EQ (trace.size(), 1u) << "nothing traced";
    EXPECT_EQ (root().loadFileAsString(), "in the way");
}

TEST_F (DebugDumpTest, OpenShowsOnlyFoldersInsideTheDebugFolder)
{
    // A recording opener along PATH: one line per start, its arguments counted.
    const auto bin = home.folder().getChildFile ("bin");
    const auto record = home.folder().getChildFile ("opened.txt");
    ASSERT_TRUE (bin.createDirectory());
    const auto opener = bin.getChildFile ("xdg-open");
    // Writes the argument count and then each argument, all followed by a bar, and a line feed
    // last, so one folder gives "1|folder|". The plain line feed is asked for because JUCE writes
    // CR LF by default, and the carriage return would become part of the interpreter's name.
    ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" >> \"" + record.getFullPathName() + "\"\necho >> \""
                                             + record.getFullPathName() + "\"\n",
                                         false, false, "\n"));
    ASSERT_TRUE (opener.setExecutePermission (true));
    // The environment belongs to the whole process, so the old PATH is kept and put back for the
    // tests that follow.
    const auto oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", "");
    ::setenv ("PATH", (bin.getFullPathName() + ":/usr/bin:/bin").toRawUTF8(), 1);

    // Had a shell read the folder's name, either substitution would create a pwned file, which the
    // last check looks for.
    processor->setInstanceName ("x$(touch pwned)`touch pwned2`");
    const auto made = dump ({}, at (11, 0, 0));
    ASSERT_TRUE ((bool) made["ok"]);
    const auto dumpDir = made["dir"].toString();
    const auto outside = home.folder().getChildFile ("Private");
    ASSERT_TRUE (outside.createDirectory());
    const auto link = root().getChildFile ("link");
    ASSERT_TRUE (outside.createSymbolicLink (link, false));

    const auto openAnswer = [this] (const juce::String& dir)
    {
        auto* o = new juce::DynamicObject();
        juce::var first (o);
        o->setProperty ("action", "open");
        o->setProperty ("dir", dir);
        return call (first);
    };
    // In turn: a folder outside, a link that lies inside but leads out, a path that climbs out, a
    // file, a relative path, nothing, and the home folder itself.
    const juce::String refused[] = { outside.getFullPathName(), link.getFullPathName(), root().getFullPathName() + "/../../Private",
                                     dumpDir + "/state.json", "relative/folder", "", home.folder().getFullPathName() };
    for (const auto& dir : refused)
    {
        // Asked directly as well, because the page gets true whether or not a folder was opened.
        EXPECT_FALSE (native::openDumpFolder (root(), dir)) << dir;
        EXPECT_EQ (openAnswer (dir), juce::var (true)) << dir;
    }
    EXPECT_EQ (openAnswer (dumpDir), juce::var (true));

    // The opener is a separate process, so its record is polled for up to 20 seconds; the closing
    // line feed shows that the script has finished writing.
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;
    while (! record.loadFileAsString().endsWithChar ('\n') && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::yield();
    ::setenv ("PATH", oldPath.toRawUTF8(), 1);
    EXPECT_EQ (record.loadFileAsString(), "1|" + dumpDir + "|\n") << "one start, one argument: the dump's folder";
    EXPECT_EQ (home.folder().findChildFiles (juce::File::findFiles, true, "pwned*").size(), 0);
}

