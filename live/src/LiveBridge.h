// The process-wide link to the Remote Script inside Live.
#pragma once

#include <juce_core/juce_core.h>

class LiveBridge
{
public:
    LiveBridge();
    ~LiveBridge();

    JUCE_DECLARE_NON_COPYABLE (LiveBridge)
};
