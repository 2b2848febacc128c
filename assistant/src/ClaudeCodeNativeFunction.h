// morvClaudeCode: whether Claude Code is set up ("status"), one run of it
// ("run") and stopping that run ("stop"), all answered at once; the run's
// output reaches the page as morvClaudeCode events. The runner is made on the
// first call that is not "status" and lives as long as its owner's slot.
// Message thread only.
#pragma once

#include "ClaudeCode.h"
#include "NativeFunction.h"

#include <memory>

class ClaudeCodeNativeFunction
{
public:
    // runner: the owner's slot, which outlives this function; onEvent: what
    // the runner it makes delivers its payloads to.
    ClaudeCodeNativeFunction (std::unique_ptr<ClaudeCode>& runner, ClaudeCode::EventSink onEvent);

    void operator() (const juce::Array<juce::var>& args, NativeFunctionCompletion complete) const;

private:
    ClaudeCode& runnerMadeIfNeeded() const;

    std::unique_ptr<ClaudeCode>* runner;
    ClaudeCode::EventSink onEvent;
};
