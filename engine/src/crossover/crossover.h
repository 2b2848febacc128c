// The three-band Linkwitz-Riley crossover with band gains and solos: fourth
// order (24 dB per octave, two Butterworth sections per filter) or eighth
// order (48 dB per octave, four sections). The low band also runs through the
// high split's all-pass, so the three bands sum to an all-pass of the input.
#pragma once

#include "../core/biquad.h"

#include <cstddef>

class Crossover
{
public:
    enum Band { kLow = 0, kMid = 1, kHigh = 2 };

    // Section Qs: LR4 is a Butterworth pair squared; LR8 the two sections of
    // a fourth-order Butterworth filter, squared.
    static constexpr float kQ24[2] = { 0.70710677f, 0.70710677f };
    static constexpr float kQ48[4] = { 0.541196f, 1.306563f, 0.541196f, 1.306563f };

    // design_crossover. A change of slope first clears every state; a change
    // of frequency keeps them.
    void design (float lowHz, float highHz, bool slope48, float fs);
    bool needsRedesign (float lowHz, float highHz, bool slope48) const;
    void clear();

    float gain[3] = { 1.0f, 1.0f, 1.0f };
    bool solo[3] = { false, false, false };

    // No solo and every band gain within 0.0001 of 1: the block skips the
    // crossover and its states stand still.
    bool bypassed() const;

    void process (float* left, float* right, size_t n);

    float lowHz() const { return low; }
    float highHz() const { return high; }
    bool slope48() const { return steep; }

private:
    using Cascade = BiquadCascade<4>;

    struct Channel
    {
        Cascade lowPassLow, highPassLow;         // A and B, at the low split
        Cascade lowPassHighOfLow, highPassHighOfLow; // C and D on the low part
        Cascade lowPassHighOfRest;               // C on the part above the low split: the mid band
        Cascade highPassHighOfRest;              // D on the same: the high band
    };

    Channel channels[2];
    float low = 0.0f, high = 0.0f;
    bool steep = false;
    bool designed = false;
};
