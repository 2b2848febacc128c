// Every float array the plug-in sends to the page travels as standard Base64
// ("=" padding) over the little-endian bytes of 32-bit floats; the page
// decodes floor(bytes / 4) floats back.
#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

juce::String floatsToBase64 (const float* values, size_t count);
