// Loudness of the processed output after ITU-R BS.1770-4 and EBU R 128, all
// in double precision: K-weighted mean squares over 100 ms blocks, momentary
// (last 4 blocks, 400 ms) and short-term (last 30 blocks, 3 s) loudness, their
// maxima, gated integrated loudness and the loudness range.
#pragma once

#include "../core/meter_record.h"
#include "integrated_histogram.h"
#include "k_weighting.h"
#include "range_histogram.h"

#include <cstddef>

class LoudnessMeter
{
public:
    static constexpr int kRingBlocks = 30;    // 3 s of 100 ms blocks
    static constexpr int kMomentaryBlocks = 4;

    // Clears everything and designs for the rate; the block length becomes
    // 0.1 fs rounded.
    void reset (float fs);

    // The meter-reset request: both histograms, the integrated loudness,
    // range and maxima start again; the filters, the block in progress, the
    // ring and the momentary and short-term values run on.
    void clearMeasurements();

    void process (const float* left, const float* right, size_t n);

    // Slots 22 to 27.
    void publish (MeterRecord& record) const;

    double momentary() const { return m; }
    double shortTerm() const { return s; }
    double integrated() const { return i; }
    double range() const { return lra; }
    size_t blockLength() const { return blockLen; }

private:
    void completeBlock();
    double meanOfLast (int blocks) const;

    KWeightingFilter filters[2];
    size_t blockLen = 4800;
    size_t blockFill = 0;
    double blockSum = 0.0;

    double ring[kRingBlocks] = {};
    int ringNext = 0;
    int ringCount = 0;

    IntegratedHistogram integratedBins;
    RangeHistogram rangeBins;

    double m = kNothingMeasured, s = kNothingMeasured, i = kNothingMeasured;
    double lra = 0.0;
    double maxM = kNothingMeasured, maxS = kNothingMeasured;
};
