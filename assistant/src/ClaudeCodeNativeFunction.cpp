/*
 * Maps the page's request to the runner by its "action" and completes each call exactly once,
 * before returning. A status is answered from ClaudeCode's static function; the other actions go
 * to the runner in the owner's slot, which this object points to but does not own.
 */
#include "ClaudeCodeNativeFunction.h"

#include "native/NativeOptions.h"

namespace
{
juce::var answer (bool ok, const juce::String* error)
{
    // The var takes its reference at once and keeps the object alive. A null error leaves the
    // property out, while a run that started carries an empty one.
    auto* object = new juce::DynamicObject();
    juce::var result (object);
    object->setProperty ("ok", ok);
    if (error != nullptr)
        object->setProperty ("error", *error);
    return result;
}
} // namespace

ClaudeCodeNativeFunction::ClaudeCodeNativeFunction (std::unique_ptr<ClaudeCode>& slot, ClaudeCode::EventSink sink)
    : runner (&slot), onEvent (std::move (sink))
{
}

ClaudeCode& ClaudeCodeNativeFunction::runnerMadeIfNeeded() const
{
    // An existing runner is reused, so a "stop" reaches the same child process that an earlier
    // "run" started.
    if (*runner == nullptr)
        *runner = std::make_unique<ClaudeCode> (onEvent);
    return **runner;
}

void ClaudeCodeNativeFunction::operator() (const juce::Array<juce::var>& args, NativeFunctionCompletion complete) const
{
    const NativeOptions options (args);
    const auto* action = options.find ("action");
    const auto name = action != nullptr ? action->toString() : juce::String();

    // Answered before the runner is asked for, so polling the status creates no thread object. A
    // missing action counts as "" and ends as unknown below.
    if (name == "status")
        return complete (ClaudeCode::getStatus());

    auto& claudeCode = runnerMadeIfNeeded();
    if (name == "run")
    {
        const auto error = claudeCode.start (args[0]); // an object: it named the action
        return complete (answer (error.isEmpty(), &error));
    }
    if (name == "stop")
    {
        claudeCode.stop();
        return complete (answer (true, nullptr));
    }
    const auto error = "Unknown action: " + name;
    complete (answer (false, &error));
}
