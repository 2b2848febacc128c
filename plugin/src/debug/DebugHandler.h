// tessivaDebug: the page's trace lines, debug dumps and opening a dump's
// folder. Every call is answered at once. Message thread.
#pragma once

#include "NativeFunction.h"

#include <juce_core/juce_core.h>

#include <functional>

struct DebugActions
{
    std::function<void (const juce::String&)> addTrace;
    std::function<juce::var (const juce::var& page)> dump;
    // Only folders inside it are ever opened.
    juce::File debugFolder;
};

namespace native
{
// {action: "trace", line} -> true; {action: "dump", page} -> the dump result;
// {action: "open", dir} -> true; anything else -> "Unknown action: " and the action.
void handleDebug (const juce::Array<juce::var>& args, NativeFunctionCompletion complete, const DebugActions& actions);

// Opens dir in the desktop's file browser when it is a folder whose real
// path lies inside the real path of the debug folder; false when refused.
bool openDumpFolder (const juce::File& debugFolder, const juce::String& dir);
} // namespace native
