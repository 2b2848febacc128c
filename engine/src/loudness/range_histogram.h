// Loudness range over the short-term (3 s) values since the last clear, in
// 0.1 LU bins: the spread between the 10th and 95th percentiles of the values
// that pass a relative gate 20 LU below their mean. Unlike EBU Tech 3342,
// whose gate sits 20 LU below the loudness of the values' mean power, the
// mean here is the arithmetic mean of the LUFS values themselves: a
// programme with long quiet passages keeps them inside the range.
#pragma once

#include "loudness_scale.h"

#include <cstdint>

class RangeHistogram
{
public:
    static constexpr double kRelativeGateLu = -20.0;
    static constexpr uint64_t kLowPercent = 10;
    static constexpr uint64_t kHighPercent = 95;

    void clear();

    // Adds one short-term loudness; ignored unless above -70 LUFS.
    void add (double shortTermLufs);

    // The loudness range in LU, 0 while fewer than two values pass the gate.
    double range() const;

private:
    uint32_t counts[kLoudnessBins] = {};
};
