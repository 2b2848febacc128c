/*
 * Chains three requests by copying: each callback owns its own copy of the step, and the results
 * gathered so far travel in it. A successful reply is stored and sendNext passes the grown copy
 * on; the last step joins all three into one answer.
 */
#include "LiveTestStep.h"

#include "LiveNativeFunction.h"

void LiveTestStep::start (LiveBridge& bridge, LiveTestStep step)
{
    // The lambda is mutable because onHello stores the reply in the captured copy.
    bridge.send ("hello", {}, [step] (const LiveBridge::Result& r) mutable { step.onHello (r); },
                  LiveNativeFunction::helloTimeoutMs);
}

void LiveTestStep::onHello (const LiveBridge::Result& result)
{
    if (! result.ok)
        return (void) pending.answer (liveResultToVar (result));
    hello = result;
    sendNext ("get_session_info", &LiveTestStep::onSession);
}

void LiveTestStep::onSession (const LiveBridge::Result& result)
{
    if (! result.ok)
        return (void) pending.answer (liveResultToVar (result));
    session = result;
    sendNext ("get_tracks", &LiveTestStep::onTracks);
}

void LiveTestStep::onTracks (const LiveBridge::Result& result)
{
    if (! result.ok)
        return (void) pending.answer (liveResultToVar (result));

    auto* answer = new juce::DynamicObject();
    answer->setProperty ("ok", true);
    // The round trip shown is that of hello alone, not the sum of the three requests.
    answer->setProperty ("rttMs", hello.rttMs);
    answer->setProperty ("error", juce::String());
    answer->setProperty ("hello", hello.value);
    answer->setProperty ("session", session.value);
    answer->setProperty ("tracks", result.value);
    pending.answer (juce::var (answer));
}

void LiveTestStep::sendNext (const juce::String& type, void (LiveTestStep::*next) (const LiveBridge::Result&))
{
    // Checked before each further request, since the owner can go while Live is still replying.
    if (pending.getOwner() == nullptr)
        return;

    auto live = bridge.lock();
    if (live == nullptr)
    {
        LiveBridge::Result closed;
        closed.error = "Bridge closed";
        pending.answer (liveResultToVar (closed));
        return;
    }

    // Copies the step after the caller has stored its result, so next finds the earlier replies in
    // place.
    live->send (type, {}, [step = *this, next] (const LiveBridge::Result& r) mutable { (step.*next) (r); },
                LiveNativeFunction::commandTimeoutMs);
}
