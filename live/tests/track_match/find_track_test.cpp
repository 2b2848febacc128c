// Find my track end to end: the findTrack action through the native-function
// table, the bridge and the real Remote Script inside the fake Live, whose
// track meters follow level curves the test steps in lock-step with the own
// level it feeds the search, on a clock the test moves. Live's level meters
// hold each peak for a second, on that clock too.
#include "fake_live_process.h"
#include "live_page.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using O = LivePage;

// These texts are compared as part of the whole JSON answer, so a change of wording in the search
// has to be made here as well.
const char* const alreadyLooking = "Already looking.";
const char* const tooFew = "Live stopped answering while I was listening.";

juce::var parsed (const juce::String& json)
{
    juce::var value;
    const auto parse = juce::JSON::parse (json, value);
    jassert (parse.wasOk());
    return value;
}

juce::var tessivaDevice() { return parsed (R"({"name": "Tessiva", "class_name": "PluginDevice", "type": "audio_effect"})"); }

// A set of tracks named as given; those marked carry a Tessiva device.
juce::String setWith (std::initializer_list<std::pair<const char*, bool>> tracks, bool masterCarries = false)
{
    // Each track gets an EQ Eight first, so one without Tessiva still has a device to look at and
    // one with it carries it second.
    juce::Array<juce::var> list;
    for (const auto& [name, carries] : tracks)
    {
        auto* track = new juce::DynamicObject();
        track->setProperty ("name", name);
        track->setProperty ("kind", "audio");
        juce::Array<juce::var> devices { parsed (R"({"name": "EQ Eight", "class_name": "Eq8"})") };
        if (carries)
            devices.add (tessivaDevice());
        track->setProperty ("devices", devices);
        list.add (juce::var (track));
    }
    auto* set = new juce::DynamicObject();
    set->setProperty ("tracks", list);
    // An instance on a return is never a candidate: only tracks and the master are.
    set->setProperty ("returns", parsed (R"([{"name": "A-Reverb", "devices": [{"name": "Tessiva"}]}])"));
    auto* master = new juce::DynamicObject();
    master->setProperty ("name", "Main");
    if (masterCarries)
        master->setProperty ("devices", juce::Array<juce::var> { tessivaDevice() });
    set->setProperty ("master", juce::var (master));
    return juce::JSON::toString (juce::var (set));
}

// A track index of -1 stands for the master, as it does in candidateIndices. The levels are
// widened to double because juce::var has no float constructor.
juce::var curveOf (int trackIndex, const std::vector<float>& levels)
{
    juce::Array<juce::var> values;
    for (auto level : levels)
        values.add ((double) level);
    return O::options ({ { "track_index", trackIndex }, { "levels", values } });
}

struct FindTrack : ::testing::Test
{
    juce::TemporaryFile setFile { ".json" };
    FakeLiveProcess live;
    std::unique_ptr<LivePage> page;

    void open (const juce::String& set)
    {
        if (FakeLiveProcess::findPython() == juce::File())
            GTEST_SKIP() << "python3 is not installed, so the fake Live cannot run.";
        ASSERT_TRUE (setFile.getFile().replaceWithText (set));
        juce::String error;
        ASSERT_TRUE (live.start (setFile.getFile(), error, 10.0)) << error;
        // The port is read once start has succeeded. Each open builds a new page, so its search
        // and its trace begin empty.
        page = std::make_unique<LivePage> (live.scriptPort());
    }

    void TearDown() override
    {
        // The page goes before the process is asked to quit. A test that has already quit Live
        // itself skips the check below, so it looks at the exit code on its own.
        page.reset();
        if (live.isRunning())
            EXPECT_EQ (live.quit(), 0) << "the fake Live saw its objects used off Live's main thread:\n" << live.errorOutput();
    }

    void control (const juce::var& message)
    {
        const auto answer = live.control (message);
        ASSERT_TRUE ((bool) answer["ok"]) << juce::JSON::toString (message, true) << " -> " << juce::JSON::toString (answer, true);
    }

