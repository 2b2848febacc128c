// Find my track's arithmetic and verdict, on level series the test writes
// into the search's record: ranks, correlation, the scores and confidence.
#include "TrackMatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <utility>

namespace
{
std::vector<float> series (std::initializer_list<float> values) { return values; }

// A record that has listened, polling every 100 ms: one own series and one
// series per candidate.
TrackMatchState listened (std::vector<float> own, std::vector<std::pair<juce::String, std::vector<float>>> candidates)
{
    TrackMatchState state;
    state.ownLevels = std::move (own);
    for (size_t k = 0; k < state.ownLevels.size(); ++k)
        state.ownTimesMs.push_back (5000 + 100 * (int) k);
    int index = 0;
    for (auto& [name, levels] : candidates)
    {
        state.candidateIndices.push_back (index++);
        state.candidateNames.add (name);
        state.trackLevels.push_back (std::move (levels));
    }
    return state;
}

// 0..n-1 with the listed positions swapped: a series whose rank correlation
// with an ascending one is 1 - 6 * (sum of squared moves) / (n (n^2 - 1)).
std::vector<float> swapped (size_t n, std::initializer_list<std::pair<size_t, size_t>> swaps)
{
    std::vector<float> values (n);
    std::iota (values.begin(), values.end(), 1.0f);
    for (auto [a, b] : swaps)
        std::swap (values[a], values[b]);
    return values;
}

std::vector<float> ascending (size_t n) { return swapped (n, {}); }

juce::StringArray namesIn (const juce::var& answer)
{
    juce::StringArray names;
    for (const auto& candidate : *answer["candidates"].getArray())
        names.add (candidate["name"].toString());
    return names;
}
} // namespace

