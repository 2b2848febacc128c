/*
 * Finds the track by comparing two level series gathered side by side. A find asks Live for its
 * tracks and collects the candidates; none or one is answered at once, more start the listening.
 * From then on each tick either polls Live's meters or ends the search, and each good reply adds
 * one sample to this instance's series and to every candidate's. The verdict holds the peaks of
 * the own series, ranks both sides and correlates them. All of this shares one state record, whose
 * active flag decides whether ticks and replies count.
 */
#include "TrackMatch.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace
{
constexpr float silentOwnRange = 0.001f;  // below this the instance played nothing
constexpr double flatSeries = 1e-9;        // a series that moves less never correlates
constexpr double confidentScore = 0.5;
constexpr double confidentLead = 0.15;

const char* const alreadyLooking = "Already looking.";
const char* const noCandidate = "No track in Live has Tessiva on it yet.";
const char* const tooFewSamples = "Live stopped answering while I was listening.";
const char* const nothingPlaying = "Nothing is playing through this instance. Start Live's transport and try again.";

// The empty case must return early, because the iterators found for an empty series may not be
// dereferenced.
float rangeOf (const std::vector<float>& series)
{
    if (series.empty())
        return 0.0f;
    const auto [lowest, highest] = std::minmax_element (series.begin(), series.end());
    return *highest - *lowest;
}

// A null index leaves the property out, as in the answer for a single candidate.
juce::var candidateVar (const juce::String& name, const int* index, double score)
{
    auto* candidate = new juce::DynamicObject();
    candidate->setProperty ("name", name);
    if (index != nullptr)
        candidate->setProperty ("index", *index);
    candidate->setProperty ("score", score);
    return juce::var (candidate);
}

juce::var foundVar (const juce::String& best, bool confident, int samples, juce::Array<juce::var> candidates)
{
    auto* answer = new juce::DynamicObject();
    answer->setProperty ("ok", true);
    answer->setProperty ("best", best);
    answer->setProperty ("confident", confident);
    answer->setProperty ("samples", samples);
    answer->setProperty ("candidates", std::move (candidates));
    return juce::var (answer);
}

juce::var errorVar (const juce::String& text)
{
    auto* answer = new juce::DynamicObject();
    answer->setProperty ("ok", false);
    answer->setProperty ("error", text);
    return juce::var (answer);
}

// One candidate's level in a get_all_meters result; what cannot be read is 0.
float levelOf (const juce::var& meters, int index)
{
    // Index -1 is the marker the master was added with; it has its own entry outside the tracks
    // array.
    if (index == -1)
        return (float) (double) meters["master"];
    const auto* tracks = meters["tracks"].getArray();
    if (tracks == nullptr || index < 0 || index >= tracks->size())
        return 0.0f; // a track deleted while listening
    return (float) (double) tracks->getReference (index)["level"];
}
} // namespace

void answerFindTrackError (const NativeFunctionCompletion& complete, const juce::String& text)
{
    if (complete)
        complete (errorVar (text));
}

void addTrackMatchCandidate (TrackMatchState& state, const juce::var& track, int index)
{
    if (! track.isObject())
        return;
    const auto* devices = track["devices"].getArray();
    if (devices == nullptr)
        return;
    const bool hasTessiva = std::any_of (devices->begin(), devices->end(),
                                         [] (const juce::var& device) { return (bool) device["tessiva"]; });
    if (! hasTessiva)
        return;
    // Index and name are added together, so one position identifies a candidate in both lists and
    // later in trackLevels.
    state.candidateIndices.push_back (index);
    state.candidateNames.add (track["name"].toString());
}

std::vector<double> rankTransform (const std::vector<float>& series)
{
    std::vector<size_t> order (series.size());
    std::iota (order.begin(), order.end(), size_t { 0 });
    // Sorts positions rather than values: levels 0.2, 0.5, 0.2 give the order 0, 2, 1 and so the
    // ranks 0, 2, 1. The stable sort keeps equal levels in their order of arrival.
    std::stable_sort (order.begin(), order.end(), [&series] (size_t a, size_t b) { return series[a] < series[b]; });

    std::vector<double> ranks (series.size());
    for (size_t k = 0; k < order.size(); ++k)
        ranks[order[k]] = (double) k;
    return ranks;
}

