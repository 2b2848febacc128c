/*
 * Runs one stereo peaking filter after another for the set mask bits, all sharing the gain that
 * design stores and that needsRedesign and process consult.
 */
#include "trouble_eq.h"

#include <algorithm>
#include <cmath>

void TroubleEq::design (float newGainDb, bool newCut, float fs)
{
    gainDb = newGainDb;
    cut = newCut;
    const double g = cut ? -gainDb : gainDb;
    for (int f = 0; f < kFilters; ++f)
    {
        const auto c = cookbook::peaking (std::min (kHz[f], 0.49f * fs), kQ, g, fs);
        for (auto& s : sections[f])
            s.c = c;
    }
}

bool TroubleEq::needsRedesign (float newGainDb, bool newCut) const
{
    // The comparison is with the last design, not the last block, so tiny glide steps add up until
    // they exceed 0.001 dB.
    return std::fabs (newGainDb - gainDb) > 0.001f || newCut != cut;
}

void TroubleEq::clear()
{
    for (auto& f : sections)
        for (auto& s : f)
            s.clear();
}

void TroubleEq::process (float* left, float* right, size_t n, uint32_t mask)
{
    // At 0 dB a peaking section passes its input unchanged, so the work can be skipped.
    if (mask == 0 || std::fabs (gainDb) < 0.001f)
        return;
    for (int f = 0; f < kFilters; ++f)
    {
        if (((mask >> f) & 1u) == 0)
            continue;
        Biquad l = sections[f][0], r = sections[f][1]; // local: stores to the buffers cannot alias them
        for (size_t i = 0; i < n; ++i)
        {
            left[i] = l.process (left[i]);
            right[i] = r.process (right[i]);
        }
        sections[f][0] = l;
        sections[f][1] = r;
    }
}
