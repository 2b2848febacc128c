/*
 * Turns stereo blocks into smoothed power, peak and correlation figures. accumulate may run
 * several times per block and only gathers sums and maxima; endBlock then divides by n, which must
 * be the total over those calls, updates the running values, stores them and empties the block
 * state. The two free functions hold no state.
 */
#include "output_meters.h"

#include <algorithm>
#include <cmath>

float meter_correlation (float cross, float powerA, float powerB)
{
    const float norm = std::sqrt (powerA * powerB);
    // Rounding can push the quotient just past 1, hence the clamp.
    return norm > 1e-12f ? std::clamp (cross / norm, -1.0f, 1.0f) : 0.0f;
}

double meter_block_factor (size_t n, double seconds, float fs)
{
    // 480 frames at 48 kHz over 0.3 s give 480 / 14400 = 0.033; from 14400 frames on, the block's
    // mean replaces the old value entirely.
    return std::min ((double) n / (seconds * fs), 1.0);
}

void OutputMeters::clear()
{
    sumLL = sumRR = sumLR = 0.0;
    maxL = maxR = 0.0f;
    msL = msR = xLR = 0.0f;
    pkL = pkR = 0.0f;
}

void OutputMeters::accumulate (const float* left, const float* right, size_t n)
{
    double ll = 0.0, rr = 0.0, lr = 0.0;
    float ml = maxL, mr = maxR;
    for (size_t i = 0; i < n; ++i)
    {
        const float l = left[i], r = right[i];
        ll += (double) l * l;
        rr += (double) r * r;
        lr += (double) l * r;
        ml = std::max (ml, std::fabs (l));
        mr = std::max (mr, std::fabs (r));
    }
    sumLL += ll;
    sumRR += rr;
    sumLR += lr;
    maxL = ml;
    maxR = mr;
}

void OutputMeters::endBlock (size_t n, float fs, MeterRecord& record)
{
    const double k = meter_block_factor (n, 0.3, fs);
    msL = (float) (msL + (sumLL / (double) n - msL) * k);
    msR = (float) (msR + (sumRR / (double) n - msR) * k);
    xLR = (float) (xLR + (sumLR / (double) n - xLR) * k);

    // 480 frames at 48 kHz give exp(-0.01) = 0.99, so the fall per second does not depend on the
    // block size.
    const float d = (float) std::exp (-(double) n / fs);
    pkL = std::max (maxL, pkL * d);
    pkR = std::max (maxR, pkR * d);

    record.store (kMeterRmsL, std::sqrt (msL));
    record.store (kMeterRmsR, std::sqrt (msR));
    record.store (kMeterPeakL, pkL);
    record.store (kMeterPeakR, pkR);
    record.store (kMeterCorr, meter_correlation (xLR, msL, msR));

    sumLL = sumRR = sumLR = 0.0;
    maxL = maxR = 0.0f;
}