std::vector<float> holdPeaks (const std::vector<float>& levels, const std::vector<int>& timesMs, juce::uint32 holdMs)
{
    // Maxima are taken from the untouched levels, not from this copy; reading held values would
    // pass a peak on from sample to sample far beyond holdMs. With samples every 100 ms and a hold
    // of 1000, the one at 1200 ms reaches back to the one at 200 ms, which stood until 300; the
    // one at 100 ms stood until 200, exactly 1000 before, and is left out.
    auto held = levels;
    const size_t n = std::min (levels.size(), timesMs.size());
    // Sample j stood until sample j + 1, which came less than holdMs before k.
    for (size_t k = 1; k < n; ++k)
        for (size_t j = k; j-- > 0 && (juce::uint32) timesMs[k] - (juce::uint32) timesMs[j + 1] < holdMs;)
            held[k] = std::max (held[k], levels[j]);
    return held;
}

double pearsonCorrelation (const std::vector<double>& a, const std::vector<double>& b)
{
    const size_t m = std::min (a.size(), b.size());
    if (m <= 3)
        return 0.0;

    const double meanA = std::accumulate (a.begin(), a.begin() + (std::ptrdiff_t) m, 0.0) / (double) m;
    const double meanB = std::accumulate (b.begin(), b.begin() + (std::ptrdiff_t) m, 0.0) / (double) m;
    double sa = 0.0, sb = 0.0, c = 0.0;
    for (size_t i = 0; i < m; ++i)
    {
        const double da = a[i] - meanA, db = b[i] - meanB;
        sa += da * da;
        sb += db * db;
        c += da * db;
    }
    // Both sums must exceed the threshold, which also keeps the division away from zero.
    return sa > flatSeries && sb > flatSeries ? c / std::sqrt (sa * sb) : 0.0;
}

juce::var trackMatchVerdict (const TrackMatchState& state)
{
    const auto n = state.ownLevels.size();
    // The checks below run in a fixed order: too few samples is reported before silence, so a
    // short recording is not mistaken for a quiet instance.
    const float range = n >= 4 ? rangeOf (state.ownLevels) : 0.0f;
    if (n < TrackMatch::minSamples)
        return errorVar (tooFewSamples);
    if (range < silentOwnRange)
        return errorVar (nothingPlaying);

    // Live's meters hold each peak for a second: this instance's level, compared
    // raw, would fall while the meter of its own track still stands.
    const auto ownRanks = rankTransform (holdPeaks (state.ownLevels, state.ownTimesMs, TrackMatch::liveMeterHoldMs));
    // Each score carries its candidate's position, because sorting would otherwise lose the link
    // to name and index.
    std::vector<std::pair<double, size_t>> scored;
    for (size_t i = 0; i < state.candidateIndices.size(); ++i)
    {
        const auto& levels = i < state.trackLevels.size() ? state.trackLevels[i] : std::vector<float>();
        // Ranks of a flat series are its order of arrival, a ramp that would
        // correlate with any own level that drifts; a meter that never moved scores 0.
        const double score = (double) rangeOf (levels) <= flatSeries ? 0.0 : pearsonCorrelation (ownRanks, rankTransform (levels));
        scored.emplace_back (score, i);
    }
    // Highest score first; ties keep the order in which the candidates were added, with the master
    // last.
    std::stable_sort (scored.begin(), scored.end(), [] (const auto& a, const auto& b) { return a.first > b.first; });
    if (scored.empty())
        return errorVar (noCandidate);

    const double best = scored[0].first;
    // A lone candidate is measured against -1, the lowest possible correlation, so only its own
    // score decides. With two at 0.8 and 0.7 the best passes 0.5, but its lead of about 0.1 is
    // below 0.15, so it is named without confidence.
    const double second = scored.size() > 1 ? scored[1].first : -1.0;
    juce::Array<juce::var> candidates;
    for (const auto& [score, i] : scored)
        candidates.add (candidateVar (state.candidateNames[(int) i], &state.candidateIndices[i], score));
    return foundVar (state.candidateNames[(int) scored[0].second], best >= confidentScore && best - second >= confidentLead,
                     (int) n, std::move (candidates));
}

//==============================================================================
TrackMatch::TrackMatch (std::shared_ptr<LiveBridge> b, EventClock& c) : bridge (std::move (b)), clock (c)
{
    jassert (bridge != nullptr);
}

