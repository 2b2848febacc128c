// The two clocks of the editor's tick: a high-resolution one for measuring
// its own cost, and the framework's 32-bit millisecond counter that paces the
// spectrum event. Tests give their own.
#pragma once

#include <juce_core/juce_core.h>

class EventClock
{
public:
    virtual ~EventClock() = default;

    // Milliseconds, high resolution, from an arbitrary start.
    virtual double highResolutionMs() = 0;
    // Wraps every 49.7 days; readers subtract in unsigned arithmetic.
    virtual juce::uint32 millisecondCounter() = 0;

    // The framework's clocks.
    static EventClock& system();
};