    // Live's meters follow these curves, held at the step the test sets.
    void curves (std::initializer_list<juce::var> list)
    {
        auto message = FakeLiveProcess::opMessage ("meter_curves");
        message.getDynamicObject()->setProperty ("curves", juce::Array<juce::var> (list));
        control (message);
    }

    // Goes through page on each call, so it needs an open page and shows the search as it stands
    // at that moment.
    const TrackMatchState& state() const { return page->search().getState(); }

    // Starts a search and runs the loop until it listens or has answered.
    LiveCall find()
    {
        auto call = page->begin (O::options ({ { "action", "findTrack" } }));
        // There are two ways out because a set with no or one candidate is answered without
        // listening ever starting; waiting for listening alone would run into the time limit.
        EXPECT_TRUE (O::pumpUntil ([&] { return call.count() > 0 || page->search().isListening(); }, 15000));
        return call;
    }

    // One tick 101 ms after the last: from then on Live's curves stand at
    // `step` and this instance plays `own`, on the one clock of the search and
    // of Live's meters. Waits for the poll it sends, if any.
    void tickAt (int step, float own, juce::uint32 ms = 101)
    {
        auto message = FakeLiveProcess::opMessage ("meter_step");
        message.getDynamicObject()->setProperty ("step", step);
        message.getDynamicObject()->setProperty ("ms", (juce::int64) (page->now() + ms));
        control (message);
        page->tick (own, ms);
        EXPECT_TRUE (O::pumpUntil ([&] { return ! state().requestInFlight; }, 15000));
    }

    // Ticks along the own curve until the call is answered; the ticks it took.
    int listen (const LiveCall& call, const std::vector<float>& own)
    {
        // The own curve wraps when it runs out, so with 40 values tick 40 plays value 0 again. The
        // cap of 100 ticks ends the loop when the call is never answered.
        int k = 0;
        for (; call.count() == 0 && k < 100; ++k)
            tickAt (k, own[(size_t) k % own.size()]);
        // Runs what is still queued, so that a second answer to the same call would show in the
        // count the test checks next.
        O::dispatchPending();
        return k;
    }

    // Requests leave lines in the bridge's trace, so an unchanged size across some ticks is how
    // the tests show that nothing was sent.
    int traceSize() { return page->bridge().getTrace().size(); }
};

// Levels between 0.1 and 0.9, and noise between 0 and 1, the same on every run.
std::vector<float> randomLevels (int seed, float low = 0.0f, float high = 1.0f)
{
    // Forty values, one for each poll of a full search. With low 0.1 and high 0.9, a draw of 0.5
    // gives 0.1 + 0.8 * 0.5 = 0.5.
    juce::Random random (seed);
    std::vector<float> levels (40);
    for (auto& level : levels)
        level = low + (high - low) * random.nextFloat();
    return levels;
}

// Each level is gain * own + offset + amount * noise: an own level of 0.5 with gain 0.4, offset
// 0.05 and amount 0 becomes 0.25. noise must be at least as long as own even when amount is 0,
// because it is still read.
std::vector<float> mix (const std::vector<float>& own, float gain, float offset, const std::vector<float>& noise, float amount)
{
    std::vector<float> levels;
    for (size_t k = 0; k < own.size(); ++k)
        levels.push_back (gain * own[k] + offset + amount * noise[k]);
    return levels;
}
} // namespace

