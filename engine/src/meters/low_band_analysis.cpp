/*
 * Compares how two mono signals add up in the low end. Output and reference pass through filters
 * of equal design, so the filters' phase shift is common to both and leaves their relation intact.
 * Per-frame products collect in double sums, which endBlock turns into smoothed mean powers and
 * cross terms before it stores the figures. Its n must be the number of frames added since the
 * previous endBlock.
 */
#include "low_band_analysis.h"

#include "output_meters.h"

#include <algorithm>
#include <cmath>

float low_band_sum_db (float cross, float powerA, float powerB)
{
    // Written as a negated "greater than" so that a NaN also ends in 0.
    if (! (std::sqrt (powerA * powerB) > 1e-12f))
        return 0.0f;
    // Equal powers P with cross P give 4P / 2P, or +3 dB; with cross -P the sum is 0, and the
    // 1e-20 floor keeps the logarithm finite until the clamp makes it -60.
    const double db = 10.0 * std::log10 (std::max (2.0 * cross + powerA + powerB, 1e-20) / ((double) powerA + powerB));
    return (float) std::clamp (db, -60.0, 6.0);
}

void LowBandAnalysis::design (float fs)
{
    const auto lp = cookbook::lowPass (kLowPassHz, cookbook::kButterworthQ, fs);
    lowPass.output.setAll (lp);
    lowPass.reference.setAll (lp);
    for (int i = 0; i < kBands; ++i)
    {
        const auto bp = cookbook::bandPass (kBandHz[i], kBandQ, fs);
        bands[i].output.setAll (bp);
        bands[i].reference.setAll (bp);
    }
}

void LowBandAnalysis::clear()
{
    lowPass.output.clear();
    lowPass.reference.clear();
    for (auto& b : bands)
    {
        b.output.clear();
        b.reference.clear();
    }
    lowSums = Sums();
    low = Stats();
    for (int i = 0; i < kBands; ++i)
    {
        bandSums[i] = Sums();
        band[i] = Stats();
    }
}

void LowBandAnalysis::add (float om, float rm)
{
    lowSums.add (lowPass.output.process (om), lowPass.reference.process (rm));
    for (int i = 0; i < kBands; ++i)
        bandSums[i].add (bands[i].output.process (om), bands[i].reference.process (rm));
}

namespace
{
void follow (float& value, double sum, size_t n, double k)
{
    // Needs n above 0: 0 / 0 would put a NaN into value, and each later step would carry it on.
    value = (float) (value + (sum / (double) n - value) * k);
}
} // namespace

void LowBandAnalysis::endBlock (size_t n, float fs, MeterRecord& record)
{
    const double k6 = meter_block_factor (n, 0.6, fs);
    auto smooth = [&] (Stats& s, Sums& sums) {
        follow (s.powerOut, sums.out, n, k6);
        follow (s.powerRef, sums.ref, n, k6);
        follow (s.cross, sums.cross, n, k6);
        sums = Sums();
    };

    smooth (low, lowSums);
    record.store (kMeterRefLowCorr, meter_correlation (low.cross, low.powerOut, low.powerRef));
    record.store (kMeterRefLowSum, low_band_sum_db (low.cross, low.powerOut, low.powerRef));
    for (int i = 0; i < kBands; ++i)
    {
        smooth (band[i], bandSums[i]);
        record.store (kMeterRefLowBandSum + i, low_band_sum_db (band[i].cross, band[i].powerOut, band[i].powerRef));
        record.store (kMeterRefLowBandLevel + i, (float) (10.0 * std::log10 (std::max ((double) band[i].powerOut, 1e-14))));
    }
}
