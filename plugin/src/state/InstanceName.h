// Names an instance bears until the user names it: the product name, alone or
// with the number the peer registry gave it.
#pragma once

#include <juce_core/juce_core.h>

// True for an empty name, "Tessiva", and "Tessiva " followed only by decimal
// digits, after trimming white space at both ends.
bool isDefaultInstanceName (const juce::String& name);