TEST_F (FindTrack, NamesTheTrackWhoseLevelMovesWithThisInstanceAmongEight)
{
    open (setWith ({ { "Kick", true }, { "Bass", true }, { "Keys", true }, { "Vox", false }, { "Pad", true },
                     { "Lead", true }, { "Perc", true }, { "FX", true } }, true));
    const auto own = randomLevels (30, 0.1f, 0.9f);
    // Tracks that hold ever less of this instance's level among other sounds.
    const auto others = randomLevels (27);
    const std::vector<float> silent (40, 0.0f), inverse = mix (own, -1.0f, 1.0f, own, 0.0f);
    curves ({ curveOf (0, silent),                              // its clip never started
              curveOf (1, mix (own, 0.4f, 0.05f, own, 0.0f)),   // ours, under its fader
              curveOf (2, mix (own, 1.0f, 0.0f, others, 0.6f)),
              curveOf (3, own),                                 // no Tessiva: never asked
              curveOf (4, mix (own, 1.0f, 0.0f, others, 1.5f)),
              curveOf (5, mix (own, 1.0f, 0.0f, others, 8.0f)),
              curveOf (6, randomLevels (18)),                   // unrelated
              curveOf (7, inverse),
              curveOf (-1, mix (own, 1.0f, 0.0f, others, 3.0f)) });

    const auto call = find();
    ASSERT_TRUE (page->search().isListening());
    EXPECT_EQ (state().candidateNames, juce::StringArray ({ "Kick", "Bass", "Keys", "Pad", "Lead", "Perc", "FX", "Main" }));
    EXPECT_EQ (state().candidateIndices, (std::vector<int> { 0, 1, 2, 4, 5, 6, 7, -1 }));

    EXPECT_EQ (listen (call, own), 41) << "40 polls end listening before 6 s";
    ASSERT_EQ (call.count(), 1u);
    const auto answer = call.first();
    EXPECT_EQ (keysOf (answer), "ok,best,confident,samples,candidates") << juce::JSON::toString (answer);
    EXPECT_TRUE ((bool) answer["ok"]);
    EXPECT_EQ (answer["best"].toString(), "Bass");
    EXPECT_TRUE ((bool) answer["confident"]);
    EXPECT_EQ ((int) answer["samples"], 40);

    std::map<juce::String, double> scores;
    juce::StringArray order;
    for (const auto& candidate : *answer["candidates"].getArray())
    {
        EXPECT_EQ (keysOf (candidate), "name,index,score");
        scores[candidate["name"].toString()] = candidate["score"];
        order.add (candidate["name"].toString());
    }
    EXPECT_EQ (order.size(), 8);
    EXPECT_EQ (order.joinIntoString (","), "Bass,Keys,Pad,Main," + order[4] + "," + order[5] + "," + order[6] + ",FX");
    EXPECT_GT (scores["Main"], scores["Lead"]) << "less of this instance's level in a track scores it lower";
    EXPECT_LT (scores["Keys"], 0.85) << "else the lead would be too small to be sure";
    EXPECT_NEAR (scores["Bass"], 1.0, 1e-12);
    // Not -1: a held meter cannot mirror a held level, as it cannot fall the
    // moment the other rises.
    EXPECT_LT (scores["FX"], -0.5) << "a track that moves against this instance";
    EXPECT_EQ (scores["Kick"], 0.0) << "a meter that never moved";
    EXPECT_LT (std::abs (scores["Perc"]), 0.4);
    EXPECT_EQ ((int) answer["candidates"][0]["index"], 1);
    EXPECT_EQ ((int) answer["candidates"][3]["index"], -1);

    // Done: further ticks send nothing.
    const int sent = traceSize();
    for (int k = 0; k < 5; ++k)
        page->tick (0.5f, 200);
    O::dispatchPending();
    EXPECT_EQ (traceSize(), sent);
    EXPECT_FALSE (page->search().isListening());
}

