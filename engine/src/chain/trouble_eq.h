// The five switchable "trouble" frequencies: peaking sections at 100, 250,
// 500, 4000 and 6000 Hz, Q 2, boosting (or cutting) by the band gain so a
// producer can hear what each region adds.
#pragma once

#include "../core/biquad.h"

#include <cstddef>
#include <cstdint>

class TroubleEq
{
public:
    static constexpr int kFilters = 5;
    static constexpr float kHz[kFilters] = { 100.0f, 250.0f, 500.0f, 4000.0f, 6000.0f };
    static constexpr float kQ = 2.0f;

    // Designs all five for a band gain (dB) and mode; both are kept as the
    // design's own. States are kept.
    void design (float gainDb, bool cut, float fs);
    bool needsRedesign (float gainDb, bool cut) const;
    void clear();

    // Runs the sections of the set mask bits, low to high, when the stored
    // gain is audible at all.
    void process (float* left, float* right, size_t n, uint32_t mask);

    float storedGainDb() const { return gainDb; }

private:
    Biquad sections[kFilters][2]; // [filter][channel]
    float gainDb = 0.0f;
    bool cut = false;
};
