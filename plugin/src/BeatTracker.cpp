/*
 * Turns a block's transport position into ring positions of the beats that fall inside it, kept
 * per beat of the bar in a small circular row. record steps through beat numbers, converts each to
 * a sample offset, then stores the position and the row's write index; clear empties the rows.
 */
#include "BeatTracker.h"

#include <engine.h>

#include <algorithm>
#include <cmath>

void BeatTracker::clear()
{
    for (int b = 0; b < kBeatsPerBarMax; ++b)
    {
        // A position of -1 marks a slot that has held no beat since the last clear.
        for (int c = 0; c < kOccurrences; ++c)
            positions[b][c].store (-1, std::memory_order_relaxed);
        writeIndices[b].store (0, std::memory_order_relaxed);
    }
}

void BeatTracker::record (double ppq, double bpm, double barStartPpq, int numerator, int denominator,
                          double sampleRate, int n, uint64_t ringPos)
{
    const int beatsPerBar = std::max (1, numerator);
    const double beatLength = 4.0 / std::max (1, denominator);
    const double ppqPerSample = bpm / 60.0 / std::max (sampleRate, 1.0);
    const double blockEnd = ppq + n * ppqPerSample;

    // Negated comparisons refuse a NaN tempo too.
    if (! (bpm > 0.0) || ! (ppqPerSample > 0.0))
        return;

    // Positions a host could never reach would overflow the integer beat count.
    constexpr double maxBeats = 1.0e15;
    if (! (std::abs (ppq / beatLength) < maxBeats) || ! (std::abs (barStartPpq / beatLength) < maxBeats)
        || ! std::isfinite (blockEnd))
        return;

    const int64_t modulus = (int64_t) engine_capture_max_frames();
    // The small allowance keeps a beat that rounding has put just behind the block start:
    // 4.0000001 beats still gives k = 4, at offset 0.
    int64_t k = (int64_t) std::ceil (ppq / beatLength - 0.000001);
    const int64_t limit = (int64_t) (ppq / beatLength) + 64;

    for (; k < limit && (double) k * beatLength < blockEnd; ++k)
    {
        const int64_t offset = std::llround (((double) k * beatLength - ppq) / ppqPerSample);
        if (offset < 0 || offset >= n)
            continue;

        const int64_t beatIndex = std::llround (((double) k * beatLength - barStartPpq) / beatLength);
        int32_t beatInBar = (int32_t) (beatIndex % beatsPerBar);
        // A beat before the bar start leaves a negative remainder: index -1 in 4/4 becomes 3, the
        // bar's last beat.
        if (beatInBar < 0)
            beatInBar += beatsPerBar;
        if (beatInBar >= kBeatsPerBarMax)
            continue;

        const int w = (writeIndices[beatInBar].load (std::memory_order_relaxed) + 1) % kOccurrences;
        positions[beatInBar][w].store (((int64_t) ringPos + offset) % modulus, std::memory_order_relaxed);
        writeIndices[beatInBar].store (w, std::memory_order_relaxed);
    }
}