TEST_F (FindTrack, ComparesLivesHeldMetersWithThisInstanceLevelHeldAlike)
{
    // This instance, on Snare, moves every tick; Live's meter of Snare holds
    // each peak a second, long after this instance's level has fallen.
    open (setWith ({ { "Snare", true }, { "Hats", true } }));
    const auto own = randomLevels (7, 0.1f, 0.9f);
    curves ({ curveOf (0, mix (own, 0.5f, 0.0f, own, 0.0f)), curveOf (1, randomLevels (18)) });
    const auto call = find();
    ASSERT_TRUE (page->search().isListening());
    EXPECT_EQ (listen (call, own), 41);
    ASSERT_EQ (call.count(), 1u);
    const auto answer = call.first();
    EXPECT_EQ (answer["best"].toString(), "Snare") << juce::JSON::toString (answer);
    EXPECT_TRUE ((bool) answer["confident"]);
    EXPECT_NEAR ((double) answer["candidates"][0]["score"], 1.0, 1e-12) << "held alike, the two rise and fall together";
    EXPECT_LT ((double) answer["candidates"][1]["score"], 0.5);

    // The same record, this instance's level compared raw: Hats, not Snare.
    const auto raw = [&] (size_t i) { return pearsonCorrelation (rankTransform (state().ownLevels), rankTransform (state().trackLevels[i])); };
    EXPECT_LT (raw (0), 0.5) << "Snare, raw";
    EXPECT_GT (raw (1), raw (0)) << "Hats, raw";
}

TEST_F (FindTrack, NoOrOneCandidateAnswersAtOnceWithoutListening)
{
    open (setWith ({ { "Kick", false }, { "Bass", false } }, true));
    const auto one = find();
    ASSERT_EQ (one.count(), 1u);
    EXPECT_FALSE (page->search().isListening());
    // With nothing to compare, the lone candidate gets score 1 and zero samples, and its entry has
    // no index, unlike the entries after listening.
    EXPECT_EQ (juce::JSON::toString (one.first(), true),
               R"({"ok": true, "best": "Main", "confident": true, "samples": 0, "candidates": [{"name": "Main", "score": 1.0}]})");
    page.reset();
    // Checked here because TearDown sees only the process that the second open starts.
    EXPECT_EQ (live.quit(), 0);

    open (setWith ({ { "Kick", false }, { "Bass", false } }));
    const auto none = find();
    ASSERT_EQ (none.count(), 1u);
    EXPECT_EQ (juce::JSON::toString (none.first(), true), R"({"ok": false, "error": "No track in Live has Tessiva on it yet."})");
    EXPECT_FALSE (page->search().isListening());
    // The page is new since the second open, so a single get_tracks line means that no meters were
    // asked for.
    const auto trace = page->bridge().getTrace();
    ASSERT_EQ (trace.size(), 1) << trace.joinIntoString ("\n");
    EXPECT_TRUE (trace[0].contains (" get_tracks ok in ")) << trace[0];
}

TEST_F (FindTrack, LiveGoingAwayWhileListeningGivesAClearAnswerAndStopsPolling)
{
    open (setWith ({ { "Kick", true }, { "Bass", true } }));
    const auto own = randomLevels (1, 0.1f, 0.9f);
    curves ({ curveOf (0, own), curveOf (1, randomLevels (2)) });
    const auto call = find();
    ASSERT_TRUE (page->search().isListening());
    for (int k = 0; k < 3; ++k)
        tickAt (k, own[(size_t) k]);
    EXPECT_EQ (state().ownLevels.size(), 3u);

    EXPECT_EQ (live.quit(), 0);
    page->tick (0.5f, 101); // a poll to a Live that is gone
    EXPECT_TRUE (O::pumpUntil ([&] { return ! state().requestInFlight; }, 15000));
    EXPECT_EQ (state().ownLevels.size(), 3u) << "a failed poll adds nothing";
    EXPECT_EQ (call.count(), 0u);

    // Takes the clock past the 6 s limit. Only three samples were heard and a verdict needs eight,
    // so the answer is the error.
    page->tick (0.5f, 6000);
    ASSERT_EQ (call.count(), 1u);
    EXPECT_EQ (juce::JSON::toString (call.first(), true), R"({"ok": false, "error": ")" + juce::String (tooFew) + "\"}");
    EXPECT_FALSE (page->search().isListening());
    EXPECT_FALSE (state().requestInFlight);

    const int sent = traceSize();
    for (int k = 0; k < 5; ++k)
        page->tick (0.5f, 200);
    O::dispatchPending();
    EXPECT_EQ (traceSize(), sent) << "nothing polls Live after the answer";
    EXPECT_EQ (call.count(), 1u);
}

