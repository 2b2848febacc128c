// The loudness scale shared by the meter and its histograms: LUFS of a mean
// square after ITU-R BS.1770, and the 750 bins of 0.1 LU from -70 LUFS in
// which gated values are kept.
#pragma once

#include <cmath>

constexpr double kNothingMeasured = -100.0; // LUFS shown when there is nothing to measure
constexpr double kAbsoluteGateLufs = -70.0;
constexpr double kBinWidthLu = 0.1;
constexpr int kLoudnessBins = 750;          // -70 up to +5 LUFS

// -0.691 + 10 log10(p), or -100 for p at most 1e-12 (and for a p that is not
// a number).
inline double loudness_of (double meanSquare)
{
    return meanSquare > 1e-12 ? -0.691 + 10.0 * std::log10 (meanSquare) : kNothingMeasured;
}

// The bin holding a loudness: floor((L + 70) / 0.1) limited to [0, 749]. The
// limit is applied in double, so a huge or infinite loudness never reaches
// the integer conversion.
inline int loudness_bin (double lufs)
{
    const double i = std::floor ((lufs - kAbsoluteGateLufs) / kBinWidthLu);
    if (! (i > 0.0))
        return 0;
    return i >= kLoudnessBins - 1 ? kLoudnessBins - 1 : (int) i;
}

// The first bin at or above a gate: ceil((gate + 70) / 0.1), negative taken
// as 0; kLoudnessBins (past the end) for a gate above the last bin or one
// that is not a number.
inline int loudness_gate_bin (double gateLufs)
{
    const double g = std::ceil ((gateLufs - kAbsoluteGateLufs) / kBinWidthLu);
    if (! (g < kLoudnessBins))
        return kLoudnessBins;
    return g > 0.0 ? (int) g : 0;
}

inline double loudness_bin_centre (int bin)
{
    return kAbsoluteGateLufs + kBinWidthLu * (bin + 0.5);
}
