/*
 * Turns one call from the page into work on the shared bridge, choosing the branch by its "action"
 * text. Branches that wait for Live queue a request whose callback holds the completion bound to
 * the owner, so their answer comes later; the others complete before they return. Install and
 * setPort change the bridge first and read its status afterwards, so the page gets the new
 * settings in the same answer.
 */
#include "LiveNativeFunction.h"

#include "Experiment.h"
#include "LiveTestStep.h"
#include "native/NativeOptions.h"
#include "native/PendingCompletion.h"

namespace
{
juce::var answerWithError (const juce::String& error)
{
    auto* answer = new juce::DynamicObject();
    answer->setProperty ("ok", false);
    answer->setProperty ("error", error);
    return juce::var (answer);
}

// A missing option reads as empty text, so a call without an action falls through to the
// unknown-action answer.
juce::String textOf (const juce::var* value)
{
    return value != nullptr ? value->toString() : juce::String();
}
} // namespace

juce::var liveResultToVar (const LiveBridge::Result& result)
{
    auto* answer = new juce::DynamicObject();
    answer->setProperty ("ok", result.ok);
    answer->setProperty ("rttMs", result.rttMs);
    answer->setProperty ("error", result.error);
    answer->setProperty ("result", result.value);
    return juce::var (answer);
}

LiveNativeFunction::LiveNativeFunction (std::shared_ptr<LiveBridge> b, juce::Component& o, TrackMatch& t, Experiments* e)
    : bridge (std::move (b)), owner (&o), trackMatch (&t), experiments (e)
{
    jassert (bridge != nullptr);
}

// Every branch returns as it hands the completion on, so one call reaches one handler.
void LiveNativeFunction::operator() (const juce::Array<juce::var>& args, NativeFunctionCompletion complete) const
{
    const NativeOptions options (args);
    const auto action = textOf (options.find ("action"));

    if (action == "status")
        return complete (bridge->getStatus());
    if (action == "ping")
        return ping (std::move (complete));
    if (action == "install")
        return install (options.find ("dir"), std::move (complete));
    if (action == "setPort")
        return setPort (options.find ("port"), std::move (complete));
    // The bridge goes in by reference for the first send and is stored weakly in the step; the
    // hello and session results start empty.
    if (action == "test")
        return LiveTestStep::start (*bridge, { { owner, std::move (complete) }, bridge, {}, {} });
    if (action == "command")
        return command (options.find ("type"), options.find ("params"), std::move (complete));
    if (action == "findTrack")
        return trackMatch->find (std::move (complete));
    if ((action == "experiment" || action == "experimentResolve" || action == "experimentStatus") && experiments != nullptr)
        return experiments->handleAction (action, options, std::move (complete));
    // Reached only when no experiments object was given, since the branch above takes these
    // actions otherwise.
    if (action == "experiment" || action == "experimentResolve" || action == "experimentStatus")
        return complete (answerWithError ("A/B experiments are not available in this version of Tessiva yet."));

    complete ("Unknown action: " + action);
}

void LiveNativeFunction::ping (NativeFunctionCompletion complete) const
{
    PendingCompletion<juce::Component> pending (owner, std::move (complete));
    // The bridge holds the callback in its queue, so a shared pointer captured there would let the
    // bridge keep itself alive.
    std::weak_ptr<LiveBridge> weak = bridge;
    bridge->send ("hello", {}, [pending, weak] (const LiveBridge::Result&) mutable
    {
        // The hello itself has refreshed the versions, or set the last error.
        if (auto live = weak.lock())
            pending.answer (live->getStatus());
        else
            pending.answer (answerWithError ("Bridge closed"));
    }, helloTimeoutMs);
}

void LiveNativeFunction::install (const juce::var* dir, NativeFunctionCompletion complete) const
{
    bool installed = false;
    juce::String error;

    // A folder the bridge refuses (a relative path) changes nothing and installs nothing.
    const bool folderTaken = dir == nullptr || bridge->setScriptDir (dir->toString().trim(), error);
    if (folderTaken)
    {
        // Saved before installing, so the chosen folder is kept even when the installation fails;
        // without a dir the configured folder is used and no settings are written.
        if (dir != nullptr)
            bridge->saveSettings();
        installed = bridge->installScript (error);
    }

    // Read after the attempt, so the installed version in it is the current one. The error added
    // below comes from whichever step failed, the folder or the installation.
    auto status = bridge->getStatus();
    if (auto* object = status.getDynamicObject())
    {
        object->setProperty ("installOk", installed);
        object->setProperty ("installError", installed ? juce::String() : error);
    }
    complete (status);
}

void LiveNativeFunction::setPort (const juce::var* port, NativeFunctionCompletion complete) const
{
    // Missing or not a number reads as 0, which clamps to the lowest port.
    bridge->setPort (port != nullptr ? *port : juce::var (0));
    bridge->saveSettings();

    // Only refreshes the state, the last error and the trace; an open
    // connection stays, and the new port is used from the next connect on.
    bridge->send ("ping", {}, {}, pingTimeoutMs);
    // The ping has only been queued, so this status can still show the state from before it.
    complete (bridge->getStatus());
}

void LiveNativeFunction::command (const juce::var* type, const juce::var* params, NativeFunctionCompletion complete) const
{
    PendingCompletion<juce::Component> pending (owner, std::move (complete));
    // Missing params go out as a void value, which the bridge sends as {}. A failed command is
    // answered in the same form, with ok false and the error text.
    bridge->send (textOf (type), params != nullptr ? *params : juce::var(),
                  [pending] (const LiveBridge::Result& result) mutable { pending.answer (liveResultToVar (result)); },
                  commandActionTimeoutMs);
}
