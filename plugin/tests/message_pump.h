// Runs the calls posted to the message thread, for tests that own it.
#pragma once

#include <juce_events/juce_events.h>

#include <functional>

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

// Runs posted calls until done() holds; false when timeoutMs passed first.
// A timer of its own wakes the loop so that the time-out is seen even when
// nothing else arrives.
inline bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMs)
{
    struct Wake : juce::Timer
    {
        void timerCallback() override {}
    } wake;
    wake.startTimer (50);

    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::dispatchNextMessageOnSystemQueue (false);
    }
    return true;
}
