/*
 * Sets the processed output against a reference, frame by frame. accumulate forms the mid of both,
 * gathers their powers and cross product, and hands the same pair to the low-band analysis;
 * endBlock smooths, stores and empties the sums, then closes the low-band block with the same n.
 */
#include "reference_meters.h"

#include "output_meters.h"

#include <algorithm>
#include <cmath>

namespace
{
// A single NaN or infinity would otherwise stay in the smoothed powers and in the recursive
// filters until they are cleared.
float finiteOrZero (float v) { return std::isfinite (v) ? v : 0.0f; }
} // namespace

void ReferenceMeters::design (float fs)
{
    lowBand.design (fs);
}

void ReferenceMeters::clear()
{
    lowBand.clear();
    sumOut = sumRef = sumCross = 0.0;
    blockPeak = 0.0f;
    powerOut = powerRef = cross = 0.0f;
    heldPeak = 0.0f;
}

void ReferenceMeters::accumulate (const float* outLeft, const float* outRight, const float* refLeft,
                                  const float* refRight, size_t n)
{
    for (size_t i = 0; i < n; ++i)
    {
        const float rl = finiteOrZero (refLeft[i]);
        const float rr = finiteOrZero (refRight[i]);
        const float rm = (rl + rr) * 0.5f;
        const float om = (outLeft[i] + outRight[i]) * 0.5f;
        // Taken from the channels rather than the mid, where opposite signals would cancel to 0.
        blockPeak = std::max (blockPeak, std::max (std::fabs (rl), std::fabs (rr)));
        sumOut += (double) om * om;
        sumRef += (double) rm * rm;
        sumCross += (double) om * rm;
        lowBand.add (om, rm);
    }
}

void ReferenceMeters::endBlock (size_t n, float fs, MeterRecord& record)
{
    const double k = meter_block_factor (n, 0.3, fs);
    powerOut = (float) (powerOut + (sumOut / (double) n - powerOut) * k);
    powerRef = (float) (powerRef + (sumRef / (double) n - powerRef) * k);
    // All three terms use the same k, which keeps the cross term within the geometric mean of the
    // powers, apart from rounding.
    cross = (float) (cross + (sumCross / (double) n - cross) * k);
    heldPeak = std::max (blockPeak, heldPeak * (float) std::exp (-(double) n / fs));
    sumOut = sumRef = sumCross = 0.0;
    blockPeak = 0.0f;

    record.store (kMeterRefRms, std::sqrt (powerRef));
    record.store (kMeterRefPeak, heldPeak);
    record.store (kMeterRefCorr, meter_correlation (cross, powerOut, powerRef));
    record.store (kMeterRefActive, 1.0f);
    lowBand.endBlock (n, fs, record);
}
