// The editor's trace: stamped lines of what happened, oldest first, for debug
// dumps. Message thread.
#pragma once

#include <juce_core/juce_core.h>

#include <deque>

using TraceLines = std::deque<juce::String>;

constexpr size_t traceLinesKept = 600;

// Appends "%H:%M:%S " of the time and the text, dropping the oldest lines
// beyond 600.
inline void appendTraceLine (TraceLines& lines, const juce::String& text, const juce::Time& now)
{
    lines.push_back (now.formatted ("%H:%M:%S ") + text);
    while (lines.size() > traceLinesKept)
        lines.pop_front();
}
