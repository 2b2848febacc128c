// One debug dump: a new folder under the product's "debug" folder, named by
// the time and the instance, holding a picture of the window, the instance's
// state and the editor's and the Live bridge's traces. Message thread.
#pragma once

#include "DebugState.h"
#include "TraceLines.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

struct DebugDumpSources
{
    DebugStateSources state;
    const TraceLines& editorTrace;
    // The window's picture, a null image when there is none.
    std::function<juce::Image()> windowPicture;
};

namespace debugDump
{
// The "debug" folder inside the product's application-data folder.
juce::File debugFolder();

// "%Y%m%d-%H%M%S", a dash and the instance name trimmed, made a legal file
// name and cut to 64 characters.
juce::String folderName (const juce::Time& now, const juce::String& instanceName);

// The lines prefixed "editor  " and "bridge  ", sorted as text, each ended
// with a line feed.
juce::String traceText (const TraceLines& editorLines, const juce::StringArray& bridgeLines);

// Writes the dump into root and answers {ok, dir, files, screenshot}, or
// {ok: false, error} when its folder cannot be made (nothing written then).
// A written dump adds "debug dump -> " and its folder to the trace.
juce::var write (const DebugDumpSources& sources, const juce::var& page, const juce::File& root, const juce::Time& now,
                 const std::function<void (const juce::String&)>& addTrace);
} // namespace debugDump
