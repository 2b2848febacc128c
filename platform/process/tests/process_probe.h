// Whether a process of the tests has gone, as /proc shows it.
#pragma once

#include <juce_core/juce_core.h>

// Python lines that list the descriptors open in the process as fds; to run
// first, before Python opens any of its own.
inline const char* const pythonOpenDescriptors = R"PY(
import os
fds = []
for fd in range(256):
    try:
        os.fstat(fd)
        fds.append(fd)
    except OSError:
        pass
)PY";

// Gone, or a zombie that nobody here collects.
inline bool processGone (int pid)
{
    const auto text = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
    return text.isEmpty() || text.fromLastOccurrenceOf (")", false, false).trimStart().startsWithChar ('Z');
}

// A signal is delivered when the system gets to it: a process killed a moment
// ago may still be there. Waits up to 20 s.
inline bool processGoneSoon (int pid)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;
    while (! processGone (pid))
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::Thread::yield();
    }
    return true;
}
