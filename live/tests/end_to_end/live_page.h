// The page's side of the Live link, for the end-to-end tests and the
// benchmark: a temporary HOME whose live-bridge.json points the bridge at a
// port before the bridge reads it, one plug-in instance with the
// native-function table bound to it, a plain component standing for the
// editor with its find-my-track search on a clock the test moves, and calls
// of tessivaLive that run the message loop until answered.
#pragma once

#include "LiveBridge.h"
#include "TessivaAudioProcessor.h"
#include "TrackMatch.h"
#include "manual_clock.h"
#include "native/NativeFunctionTable.h"
#include "temporary_home.h"

#include <functional>
#include <memory>

#include <string>
#include <utility>
#include <vector>

/** The keys of an object in their order, joined by commas. */
juce::String keysOf (const juce::var& object);

/** A temporary HOME for as long as it lives. */

/** The answers one call received, shared with its completion. */
struct LiveCall
{
    std::shared_ptr<std::vector<juce::var>> answers = std::make_shared<std::vector<juce::var>>();

    size_t count() const { return answers->size(); }
    juce::var first() const { return answers->empty() ? juce::var() : answers->front(); }
};

class LivePage
{
public:
    explicit LivePage (int port);
    ~LivePage();

    /** The options object {key: value, ...}. */
    static juce::var options (std::initializer_list<std::pair<const char*, juce::var>> members);

    /** Calls tessivaLive with these arguments and returns without waiting. */
    LiveCall begin (const juce::Array<juce::var>& args);
    LiveCall begin (const juce::var& options) { return begin (juce::Array<juce::var> { options }); }

    /** Calls tessivaLive and runs the message loop until it is answered (void
        when it was not within timeoutMs), then once more to catch a second answer. */
    juce::var call (const juce::var& options, int timeoutMs = 20000, size_t* numAnswers = nullptr);

    /** Runs the message loop until done() holds; false when timeoutMs passed. */
    static bool pumpUntil (const std::function<bool()>& done, int timeoutMs);
    static void dispatchPending();

    /** The editor closes, and its search with it: calls already made stay
        unanswered. No call may follow. */
    void closeOwner()
    {
        owner.reset();
        trackMatch.reset();
    }

    /** The editor's tick after ms more: the search sees this own output level. */
    void tick (float level, juce::uint32 ms = 0);
    juce::uint32 now() const { return clock.counter; } // the search's millisecond counter
    const TrackMatch& search() const { return *trackMatch; }

    LiveBridge& bridge() { return *processor->liveBridge; }
    juce::File homeFolder() const { return home.folder(); }

private:
    juce::ScopedJuceInitialiser_GUI gui;
    TemporaryHome home;
    std::unique_ptr<TessivaAudioProcessor> processor;
    ScopeSettings scope;
    AnalyserSettings analyser;
    AnalyserRequests requests;
    PeerCache peers;
    KeyCaptureState keyCapture;
    std::unique_ptr<juce::Component> owner = std::make_unique<juce::Component>();
    ManualClock clock;
    std::unique_ptr<TrackMatch> trackMatch;
    std::unique_ptr<NativeCoreContext> context;
    NativeFunction tessivaLive;

    JUCE_DECLARE_NON_COPYABLE (LivePage)
};
