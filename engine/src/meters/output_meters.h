// Level meters of the processed output: RMS smoothed over 0.3 s, sample
// peaks held and falling by a factor e per second, and the left/right
// correlation.
#pragma once

#include "../core/meter_record.h"

#include <cstddef>

class OutputMeters
{
public:
    void clear();

    void accumulate (const float* left, const float* right, size_t n);

    // After the block of n frames: smooths, holds and publishes slots 0 to 4.
    void endBlock (size_t n, float fs, MeterRecord& record);

private:
    // Block sums; double so a long block keeps its small terms.
    double sumLL = 0.0, sumRR = 0.0, sumLR = 0.0;
    float maxL = 0.0f, maxR = 0.0f;

    float msL = 0.0f, msR = 0.0f, xLR = 0.0f;
    float pkL = 0.0f, pkR = 0.0f;
};

// xy / sqrt(xx * yy) clamped to [-1, 1]; 0 when the geometric mean of the two
// powers is at most 1e-12.
float meter_correlation (float cross, float powerA, float powerB);

// The smoothing factor of a block of n frames for a time constant of
// seconds: min(n / (seconds * fs), 1).
double meter_block_factor (size_t n, double seconds, float fs);
