// Runs the calls posted to the message thread, for tests that own it.
#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// The framework's own step of its Linux message loop: the shared code forbids
// modal loops, so runDispatchLoopUntil is not there.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

inline void dispatchPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}
