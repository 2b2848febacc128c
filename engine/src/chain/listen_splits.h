// The seven listen-solo bands: six fourth-order Linkwitz-Riley splits at 50,
// 250, 500, 2000, 4000 and 8000 Hz. Every band below a split also runs through
// that split's all-pass, so every band keeps the phase of the full chain and
// any set of bands sums without a notch; all seven give an all-pass of the
// input.
#pragma once

#include "../core/biquad.h"

#include <cstddef>
#include <cstdint>

class ListenSplits
{
public:
    static constexpr int kSplits = 6;
    static constexpr float kSplitHz[kSplits] = { 50.0f, 250.0f, 500.0f, 2000.0f, 4000.0f, 8000.0f };

    // Designed at reset only; each split capped at 0.49 fs.
    void design (float fs);
    void clear();

    // Both channels, in place; bit u of mask keeps band u (bit 6: above 8 kHz).
    // n is at most kChunkFrames.
    void process (float* left, float* right, size_t n, uint32_t mask);

private:
    using Lr4 = BiquadCascade<2>;

    struct Channel
    {
        Lr4 low[kSplits], high[kSplits];
        Lr4 allPassLow[kSplits][kSplits], allPassHigh[kSplits][kSplits]; // [band u][split v], v > u
    };

    Channel channels[2];
};
