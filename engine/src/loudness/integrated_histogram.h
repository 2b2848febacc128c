// Gated integrated loudness over every 400 ms block since the last clear:
// blocks above the absolute gate (-70 LUFS) are counted in 0.1 LU bins with
// their powers; the relative gate lies 10 LU below the loudness of the mean
// power of those blocks.
#pragma once

#include "loudness_scale.h"

#include <cstdint>

class IntegratedHistogram
{
public:
    static constexpr double kRelativeGateLu = -10.0;

    void clear();

    // Adds one momentary block mean square; ignored unless above the
    // absolute gate.
    void add (double meanSquare);

    // The gated integrated loudness, or -100.
    double integrated() const;

private:
    uint32_t counts[kLoudnessBins] = {};
    double powers[kLoudnessBins] = {};
};
