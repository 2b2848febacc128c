// The pitch-class profile of a power spectrum: the magnitude of every bin
// from 55 Hz to 5 kHz added to the class of its nearest equal-tempered pitch
// (A = 440 Hz), the twelve sums normalised to 1.
#pragma once

#include <cstddef>

constexpr int PITCH_CLASSES = 12; // index 0 = C, 9 = A, 11 = B

// power holds bins values for a transform of fftSize points at sampleRate.
// Writes twelve zeros for silence.
void chroma_from_power (const float* power, std::size_t bins, std::size_t fftSize, float sampleRate,
                        float* profile);
