// A spectrum folded into 121 bands of 1/12 octave: band k covers
// [20 x 2^(k/12), 20 x 2^((k+1)/12)) Hz, in dB with a floor of -140. Bins in
// 20 Hz..20 kHz add their power to their band; a band that holds no bin is
// read off the spectrum at its centre.
#pragma once

#include <array>
#include <cstddef>

constexpr int kSemitoneBands = 121;

std::array<float, kSemitoneBands> toSemitoneBands (const float* bins, size_t count, double sampleRate, double fftSize);
