// The float arrays of a stored snapshot: read back from their Base64 text,
// and put onto the bin grid of the analyser that shows them.
#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <vector>

// Strict standard Base64 (A-Z a-z 0-9 + /, "=" padding) of little-endian
// 32-bit floats. Any other character (white space too), "=" as the first or
// second character of a group, a character after "=" in its group, or a last
// group shorter than four makes the whole result empty. Padding in the middle
// is accepted; 1 to 3 bytes left over after the last whole float are dropped.
std::vector<float> base64ToFloats (const juce::String& text);

// Fills destination with count values: the source (dB per bin, value k at
// k x sourceRate / sourceBlock Hz) read by linear interpolation at each
// destination bin's frequency (i x targetRate / targetBlock Hz), past the
// source's last bin its last value, tilted by tilt dB per octave about 1 kHz
// (bins at 1 Hz or below untilted). All -140 dB when the source has fewer than
// two values or a rate or block is not positive.
void resampleSpectrum (const std::vector<float>& source, double sourceRate, int sourceBlock, float* destination,
                       size_t count, double targetRate, int targetBlock, float tilt);
