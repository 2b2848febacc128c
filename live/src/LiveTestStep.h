// The connection test of tessivaLive: hello, then get_session_info, then
// get_tracks, each sent by the callback of the one before. The first failure
// is the answer; a chain whose owner is gone stops without sending more.
#pragma once

#include "LiveBridge.h"
#include "native/PendingCompletion.h"

#include <memory>

struct LiveTestStep
{
    PendingCompletion<juce::Component> pending;
    std::weak_ptr<LiveBridge> bridge; // the chain must not keep the bridge alive
    LiveBridge::Result hello;
    LiveBridge::Result session;

    /** Sends hello on bridge; the answer comes from one of the steps below. */
    static void start (LiveBridge& bridge, LiveTestStep step);

    void onHello (const LiveBridge::Result& result);
    void onSession (const LiveBridge::Result& result);
    void onTracks (const LiveBridge::Result& result);

private:
    void sendNext (const juce::String& type, void (LiveTestStep::*next) (const LiveBridge::Result&));
};
