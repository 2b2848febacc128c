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
    void process (float* left, float* right, size_t n, uint32_t mask);

    // Four sections side by side, one per lane: the low-pass of the left and
    // right channel and the high-pass of the left and right channel of one
    // stage. Each lane computes exactly what a Biquad computes.
    typedef float Lanes __attribute__ ((vector_size (16)));
    struct QuadSection
    {
        Lanes b0, b1, b2, a1, a2;
        Lanes s1, s2;

        Lanes process (Lanes x)
        {
            const Lanes y = b0 * x + s1;
            s1 = b1 * x - a1 * y + s2;
            s2 = b2 * x - a2 * y;
            return y;
        }
    };

    // Per split u: its two stages, then two stages of the all-pass of every
    // later split v (applied to band u).
    static constexpr int kSections = 2 * (kSplits + kSplits * (kSplits - 1) / 2);

private:
    QuadSection sections[kSections];
};
