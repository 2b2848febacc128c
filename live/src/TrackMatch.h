// Find my track: a plug-in cannot ask its host which track it sits on, so it
// listens. It lists the Live tracks whose chain holds a Tessiva device, then
// for a few seconds samples this instance's own output level and every
// candidate's output meter in Live, and names the track whose level rises and
// falls with this instance's (rank correlation, so a track's fader and the
// meter's scale do not matter). Live's track meter holds each peak for a
// second, so this instance's own level is held the same way before the two
// are compared.
//
// The editor owns one; the findTrack action of tessivaLive starts it and the
// editor's timer steps it. Message thread only.
#pragma once

#include "LiveBridge.h"
#include "NativeFunction.h"
#include "events/EventClock.h"
#include "events/MeterValues.h"

#include <memory>
#include <vector>

// One search; a default record is idle.
struct TrackMatchState
{
    bool active = false;          // listening
    bool requestInFlight = false; // a meter poll is on its way
    int startMs = 0;              // millisecond counter when listening began
    int lastPollMs = 0;           // millisecond counter of the last poll
    std::vector<int> candidateIndices; // Live track index per candidate; -1 the master
    juce::StringArray candidateNames;
    std::vector<float> ownLevels;                 // this instance's level at each answered poll
    std::vector<int> ownTimesMs;                  // millisecond counter when each was sampled
    std::vector<std::vector<float>> trackLevels;  // per candidate, as long as ownLevels
    NativeFunctionCompletion pending;             // the findTrack call, while listening
};

/** Answers {ok: false, error: text}. */
void answerFindTrackError (const NativeFunctionCompletion& complete, const juce::String& text);

/** Adds a track description of get_tracks as a candidate when one of its devices is a Tessiva. */
void addTrackMatchCandidate (TrackMatchState& state, const juce::var& track, int index);

/** Ranks 0..n-1 by value, ascending; equal values rank in their order of arrival. */
std::vector<double> rankTransform (const std::vector<float>& series);

/** Each level raised to the largest sampled in the holdMs before it, a
    sample standing until the next one: what a meter that holds its peak that
    long would read. timesMs ascending, one per level; a level without one is
    left as it is. */
std::vector<float> holdPeaks (const std::vector<float>& levels, const std::vector<int>& timesMs, juce::uint32 holdMs);

/** Pearson's r over the first min(a, b) values; 0 for 3 values or fewer or a flat series. */
double pearsonCorrelation (const std::vector<double>& a, const std::vector<double>& b);

/** The answer to a search that has stopped listening: the verdict, or why there is none. */
juce::var trackMatchVerdict (const TrackMatchState& state);

class TrackMatch
{
public:
    static constexpr int tracksTimeoutMs = 6000;
    static constexpr int pollTimeoutMs = 1500;
    static constexpr juce::uint32 pollSpacingMs = 99;     // a poll goes out when more than this passed
    static constexpr juce::uint32 listenMs = 6000;        // listening ends after more than this
    static constexpr size_t maxSamples = 40;
    static constexpr size_t minSamples = 8;
    static constexpr juce::uint32 liveMeterHoldMs = 1000; // Live's track meters hold a peak this long

    TrackMatch (std::shared_ptr<LiveBridge> bridge, EventClock& clock);

    /** The findTrack action: refuses while a search listens, else asks Live
        for its tracks and goes on from there; answers once, at once or later. */
    void find (NativeFunctionCompletion complete);

    /** The editor's tick, with the meters it has just read. */
    void tick (const MeterValues& meters);

    bool isListening() const noexcept { return state.active; }
    const TrackMatchState& getState() const noexcept { return state; }

private:
    void onTracks (const LiveBridge::Result& result, NativeFunctionCompletion complete);
    void onMeters (const LiveBridge::Result& result, float level, juce::uint32 sampledMs);
    void evaluate();

    std::shared_ptr<LiveBridge> bridge;
    EventClock& clock;
    TrackMatchState state;

    JUCE_DECLARE_WEAK_REFERENCEABLE (TrackMatch)
    JUCE_DECLARE_NON_COPYABLE (TrackMatch)
};