TEST (TrackMatchArithmetic, RanksBreakTiesByArrival)
{
    const struct { std::vector<float> in; std::vector<double> ranks; } cases[] = {
        { series ({ 1, 2, 2, 3 }), { 0, 1, 2, 3 } },  // the second 2 ranks above the first
        { series ({ 0.5f, 0.1f, 0.9f }), { 1, 0, 2 } },
        { series ({ 4, 4, 4, 4 }), { 0, 1, 2, 3 } },  // a flat series ranks as a ramp
        { series ({ 3, 1, 3, 1 }), { 2, 0, 3, 1 } },
        { {}, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (rankTransform (c.in), c.ranks);
}

TEST (TrackMatchArithmetic, PearsonNeedsFourValuesAndMovement)
{
    using V = std::vector<double>;
    const struct { V a, b; double r; } cases[] = {
        { { 1, 2, 3, 4 }, { 2, 4, 6, 8 }, 1.0 },
        { { 1, 2, 3, 4 }, { 8, 6, 4, 2 }, -1.0 },
        { { 1, 2, 3, 4, 100, 200 }, { 1, 2, 3, 4 }, 1.0 },  // the first m values of each
        { { 1, 2, 3 }, { 1, 2, 3 }, 0.0 },                  // three values are too few
        { { 1, 2, 3, 4 }, { 5, 5, 5, 5 }, 0.0 },            // no movement
        { { 1, 2, 3, 4 }, { 0, 1e-5, 0, 1e-5 }, 0.0 },      // squares of at most 1e-9
        { { 1, 2, 3, 4 }, { 1, 3, 2, 4 }, 0.8 },
        { {}, {}, 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (pearsonCorrelation (c.a, c.b), c.r, 1e-12);
}

TEST (TrackMatchArithmetic, OwnPeaksAreHeldForASecondOfSampling)
{
    const int wrapped = (int) 0xffffff9cu; // the millisecond counter 100 ms before it wraps to 0
    const struct { const char* what; std::vector<float> levels; std::vector<int> timesMs; std::vector<float> held; } cases[] = {
        // The peak sampled at 100 stood until the sample at 200, and is held a second from there.
        { "held, then followed", series ({ 0.2f, 0.9f, 0.3f, 0.3f, 0.5f }), { 0, 100, 200, 1199, 1200 },
          series ({ 0.2f, 0.9f, 0.9f, 0.9f, 0.5f }) },
        { "a rise shows at once", series ({ 0.1f, 0.2f, 0.3f }), { 0, 100, 200 }, series ({ 0.1f, 0.2f, 0.3f }) },
        { "sparse polls: each stands until the next", series ({ 0.9f, 0.1f, 0.1f }), { 0, 5000, 10000 },
          series ({ 0.9f, 0.9f, 0.1f }) },
        { "across the counter's wrap", series ({ 0.9f, 0.1f, 0.1f }), { wrapped, 0, 100 }, series ({ 0.9f, 0.9f, 0.9f }) },
        { "no times, no hold", series ({ 0.9f, 0.1f }), {}, series ({ 0.9f, 0.1f }) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (holdPeaks (c.levels, c.timesMs, TrackMatch::liveMeterHoldMs), c.held) << c.what;
}

TEST (TrackMatchVerdict, ConfidentOnlyWithAClearLead)
{
    // Rank correlations with an ascending series of 11: squared moves of 22,
    // 44 and 66 give 0.9, 0.8 and 0.7.
    const auto own = ascending (11);
    const auto r09 = swapped (11, { { 0, 3 }, { 4, 5 }, { 6, 7 } });
    const auto r08 = swapped (11, { { 0, 3 }, { 4, 7 }, { 8, 10 } });
    const auto r07 = swapped (11, { { 0, 5 }, { 1, 3 }, { 6, 8 } });

    const struct { const char* name; std::vector<float> second; double secondScore; bool confident; } cases[] = {
        { "0.9 and 0.8", r08, 0.8, false },
        { "0.9 and 0.7", r07, 0.7, true },
    };
    for (const auto& c : cases)
    {
        const auto answer = trackMatchVerdict (listened (own, { { "Drums", c.second }, { "Bass", r09 } }));
        ASSERT_TRUE (answer.isObject()) << c.name;
        EXPECT_NEAR ((double) answer["candidates"][0]["score"], 0.9, 1e-12) << c.name;
        EXPECT_NEAR ((double) answer["candidates"][1]["score"], c.secondScore, 1e-12) << c.name;
        EXPECT_EQ (answer["best"].toString(), "Bass") << c.name;
        EXPECT_EQ ((bool) answer["confident"], c.confident) << c.name;
        EXPECT_EQ ((int) answer["samples"], 11) << c.name;
        EXPECT_EQ (namesIn (answer), juce::StringArray ({ "Bass", "Drums" })) << c.name;
    }

    // A lone 0.6 (squared moves of 88) leads the missing second, -1, by far.
    const auto alone = trackMatchVerdict (listened (own, { { "Keys", swapped (11, { { 0, 5 }, { 1, 4 }, { 6, 9 }, { 7, 8 } }) } }));
    EXPECT_NEAR ((double) alone["candidates"][0]["score"], 0.6, 1e-12);
    EXPECT_TRUE ((bool) alone["confident"]);
}

TEST (TrackMatchVerdict, AMeterThatNeverMovesScoresZeroAgainstADriftingOwnLevel)
{
    // The instance's level creeps up as the song builds. Ranked by arrival, a
    // silent meter's ranks are a ramp that would follow the drift almost perfectly.
    std::vector<float> own, wobbly, silent (40, 0.0f), parked (40, 0.42f), stopped;
    for (int k = 0; k < 40; ++k)
    {
        const float wobble = 0.02f * std::sin ((float) k * 1.7f);
        own.push_back (0.1f + 0.01f * (float) k + wobble);
        wobbly.push_back (0.3f + 2.0f * wobble + 0.004f * (float) k * (float) (k % 3));
        stopped.push_back (k < 20 ? own.back() : 0.0f); // its clip ended halfway
    }
    const auto answer = trackMatchVerdict (listened (own, { { "Silent", silent }, { "Parked", parked },
                                                            { "Stopped", stopped }, { "Wobbly", wobbly } }));
    EXPECT_EQ (answer["best"].toString(), "Wobbly") << juce::JSON::toString (answer);
    EXPECT_EQ (namesIn (answer)[0], "Wobbly");
    for (const auto& candidate : *answer["candidates"].getArray())
        if (candidate["name"] == "Silent" || candidate["name"] == "Parked")
            EXPECT_EQ ((double) candidate["score"], 0.0) << candidate["name"].toString();
        else if (candidate["name"] == "Stopped")
            EXPECT_LT ((double) candidate["score"], 0.0) << "silence while this instance plays on";
}

TEST (TrackMatchVerdict, TooFewSamplesOrNothingPlaying)
{
    const auto flat = std::vector<float> (40, 0.3f);
    const auto barely = series ({ 0.3f, 0.3005f, 0.3f, 0.3009f, 0.3f, 0.3f, 0.3f, 0.3f });
    const struct { std::vector<float> own; const char* error; } cases[] = {
        { {}, "Live stopped answering while I was listening." },
        { ascending (7), "Live stopped answering while I was listening." },
        { flat, "Nothing is playing through this instance. Start Live's transport and try again." },
        { barely, "Nothing is playing through this instance. Start Live's transport and try again." },
    };
    for (const auto& c : cases)
    {
        const auto answer = trackMatchVerdict (listened (c.own, { { "Kick", c.own }, { "Bass", c.own } }));
        EXPECT_EQ (juce::JSON::toString (answer, true), R"({"ok": false, "error": ")" + juce::String (c.error) + "\"}");
    }
    const auto eight = trackMatchVerdict (listened (ascending (8), { { "Kick", ascending (8) }, { "Bass", {} } }));
    EXPECT_TRUE ((bool) eight["ok"]) << "eight samples are enough";
    EXPECT_EQ ((double) eight["candidates"][1]["score"], 0.0) << "a missing series is flat";
}

TEST (TrackMatchCandidates, OnlyDescriptionsWithATessivaDeviceCount)
{
    juce::var tracks;
    ASSERT_TRUE (juce::JSON::parse (R"([
        {"name": "Kick", "devices": [{"name": "Tessiva", "tessiva": true}]},
        {"name": "Bass", "devices": [{"name": "Operator", "tessiva": false}, {"name": "x", "tessiva": 1}]},
        {"name": "Keys", "devices": [{"name": "Operator"}]},
        {"name": "Pad", "devices": []},
        {"name": "Vox", "devices": {"tessiva": true}},
        {"name": "Lead"},
        "Tessiva",
        {"name": 7, "devices": [{"tessiva": "true"}]}
    ])", tracks).wasOk());
    TrackMatchState state;
    for (int i = 0; i < tracks.size(); ++i)
        addTrackMatchCandidate (state, tracks[i], i * 10);
    EXPECT_EQ (state.candidateIndices, (std::vector<int> { 0, 10, 70 }));
    EXPECT_EQ (state.candidateNames, juce::StringArray ({ "Kick", "Bass", "7" }));
}
