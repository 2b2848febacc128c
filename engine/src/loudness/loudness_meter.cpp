/*
 * Turns the stereo output into loudness readings. Filtered, squared samples add up until a block
 * is full; its mean then enters a ring, from which the momentary and short-term values are
 * averaged and passed on to the two histograms. A block may span several process calls, and reset
 * must run first to design the filters for the rate.
 */
#include "loudness_meter.h"

#include <algorithm>
#include <cmath>
#include <iterator>

void LoudnessMeter::reset (float fs)
{
    for (auto& f : filters)
    {
        f.design (fs);
        f.clear();
    }
    // At least one sample, so the division by blockLen is valid and the fill count can reach it;
    // 44100 Hz gives 4410.
    blockLen = std::max<size_t> (1, (size_t) std::lround (0.1 * (double) fs));
    blockFill = 0;
    blockSum = 0.0;
    std::fill (std::begin (ring), std::end (ring), 0.0);
    ringNext = 0;
    ringCount = 0;
    m = s = kNothingMeasured;
    clearMeasurements();
}

void LoudnessMeter::clearMeasurements()
{
    integratedBins.clear();
    rangeBins.clear();
    i = kNothingMeasured;
    lra = 0.0;
    maxM = maxS = kNothingMeasured;
}

void LoudnessMeter::process (const float* left, const float* right, size_t n)
{
    auto& fl = filters[0];
    auto& fr = filters[1];
    for (size_t k = 0; k < n; ++k)
    {
        const double yl = fl.process (left[k]);
        const double yr = fr.process (right[k]);
        blockSum += yl * yl + yr * yr;
        if (++blockFill == blockLen)
            completeBlock();
    }
}

double LoudnessMeter::meanOfLast (int blocks) const
{
    double sum = 0.0;
    // Adding kRingBlocks keeps the index from going negative: with ringNext 2 and k 3, -1 becomes
    // 29, the last slot.
    for (int k = 1; k <= blocks; ++k)
        sum += ring[(ringNext - k + kRingBlocks) % kRingBlocks];
    return sum / blocks;
}

void LoudnessMeter::completeBlock()
{
    double p = blockSum / (double) blockLen;
    blockSum = 0.0;
    blockFill = 0;
    if (! std::isfinite (p))
    {
        // Only non-finite input gets here: count the block as silence and
        // let the filters start again rather than stay non-finite for good.
        p = 0.0;
        for (auto& f : filters)
            f.clear();
    }

    ring[ringNext] = p;
    ringNext = (ringNext + 1) % kRingBlocks;
    ringCount = std::min (ringCount + 1, kRingBlocks);

    // Until four blocks exist the mean covers those present, so the start is not averaged with
    // empty slots.
    const double momentaryMean = meanOfLast (std::min (ringCount, kMomentaryBlocks));
    m = loudness_of (momentaryMean);
    s = loudness_of (meanOfLast (ringCount));
    maxM = std::max (maxM, m);
    maxS = std::max (maxS, s);

    // Range values wait for a full 3 s ring, while integration below starts at four blocks.
    if (ringCount == kRingBlocks && s > kAbsoluteGateLufs)
    {
        rangeBins.add (s);
        lra = rangeBins.range();
    }
    if (ringCount >= kMomentaryBlocks)
    {
        integratedBins.add (momentaryMean);
        i = integratedBins.integrated();
    }
}

void LoudnessMeter::publish (MeterRecord& record) const
{
    record.store (kMeterLufsM, (float) m);
    record.store (kMeterLufsS, (float) s);
    record.store (kMeterLufsI, (float) i);
    record.store (kMeterLra, (float) lra);
    record.store (kMeterMaxM, (float) maxM);
    record.store (kMeterMaxS, (float) maxS);
}
