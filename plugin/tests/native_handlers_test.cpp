// The native functions as the page calls them: through the table, with JSON
// arguments, counting the answers.
#include "PeerRegistry.h"
#include "native_bench.h"
#include "native/PeerList.h"
#include "native/PendingCompletion.h"
#include "state/InstanceName.h"

#include <core/dsp_engine.h>
#include <gtest/gtest.h>

#include <set>

namespace
{
// A text that does not parse fails the test but does not end it, so the caller still gets a value
// to go on with.
juce::var json (const char* text)
{
    juce::var value;
    const auto result = juce::JSON::parse (text, value);
    EXPECT_TRUE (result.wasOk()) << text;
    return value;
}

// Joined into one string, so a single comparison checks which keys there are and their order.
// Anything that is not an object gives an empty string.
juce::String keysOf (const juce::var& object)
{
    juce::StringArray keys;
    if (auto* o = object.getDynamicObject())
        for (const auto& property : o->getProperties())
            keys.add (property.name.toString());
    return keys.joinIntoString (",");
}

// GoogleTest builds a new fixture for each test, so scope, analyser and request values never carry
// over from one test to the next. The peer registry is reached through getInstance() and is shared
// by the instances a test creates.
struct Native : ::testing::Test, NativeBench
{
    // The one answer of a call with no argument, or with the given JSON as its first.
    juce::var call (const juce::String& name, const char* firstArgument = nullptr)
    {
        // Without a first argument the list stays empty, which is a different call from passing
        // "{}": some functions treat any object as a change.
        juce::Array<juce::var> args;
        if (firstArgument != nullptr)
            args.add (json (firstArgument));
        // answersOf gives no answers for a name the table lacks, so the count below catches a
        // misspelt name as well as a function that stays silent or answers twice. It collects into
        // a local vector, so only answers given before the function returns are counted.
        const auto answers = answersOf (name, args);
        EXPECT_EQ (answers.size(), 1u) << name;
        // The check above does not stop the test, and front() on an empty vector is undefined,
        // hence the fallback to a void value.
        return answers.empty() ? juce::var() : answers.front();
    }
};

TEST_F (Native, TableHoldsTheTwentyNamesInRegistrationOrder)
{
    const char* expected[] = {
        "tessivaGetInfo", "tessivaSetScope", "tessivaSetAnalyser", "tessivaGetPeers", "tessivaSetReference",
        "tessivaSnapshots", "tessivaSnapshotCapture", "tessivaSimSnapshots", "tessivaSnapshotDelete",
        "tessivaSnapshotRename", "tessivaSetName", "tessivaSettings", "morvProject", "tessivaPlexarium",
        "morvChat", "morvClaudeCode", "tessivaDebug", "tessivaLive", "tessivaResetStats", "tessivaKeyCapture",
    };
    // Must stop the test on a mismatch: the loop runs over the table's size and indexes expected
    // with it, so a longer table would read past the end.
    ASSERT_EQ (table.size(), std::size (expected));
    std::set<juce::String> unique;
    for (size_t i = 0; i < table.size(); ++i)
    {
        EXPECT_EQ (table[i].name, expected[i]);
        // An empty std::function would only show itself when called, by throwing, so it is looked
        // for here.
        EXPECT_TRUE ((bool) table[i].function) << table[i].name;
        unique.insert (table[i].name);
    }
    EXPECT_EQ (unique.size(), table.size());
    EXPECT_STREQ (native::versionInitialisationKey(), "tessivaVersion");
    EXPECT_EQ (native::productVersion(), "0.12.0");
}

TEST_F (Native, EveryFunctionAnswersOnceWhateverItIsGiven)
{
    // setMethod stores the function as a property value, so looking up windowMs or name on this
    // object does find something, though neither text nor a number. The raw pointer gets its owner
    // when it is wrapped in a var in the list below.
    auto* withMethod = new juce::DynamicObject();
    withMethod->setMethod ("windowMs", [] (const juce::var::NativeFunctionArgs&) { return juce::var (7); });
    withMethod->setMethod ("name", [] (const juce::var::NativeFunctionArgs&) { return juce::var ("m"); });
    const juce::Array<juce::var> argumentLists[] = {
        {},
        { juce::var() },
        { json ("[1, 2, 3]") },
        { "text" },
        { 42 },
        { true },
        { juce::var (withMethod) },
        { json (R"({"unknown": 1, "nested": {"a": [null]}})") },
        { json ("{}"), json (R"({"windowMs": 50})") },
    };
    // The calls share one instance and its state builds up, so the two checks after the loop cover
    // all the lists together: had any of them been taken as an option, the window or the name
    // would have moved.
    for (const auto& entry : table)
        for (size_t i = 0; i < std::size (argumentLists); ++i)
            EXPECT_EQ (answersOf (entry.name, argumentLists[i]).size(), 1u) << entry.name << ", arguments " << i;

    EXPECT_EQ (scope.windowMs.load(), 100) << "a method, a second argument or a non-object is no option";
    EXPECT_TRUE (isDefaultInstanceName (PeerRegistry::getInstance().getInstanceName (processor->registrySlot)));
}

TEST_F (Native, FunctionsOfLaterAreasAnswerThatTheyAreNotAvailable)
{
    std::vector<juce::var> answers;
    // Called directly instead of through the table, so the result does not depend on what the
    // table binds to this name. The error text is built from the name passed in.
    native::placeholderFunction ("tessivaDebug") ({ json (R"({"action": "dump"})") },
                                                 [&answers] (const juce::var& v) { answers.push_back (v); });
    ASSERT_EQ (answers.size(), 1u);
    EXPECT_EQ (keysOf (answers[0]), "ok,error");
    EXPECT_FALSE ((bool) answers[0]["ok"]);
    EXPECT_EQ (answers[0]["error"].toString(), "tessivaDebug is not available in this version of Tessiva yet.");
}

TEST_F (Native, GetInfoNamesTheProductAndWhereItRuns)
{
    const auto info = call ("tessivaGetInfo", R"({"ignored": true})");
    EXPECT_EQ (keysOf (info), "name,company,version,format,host");
    EXPECT_EQ (info["name"].toString(), "Tessiva");
    EXPECT_EQ (info["company"].toString(), "Morvenix");
    EXPECT_EQ (info["version"].toString(), "0.12.0");
    // Format and host depend on the process running the test, so they are compared with what the
    // framework reports now instead of with fixed text.
    EXPECT_EQ (info["format"].toString(), juce::AudioProcessor::getWrapperTypeDescription (processor->wrapperType));
    EXPECT_EQ (info["host"].toString(), juce::PluginHostType().getHostDescription());
}

TEST_F (Native, SetScopeClampsAndConverts)
{
    // Values are limited to the range before they are narrowed to int. 12345678901 cut to 32 bits
    // would be -539222987 and end at 5, but it must give 5000. 250.9 is truncated, not rounded to
    // 251. A null counts as 0 and so becomes the minimum, unlike a missing key, which changes
    // nothing. The text "yes" converts to true.
    const struct { const char* options; const char* key; double stored; } cases[] = {
        { R"({"windowMs": 1})", "windowMs", 5 },
        { R"({"windowMs": 99999})", "windowMs", 5000 },
        { R"({"windowMs": 1e12})", "windowMs", 5000 },
        { R"({"windowMs": -1e12})", "windowMs", 5 },
        { R"({"windowMs": 12345678901})", "windowMs", 5000 },
        { R"({"windowMs": 250.9})", "windowMs", 250 },
        { R"({"windowMs": "300"})", "windowMs", 300 },
        { R"({"windowMs": null})", "windowMs", 5 },
        { R"({"anchorBeat": 0})", "anchorBeat", 1 },
        { R"({"anchorBeat": 17})", "anchorBeat", 16 },
        { R"({"windowBars": -3})", "windowBars", 0 },
        { R"({"windowBars": 2.5})", "windowBars", 2.5 },
        { R"({"windowBeats": 100})", "windowBeats", 64 },
        { R"({"windowBeats": 0.25})", "windowBeats", 0.25 },
        { R"({"trigger": false})", "trigger", 0 },
        { R"({"trigger": 0})", "trigger", 0 },
        { R"({"trigger": "yes"})", "trigger", 1 },
    };
    // Each row reads back the key it has just set, so the rows do not depend on their order.
    // Booleans read as a double give 0 or 1.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ ((double) call ("tessivaSetScope", c.options)[c.key], c.stored) << c.options;
}

TEST_F (Native, SetScopeAnswersTheStoredValuesAndTheLongestWindow)
{
    // Sets all five options first, so that the next call, whose only key is unknown, shows that
    // none of them is reset.
    call ("tessivaSetScope", R"({"windowMs": 400, "trigger": false, "windowBeats": 4, "windowBars": 1, "anchorBeat": 3})");
    const auto answer = call ("tessivaSetScope", R"({"unknown": 5})");
    EXPECT_EQ (keysOf (answer), "windowMs,trigger,windowBeats,windowBars,anchorBeat,maxWindowMs");
    EXPECT_EQ ((int) answer["windowMs"], 400);
    EXPECT_FALSE ((bool) answer["trigger"]);
    EXPECT_EQ ((double) answer["windowBeats"], 4.0);
    EXPECT_EQ ((double) answer["windowBars"], 1.0);
    EXPECT_EQ ((int) answer["anchorBeat"], 3);
    EXPECT_EQ (scope.windowMs.load(), 400);

    // The longest window is 262144 frames in whole milliseconds, rounded down: at 96000 Hz 2730.67
    // becomes 2730. A rate of 0 counts as 1 Hz, which gives 262144000 instead of a division by
    // zero.
    const struct { double rate; int maxWindowMs; } rates[] = {
        { 44100.0, 5944 }, { 48000.0, 5461 }, { 96000.0, 2730 }, { 0.0, 262144000 },
    };
    for (const auto& r : rates)
    {
        // Only the rate is changed, without prepareToPlay, so the answer has to be worked out from
        // the processor's current rate on each call.
        processor->setRateAndBufferSizeDetails (r.rate, 512);
        EXPECT_EQ ((int) call ("tessivaSetScope")["maxWindowMs"], r.maxWindowMs) << r.rate << " Hz";
    }
    EXPECT_EQ (scope.windowMs.load(), 400) << "no options leave everything as it was";
}

TEST_F (Native, SetAnalyserClampsAndEchoesItsSettings)
{
    // The limits are 256 to 65536 for block, 0 to 3 for channel, 16 to 1000 for refreshMs, 1 to 64
    // for avg, 0 to 2 for maxMode, -12 to 12 for slope and at most 1 for smoothing. Keep 4096 as
    // the last block row: the check at the end of this test expects it to be still in force.
    const struct { const char* options; const char* key; double stored; } cases[] = {
        { R"({"block": 100})", "block", 256 },
        { R"({"block": 1e9})", "block", 65536 },
        { R"({"block": 4096})", "block", 4096 },
        { R"({"channel": -1})", "channel", 0 },
        { R"({"channel": 9})", "channel", 3 },
        { R"({"refreshMs": 5})", "refreshMs", 16 },
        { R"({"refreshMs": 5000})", "refreshMs", 1000 },
        { R"({"avg": 0})", "avg", 1 },
        { R"({"avg": 65})", "avg", 64 },
        { R"({"maxMode": 7})", "maxMode", 2 },
        { R"({"maxMode": -7})", "maxMode", 0 },
        { R"({"slope": 20})", "slope", 12 },
        { R"({"slope": -20})", "slope", -12 },
        { R"({"slope": 4.5})", "slope", 4.5 },
        { R"({"smoothing": 2})", "smoothing", 1 },
        { R"({"smoothing": 0.5})", "smoothing", 0.5 },
        { R"({"showRef": false})", "showRef", 0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ ((double) call ("tessivaSetAnalyser", c.options)[c.key], c.stored) << c.options;

    // These three switches are accepted but not part of the answer, so they are read from the
    // settings themselves.
    const auto answer = call ("tessivaSetAnalyser", R"({"showPeers": false, "crowd": false, "space": false})");
    EXPECT_EQ (keysOf (answer), "block,channel,refreshMs,avg,maxMode,slope,smoothing,showRef");
    EXPECT_FALSE (analyser.showPeers.load());
    EXPECT_FALSE (analyser.crowd.load());
    EXPECT_FALSE (analyser.space.load());
    EXPECT_EQ ((int) answer["block"], 4096) << "keys not given stay";
}

TEST_F (Native, SetAnalyserPeerFilterOverlaysAndRequests)
{
    // An empty filter has two meanings, told apart by peerFilterAll: null or a value that is not
    // an array lets all peers through, while an empty array lets none through. Array items become
    // text, so 3 turns into "3".
    const struct { const char* options; const char* filter; bool all; } filters[] = {
        { R"({"peerFilter": null})", "", true },
        { R"({"peerFilter": []})", "", false },
        { R"({"peerFilter": ["Kick", 3, "Bass"]})", "Kick|3|Bass", false },
        { R"({"peerFilter": "Kick"})", "", true },
    };
    for (const auto& f : filters)
    {
        // Both fields start out wrong for the row, so a call that writes only one of them fails.
        requests.peerFilter = juce::StringArray ("stale");
        requests.peerFilterAll = ! f.all;
        call ("tessivaSetAnalyser", f.options);
        EXPECT_EQ (requests.peerFilter.joinIntoString ("|"), f.filter) << f.options;
        EXPECT_EQ (requests.peerFilterAll, f.all) << f.options;
    }

    call ("tessivaSetAnalyser", R"({"overlaySnapshots": ["Mix 1", "Mix 2"]})");
    EXPECT_EQ (requests.overlaySnapshots.joinIntoString ("|"), "Mix 1|Mix 2");
    call ("tessivaSetAnalyser", R"({"block": 512})");
    EXPECT_EQ (requests.overlaySnapshots.size(), 2) << "a missing key leaves the list";
    // The last filter row left this list empty, and the calls since then gave no peerFilter, so it
    // must still be empty.
    EXPECT_EQ (requests.peerFilter.size(), 0);
    // A key that is present with something other than an array empties the list, whereas a missing
    // key keeps it.
    call ("tessivaSetAnalyser", R"({"overlaySnapshots": 5})");
    EXPECT_TRUE (requests.overlaySnapshots.isEmpty());

    // Lowered by hand, because the calls above have already raised it.
    requests.overlayDirty = false;
    answersOf ("tessivaSetAnalyser", { "not an object" });
    EXPECT_FALSE (requests.overlayDirty);
    call ("tessivaSetAnalyser", "{}");
    EXPECT_TRUE (requests.overlayDirty) << "any object marks the overlays dirty";

    // The false values come first because nothing in this test takes the requests: once raised,
    // the flags would stay up and hide a wrong result.
    call ("tessivaSetAnalyser", R"({"reset": false, "resetPeak": 0})");
    EXPECT_FALSE (requests.clearRequest.load());
    EXPECT_FALSE (requests.resetPeakRequest.load());
    call ("tessivaSetAnalyser", R"({"reset": true, "resetPeak": 1})");
    EXPECT_TRUE (requests.clearRequest.load());
    EXPECT_TRUE (requests.resetPeakRequest.load());
}

TEST_F (Native, GetPeersListsTheOthersByIdWithSelf)
{
    auto first = std::make_unique<TessivaAudioProcessor>();
    auto second = std::make_unique<TessivaAudioProcessor>();
    first->setInstanceName ("Kick");
    second->setInstanceName ("Bass");
    // The reference is kept by name here. The call to tessivaGetPeers below turns it into a slot.
    processor->setRefPeer ("Bass");
    auto& registry = PeerRegistry::getInstance();

    const auto answer = call ("tessivaGetPeers");
    EXPECT_EQ (keysOf (answer), "peers,refPeer,self");
    EXPECT_EQ (answer["refPeer"].toString(), "Bass");
    const auto* list = answer["peers"].getArray();
    ASSERT_NE (list, nullptr);

    juce::StringArray names;
    // Starting at 0 with a strict comparison also rules out duplicate ids and the id 0, which an
    // instance without a slot reports.
    int previousId = 0;
    for (const auto& peer : *list)
    {
        EXPECT_EQ (keysOf (peer), "id,name,colour");
        EXPECT_GT ((int) peer["id"], previousId) << "ascending by id";
        previousId = peer["id"];
        names.add (peer["name"].toString());
        const auto info = registry.findPeer (peer["name"].toString());
        EXPECT_EQ (peer["colour"].toString(), native::colourText (info.colour));
    }
    EXPECT_TRUE (names.contains ("Kick") && names.contains ("Bass"));
    EXPECT_FALSE (names.contains (registry.getInstanceName (processor->registrySlot))) << "self is not a peer";

    const auto self = answer["self"];
    EXPECT_EQ (keysOf (self), "id,name,colour");
    const auto own = registry.getPeerInfo (processor->registrySlot);
    EXPECT_EQ ((int) self["id"], own.id);
    EXPECT_EQ (self["name"].toString(), own.name);
    EXPECT_EQ (self["colour"].toString(), native::colourText (own.colour));
    EXPECT_EQ (processor->refPeerSlot.load(), second->registrySlot) << "the refresh resolves the reference";

    second.reset();
    // The answer needs a name of its own: the loop walks an array that it owns, and a temporary
    // would be gone before the first step.
    const auto after = call ("tessivaGetPeers");
    for (const auto& peer : *after["peers"].getArray())
        EXPECT_NE (peer["name"].toString(), "Bass") << "a departed peer leaves the list";
    EXPECT_EQ (processor->refPeerSlot.load(), -1);

    const auto withoutSelf = native::getPeersVar (*processor, peers, false);
    EXPECT_EQ (keysOf (withoutSelf), "peers,refPeer");
}

TEST_F (Native, ColourTextIsUpperCaseRgb)
{
    // The top byte is ignored, as 0x00abcdef shows, and leading zeros stay, so there are always
    // six digits: 0b1033 becomes 0B1033.
    const struct { juce::uint32 argb; const char* text; } cases[] = {
        { 0xffFF9A3C, "#FF9A3C" }, { 0xff0b1033, "#0B1033" }, { 0x00abcdef, "#ABCDEF" }, { 0xff000000, "#000000" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (native::colourText (c.argb), c.text);
}

TEST_F (Native, MoreInstancesThanSlots)
{
    auto& registry = PeerRegistry::getInstance();
    std::vector<int> fillers;
    // Takes slots until the registry refuses with a negative number. The bench's own processor
    // already holds one, so the fillers number fewer than kSlots.
    for (int slot; (slot = registry.registerInstance (nullptr, "filler")) >= 0;)
        fillers.push_back (slot);

    {
        TessivaAudioProcessor late;
        ASSERT_EQ (late.registrySlot, -1);
        PeerCache latePeers;
        std::vector<juce::var> answers;
        // The table is bound to the bench's processor, so the handler is called directly with the
        // late instance and a peer cache of its own.
        native::handleSetName ({ json (R"({"name": "Late"})") }, [&] (const juce::var& v) { answers.push_back (v); },
                               late, latePeers, {});
        ASSERT_EQ (answers.size(), 1u);
        const auto self = answers[0]["self"];
        EXPECT_EQ ((int) self["id"], 0);
        EXPECT_EQ (self["name"].toString(), "");
        EXPECT_EQ (self["colour"].toString(), "#808080");
        // The late instance has no slot to leave out, so it lists all kSlots entries, where an
        // instance with a slot lists at most one fewer.
        EXPECT_EQ (answers[0]["peers"].getArray()->size(), PeerRegistry::kSlots) << "it still sees every other instance";
    }

    // The lock is held by the caller for the whole release. It is a plain std::mutex, so
    // unregisterInstance must not lock it again. The late instance has already been destroyed by
    // then.
    std::lock_guard<std::mutex> guard (registry.getLock());
    for (int slot : fillers)
        registry.unregisterInstance (slot);
}

TEST_F (Native, SetNameAnswersTheFinalNameAndTracesTheRequest)
{
    auto other = std::make_unique<TessivaAudioProcessor>();
    other->setInstanceName ("Vocals");

    // The rows build on each other: "Vocals" is taken by the other instance and becomes "Vocals
    // 2", which the blank name and the missing key then leave alone. The trace holds the name as
    // asked for, not the final one, and a null in the last column means that no line is written.
    const struct { const char* options; const char* finalName; const char* traced; } cases[] = {
        { R"({"name": "Lead"})", "Lead", "name -> Lead" },
        { R"({"name": "Vocals"})", "Vocals 2", "name -> Vocals" },
        { R"({"name": "  "})", "Vocals 2", "name ->   " },
        { R"({"other": "x"})", "Vocals 2", nullptr },
        { R"({"name": 12})", "12", "name -> 12" },
        { R"({"name": 2.5})", "2.5", "name -> 2.5" },
        // Only text or a number names an instance.
        { R"({"name": {"a": 1}})", "2.5", nullptr },
        { R"({"name": ["x"]})", "2.5", nullptr },
        { R"({"name": true})", "2.5", nullptr },
        { R"({"name": null})", "2.5", nullptr },
    };
    for (const auto& c : cases)
    {
        trace.clear();
        const auto answer = call ("tessivaSetName", c.options);
        EXPECT_EQ (answer["self"]["name"].toString(), c.finalName) << c.options;
        // Checked on refused names too: the saved state and the answer must agree whether or not
        // the name changed.
        EXPECT_EQ (processor->parameters.state.getProperty ("instanceName").toString(), c.finalName);
        if (c.traced != nullptr)
            EXPECT_EQ (trace.joinIntoString ("|"), c.traced);
        else
            EXPECT_TRUE (trace.isEmpty());
    }
}

TEST_F (Native, ResetStatsAsksTheEngineAndTheAnalysers)
{
    processor->engine->meterResetRequest.store (0);
    const auto answer = call ("tessivaResetStats", R"({"anything": 1})");
    // The type is checked as well, since other values, such as a non-zero number, would also
    // convert to true.
    EXPECT_TRUE (answer.isBool() && (bool) answer);
    EXPECT_EQ (processor->engine->meterResetRequest.load(), 1u);
    EXPECT_TRUE (requests.resetPeakRequest.load());
}

TEST_F (Native, KeyCaptureArmsWithAClampedDuration)
{
    // Seconds become milliseconds before the fraction is dropped, so 2.9999 gives 2999, not 2000
    // or 3000, and the result is held between 2000 and 60000. The "{}" row expects what the 600
    // row before it left, so the two must stay together. A null counts as 0 and gives the minimum.
    const struct { const char* options; int durationMs; } cases[] = {
        { R"({"seconds": 1})", 2000 },
        { R"({"seconds": 5})", 5000 },
        { R"({"seconds": 600})", 60000 },
        { "{}", 60000 },
        { R"({"seconds": 2.9999})", 2999 },
        { R"({"seconds": "7"})", 7000 },
        { R"({"seconds": -3})", 2000 },
        { R"({"seconds": 1e300})", 60000 },
        { R"({"seconds": null})", 2000 },
    };
    EXPECT_EQ (keyCapture.durationMs.load(), 10000) << "a fresh editor captures for 10 s";
    for (const auto& c : cases)
    {
        // Nothing here runs the capture step that takes the request, so it is lowered for each row
        // to show that this very call raised it.
        keyCapture.armRequest.store (false);
        const auto answer = call ("tessivaKeyCapture", c.options);
        EXPECT_TRUE (answer.isBool() && (bool) answer);
        EXPECT_TRUE (keyCapture.armRequest.load()) << c.options;
        EXPECT_EQ (keyCapture.durationMs.load(), c.durationMs) << c.options;
    }
}

TEST_F (Native, PendingCompletionAnswersOnceAndNeverAfterItsOwnerIsGone)
{
    int answers = 0;
    juce::var last;
    // Held by pointer so that the test can end the owner's life between creating a completion and
    // answering it.
    auto owner = std::make_unique<juce::Component>();
    PendingCompletion<juce::Component> pending (owner.get(), [&] (const juce::var& v) { ++answers; last = v; });
    auto copy = pending;
    EXPECT_TRUE (copy.isPending());
    EXPECT_TRUE (copy.answer ("first"));
    EXPECT_FALSE (pending.answer ("second")) << "copies share one answer";
    EXPECT_FALSE (pending.isPending());
    EXPECT_EQ (answers, 1);
    EXPECT_EQ (last.toString(), "first");

    // Created while the owner is still alive: it has a callback and has not been answered, so only
    // the owner's end can be why it refuses.
    PendingCompletion<juce::Component> orphaned (owner.get(), [&] (const juce::var&) { ++answers; });
    owner.reset();
    EXPECT_EQ (orphaned.getOwner(), nullptr);
    EXPECT_FALSE (orphaned.answer ("late"));
    EXPECT_EQ (answers, 1) << "the page's call never resolves";

    // One made without owner or callback has nothing to answer, so it is not pending and refuses
    // instead of calling an empty function.
    PendingCompletion<juce::Component> empty;
    EXPECT_FALSE (empty.isPending());
    EXPECT_FALSE (empty.answer (1));
}
} // namespace
