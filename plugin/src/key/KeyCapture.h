// One step of the key capture, run on every spectrum event once the event's
// live chroma is in: it starts an armed capture, sums the profiles while one
// runs and, when its length has passed, names the key of what it heard.
#pragma once

#include <juce_core/juce_core.h>

struct KeyCaptureState;

// `now` is the framework's 32-bit millisecond counter; it may wrap mid-capture.
void keyCaptureTick (KeyCaptureState& capture, juce::uint32 now);
