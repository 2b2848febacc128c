// The editor's two clocks, moved by the test.
#pragma once

#include "events/EventClock.h"

struct ManualClock : EventClock
{
    double hiResMs = 0.0;
    juce::uint32 counter = 1000000;

    double highResolutionMs() override { return hiResMs; }
    juce::uint32 millisecondCounter() override { return counter; }
};
