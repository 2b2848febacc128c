// What the snapshot status shows of a running snapshot capture.
#pragma once

#include <juce_core/juce_core.h>

struct CaptureStatus
{
    bool capturing = false;
    juce::String name;     // the capture's name while capturing
    double progress = 0.0; // 0 to 1; 0 when not capturing
    bool waiting = false;  // Live-driven and still waiting for Live's transport
    juce::String source;   // the capture's source text while capturing
};
