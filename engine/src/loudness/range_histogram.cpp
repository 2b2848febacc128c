/*
 * Estimates the loudness range by counting short-term values in bins, dropping those below a
 * relative gate and subtracting a low percentile from a high one. Results are differences of bin
 * centres.
 */
#include "range_histogram.h"

#include <algorithm>

void RangeHistogram::clear()
{
    for (auto& c : counts)
        c = 0;
}

void RangeHistogram::add (double shortTermLufs)
{
    if (shortTermLufs > kAbsoluteGateLufs)
        ++counts[loudness_bin (shortTermLufs)];
}

double RangeHistogram::range() const
{
    double total = 0.0, weighted = 0.0;
    for (int i = 0; i < kLoudnessBins; ++i)
    {
        total += counts[i];
        weighted += counts[i] * loudness_bin_centre (i);
    }
    if (total < 2.0)
        return 0.0;

    // The gate starts from the mean of the loudness values themselves, not of their powers as in
    // the integrated histogram.
    const int g = loudness_gate_bin (weighted / total + kRelativeGateLu);
    if (g >= kLoudnessBins)
        return 0.0;

    uint64_t gated = 0;
    for (int i = g; i < kLoudnessBins; ++i)
        gated += counts[i];
    if (gated < 2)
        return 0.0;

    // ceil(0.10 n) and ceil(0.95 n) in integers: 0.1 * 30 is 3.0000000000000004
    // in double, which would move the low percentile up one value.
    const uint64_t lo = (gated * kLowPercent + 99) / 100;
    // For 30 gated values lo is 3 and hi is 29, counted from the quietest.
    const uint64_t hi = (gated * kHighPercent + 99) / 100;
    uint64_t running = 0;
    double low = 0.0, high = 0.0;
    bool lowFound = false;
    for (int i = g; i < kLoudnessBins; ++i)
    {
        running += counts[i];
        // Both ranks can fall in the same bin, which gives a range of 0.
        if (! lowFound && running >= lo)
        {
            low = loudness_bin_centre (i);
            lowFound = true;
        }
        if (running >= hi)
        {
            high = loudness_bin_centre (i);
            break;
        }
    }
    return std::max (high - low, 0.0);
}
