// tessivaLive: the page's one door to Live. The link's status, installing the
// Remote Script, the port, a connection test, find my track and every Live
// command of the page and the Assistant go through it.
//
// Status, install, setPort and unknown actions are answered at once; ping,
// test, command and findTrack answer when Live has (findTrack after
// listening, TrackMatch.h), on the message thread, and not at all once the
// owner (the editor) is gone. Message thread only.
#pragma once

#include "LiveBridge.h"
#include "NativeFunction.h"
#include "TrackMatch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Experiments;

/** The page form of a bridge result: {ok, rttMs, error, result}, in this order. */
juce::var liveResultToVar (const LiveBridge::Result& result);

class LiveNativeFunction
{
public:
    static constexpr int helloTimeoutMs = 2500;
    static constexpr int pingTimeoutMs = 1000;
    static constexpr int commandTimeoutMs = 6000; // the test steps
    // Above the script's own 8 s, so a slow load, search or conversion is
    // answered by the script (done, or its time-out) rather than called failed
    // here after Live did it.
    static constexpr int commandActionTimeoutMs = 10000;

    /** owner bounds the answers that come later; it and trackMatch (the
        owner's search) must outlive this object, not the requests it sends. */
    LiveNativeFunction (std::shared_ptr<LiveBridge> bridge, juce::Component& owner, TrackMatch& trackMatch,
                        Experiments* experiments = nullptr);

    void operator() (const juce::Array<juce::var>& args, NativeFunctionCompletion complete) const;

private:
    void ping (NativeFunctionCompletion complete) const;
    void install (const juce::var* dir, NativeFunctionCompletion complete) const;
    void setPort (const juce::var* port, NativeFunctionCompletion complete) const;
    void command (const juce::var* type, const juce::var* params, NativeFunctionCompletion complete) const;

    std::shared_ptr<LiveBridge> bridge;
    juce::Component* owner;
    TrackMatch* trackMatch;
    Experiments* experiments; // the owner's A/B experiments; without them the three actions are unavailable
};
