// How the output's low end and the reference's add up when summed: both mid
// signals below 150 Hz (a Butterworth low-pass applied twice) and in three
// bands around 40, 70 and 120 Hz (a 0 dB band-pass, Q 1.4, applied twice),
// with their powers and cross terms smoothed over 0.6 s.
#pragma once

#include "../core/biquad.h"
#include "../core/meter_record.h"

#include <cstddef>

class LowBandAnalysis
{
public:
    static constexpr int kBands = 3;
    static constexpr float kLowPassHz = 150.0f;
    static constexpr float kBandHz[kBands] = { 40.0f, 70.0f, 120.0f };
    static constexpr float kBandQ = 1.4f;

    void design (float fs);
    void clear();

    // One frame: output mid om, reference mid rm.
    void add (float om, float rm);

    // After the block of n frames: smooths and publishes slots 9 to 16.
    void endBlock (size_t n, float fs, MeterRecord& record);

private:
    struct Pair
    {
        BiquadCascade<2> output, reference;
    };
    struct Stats
    {
        float powerOut = 0.0f, powerRef = 0.0f, cross = 0.0f;
    };
    struct Sums
    {
        double out = 0.0, ref = 0.0, cross = 0.0;
        void add (float o, float r) { out += (double) o * o; ref += (double) r * r; cross += (double) o * r; }
    };

    Pair lowPass;
    Pair bands[kBands];
    Sums lowSums, bandSums[kBands];
    Stats low, band[kBands];
};

// The dB change in power when two signals are summed rather than their powers
// added: 10 log10(max(2X + Pa + Pb, 1e-20) / (Pa + Pb)), clamped to [-60, 6];
// 0 when the geometric mean of the powers is at most 1e-12.
float low_band_sum_db (float cross, float powerA, float powerB);
