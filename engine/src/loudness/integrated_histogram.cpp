/*
 * Sorts block powers into loudness bins, then averages them in two passes: the first finds the
 * relative gate, the second takes only the bins from that gate up.
 */
#include "integrated_histogram.h"

void IntegratedHistogram::clear()
{
    for (int i = 0; i < kLoudnessBins; ++i)
    {
        counts[i] = 0;
        powers[i] = 0.0;
    }
}

void IntegratedHistogram::add (double meanSquare)
{
    // Written as a negated comparison so that a NaN is rejected too.
    if (! (meanSquare > 1e-12))
        return;
    const double lufs = loudness_of (meanSquare);
    if (! (lufs > kAbsoluteGateLufs))
        return;
    const int bin = loudness_bin (lufs);
    ++counts[bin];
    powers[bin] += meanSquare;
}

double IntegratedHistogram::integrated() const
{
    double total = 0.0, power = 0.0;
    for (int i = 0; i < kLoudnessBins; ++i)
    {
        total += counts[i];
        power += powers[i];
    }
    if (total == 0.0)
        return kNothingMeasured;

    const double mean = power / total;
    const double gate = mean > 1e-12 ? loudness_of (mean) + kRelativeGateLu : -110.0;
    // A mean of -20.04 LUFS puts the gate at -30.04, which rounds up to bin 400; bin 399 is left
    // out whole.
    const int g = loudness_gate_bin (gate);
    if (g >= kLoudnessBins)
        return kNothingMeasured;

    double gatedCount = 0.0, gatedPower = 0.0;
    for (int i = g; i < kLoudnessBins; ++i)
    {
        gatedCount += counts[i];
        gatedPower += powers[i];
    }
    return gatedCount > 0.0 ? loudness_of (gatedPower / gatedCount) : kNothingMeasured;
}
