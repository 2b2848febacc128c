// The reference comparison: the reference's RMS and held peak, the
// correlation of output mid and reference mid, and the low-band analysis.
// Runs only on blocks that have a reference; without one every figure keeps
// its last value. Its smoothed reference power drives the level match.
#pragma once

#include "../core/meter_record.h"
#include "low_band_analysis.h"

#include <cstddef>

class ReferenceMeters
{
public:
    void design (float fs);
    void clear();

    // One chunk of processed output frames and their reference frames;
    // non-finite reference samples count as 0.
    void accumulate (const float* outLeft, const float* outRight, const float* refLeft, const float* refRight, size_t n);

    // After a block of n frames that had a reference: publishes slots 5 to 16.
    void endBlock (size_t n, float fs, MeterRecord& record);

    float referencePower() const { return powerRef; }

private:
    LowBandAnalysis lowBand;
    double sumOut = 0.0, sumRef = 0.0, sumCross = 0.0;
    float blockPeak = 0.0f;

    float powerOut = 0.0f, powerRef = 0.0f, cross = 0.0f;
    float heldPeak = 0.0f;
};