void TrackMatch::find (NativeFunctionCompletion complete)
{
    if (state.active)
        return answerFindTrackError (complete, alreadyLooking);

    // The reply can arrive after this object is gone, so the callback holds a weak reference and
    // not this.
    juce::WeakReference<TrackMatch> self (this);
    bridge->send ("get_tracks", {}, [self, complete = std::move (complete)] (const LiveBridge::Result& result) mutable
    {
        // Gone with its editor: the call stays unanswered.
        if (auto* match = self.get())
            match->onTracks (result, std::move (complete));
    }, tracksTimeoutMs);
}

void TrackMatch::onTracks (const LiveBridge::Result& result, NativeFunctionCompletion complete)
{
    if (! result.ok)
        return answerFindTrackError (complete, result.error);
    // Two finds sent before either had its tracks: the first listens, and
    // resetting its record now would drop its call unanswered.
    if (state.active)
        return answerFindTrackError (complete, alreadyLooking);

    // Clears the samples and candidates of the previous search before new ones are added.
    state = TrackMatchState {};
    if (const auto* tracks = result.value["tracks"].getArray())
        for (const auto& track : *tracks)
            addTrackMatchCandidate (state, track, (int) track["index"]);
    addTrackMatchCandidate (state, result.value["master"], -1);

    if (state.candidateIndices.empty())
        return answerFindTrackError (complete, noCandidate);
    if (state.candidateIndices.size() == 1)
    {
        // With a single candidate there is nothing to compare, so it is named as confident with 0
        // samples, and listening never starts.
        const auto name = state.candidateNames[0];
        if (complete)
            complete (foundVar (name, true, 0, { candidateVar (name, nullptr, 1.0) }));
        return;
    }

    // One empty series per candidate must exist before active is set, since onMeters writes to
    // them by position.
    state.trackLevels.assign (state.candidateIndices.size(), {});
    state.startMs = (int) clock.millisecondCounter();
    state.pending = std::move (complete);
    state.active = true;
}

void TrackMatch::tick (const MeterValues& meters)
{
    if (! state.active)
        return;

    // Unsigned differences, so a wrap of the counter does not stall a search.
    const juce::uint32 now = clock.millisecondCounter();
    // Whichever limit comes first ends the search. Polls are at least 100 ms apart, so 40 samples
    // take about 4 seconds or more; slow replies leave fewer by the time limit.
    if (now - (juce::uint32) state.startMs > listenMs || state.ownLevels.size() >= maxSamples)
        return evaluate();
    // One poll at a time: a slow reply delays the next poll instead of letting requests pile up in
    // the bridge's queue.
    if (state.requestInFlight || now - (juce::uint32) state.lastPollMs <= pollSpacingMs)
        return;

    state.requestInFlight = true;
    state.lastPollMs = (int) now;
    // Own level and time are taken when the poll is sent and travel with the callback, so the
    // reply's delay does not shift them.
    const float level = std::max (meters[kMeterPeakL], meters[kMeterPeakR]);
    juce::WeakReference<TrackMatch> self (this);
    bridge->send ("get_all_meters", {}, [self, level, now] (const LiveBridge::Result& result)
    {
        if (auto* match = self.get())
            match->onMeters (result, level, now);
    }, pollTimeoutMs);
}

void TrackMatch::onMeters (const LiveBridge::Result& result, float level, juce::uint32 sampledMs)
{
    // Cleared before the checks below, or a failed poll would block all further ones.
    state.requestInFlight = false;
    // A failed poll adds nothing; the next tick polls again.
    if (! state.active || ! result.ok)
        return;

    // Own level, time and every candidate's level are added in the same call, which keeps all
    // series equally long and sample k the same poll in each.
    state.ownLevels.push_back (level);
    state.ownTimesMs.push_back ((int) sampledMs);
    for (size_t i = 0; i < state.candidateIndices.size(); ++i)
        state.trackLevels[i].push_back (levelOf (result.value, state.candidateIndices[i]));
}

void TrackMatch::evaluate()
{
    // The search is idle and its completion moved out before the answer is given, so a completion
    // that starts another find is not refused and cannot be called twice.
    state.active = false;
    const auto verdict = trackMatchVerdict (state);
    if (auto pending = std::exchange (state.pending, {}))
        pending (verdict);
}