TEST_F (FindTrack, ASecondFindWhileOneListensIsRefusedAndTheFirstGoesOn)
{
    open (setWith ({ { "Kick", true }, { "Bass", true }, { "Keys", false } }));
    const auto own = randomLevels (1, 0.1f, 0.9f);
    curves ({ curveOf (0, randomLevels (4)), curveOf (1, own) });

    // Sent together: the second one's tracks come back while the first listens.
    auto first = page->begin (O::options ({ { "action", "findTrack" } }));
    auto second = page->begin (O::options ({ { "action", "findTrack" } }));
    EXPECT_TRUE (O::pumpUntil ([&] { return second.count() > 0; }, 15000));
    EXPECT_EQ (juce::JSON::toString (second.first(), true), R"({"ok": false, "error": ")" + juce::String (alreadyLooking) + "\"}");
    EXPECT_TRUE (page->search().isListening());

    // Two seconds: in the first, every held meter only rises, Kick's as well as Bass's.
    for (int k = 0; k < 20; ++k)
        tickAt (k, own[(size_t) k]);

    // Sent while it listens: refused at once.
    const auto third = page->begin (O::options ({ { "action", "findTrack" } }));
    ASSERT_EQ (third.count(), 1u);
    EXPECT_EQ (juce::JSON::toString (third.first(), true), R"({"ok": false, "error": ")" + juce::String (alreadyLooking) + "\"}");
    EXPECT_EQ (state().ownLevels.size(), 20u) << "the first search keeps what it heard";

    page->tick (0.5f, 6000);
    ASSERT_EQ (first.count(), 1u);
    EXPECT_EQ (first.first()["best"].toString(), "Bass") << juce::JSON::toString (first.first());
    EXPECT_EQ ((int) first.first()["samples"], 20);
    EXPECT_EQ (second.count(), 1u);
    EXPECT_EQ (third.count(), 1u);

    // Idle again: a new search starts.
    const auto fourth = find();
    EXPECT_TRUE (page->search().isListening());
    EXPECT_EQ (fourth.count(), 0u);
}

TEST_F (FindTrack, ATrackDeletedWhileListeningReadsAsSilence)
{
    open (setWith ({ { "Kick", true }, { "Bass", false }, { "Keys", true } }));
    curves ({ curveOf (0, { 0.2f, 0.4f }), curveOf (2, { 0.7f, 0.6f }) });
    const auto call = find();
    ASSERT_TRUE (page->search().isListening());
    tickAt (0, 0.3f);
    tickAt (1, 0.3f);

    auto remove = FakeLiveProcess::opMessage ("delete_track");
    remove.getDynamicObject()->setProperty ("index", 1);
    control (remove);
    tickAt (2, 0.3f);
    ASSERT_EQ (state().trackLevels.size(), 2u);
    // Live's meters still hold 0.4 and 0.7 a tick after them.
    EXPECT_EQ (state().trackLevels[0], (std::vector<float> { 0.2f, 0.4f, 0.4f }));
    EXPECT_EQ (state().trackLevels[1], (std::vector<float> { 0.7f, 0.7f, 0.0f })) << "index 2 is past the last track now";
    EXPECT_EQ (call.count(), 0u);
}

TEST_F (FindTrack, AClosedEditorLeavesTheSearchUnanswered)
{
    open (setWith ({ { "Kick", true }, { "Bass", true } }));
    const auto call = find();
    ASSERT_TRUE (page->search().isListening());
    // A plain tick, because tickAt would wait for the poll's answer, and the poll must still be
    // under way when the owner closes.
    page->tick (0.5f, 101);
    ASSERT_TRUE (state().requestInFlight);
    page->closeOwner();

    // The poll's answer finds no search, and nothing answers the call.
    EXPECT_TRUE (O::pumpUntil ([&] { return page->bridge().getTrace().joinIntoString ("\n").contains ("get_all_meters ok"); }, 15000));
    O::dispatchPending();
    EXPECT_EQ (call.count(), 0u);
}
