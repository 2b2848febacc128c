#include "capture_window.h"

#include "ring_read.h"

#include <algorithm>

namespace
{
constexpr uint64_t ringMask = ENGINE_RING_FRAMES - 1;
constexpr uint64_t lookBackFrames = 32768;  // how far before the window an onset may lie
constexpr uint64_t peakStride = 8;          // the peak search reads every eighth frame
constexpr float silencePeak = 0.0001f;      // a peak no higher than this aligns nothing
constexpr float onsetFraction = 0.3f;       // onset threshold, relative to the peak
constexpr uint64_t quietBeforeOnset = 480;  // frames below the threshold that make an onset clear

uint64_t ringIndex (uint64_t position) { return position & ringMask; }

// Largest |L + R| over every eighth of the newest frames, newest first.
float recentPeak (const HistoryRing& ring, uint64_t writePosition, uint64_t frames)
{
    float peak = 0.0f;
    for (uint64_t age = 0; age < frames; age += peakStride)
        peak = std::max (peak, ring.sumMagnitude (writePosition - 1 - age));
    return peak;
}

// Scans backwards from the default start for the nearest onset preceded by
// enough quiet, falling back to the first onset found. False when none was.
bool findOnset (const HistoryRing& ring, uint64_t start, uint64_t look, float threshold, uint64_t& onset)
{
    bool found = false, counting = false;
    uint64_t first = 0, candidate = 0, quiet = 0;

    float later = ring.sumMagnitude (start);
    for (uint64_t back = 1; back <= look; ++back)
    {
        const uint64_t frame = start - back;
        const float value = ring.sumMagnitude (frame);
        if (value < threshold)
        {
            if (later >= threshold)
            {
                candidate = frame + 1;
                if (! found)
                    first = candidate;
                found = counting = true;
                quiet = 1;
            }
            else if (counting)
            {
                ++quiet;
            }
            if (counting && quiet >= quietBeforeOnset)
            {
                onset = candidate;
                return true;
            }
        }
        else
        {
            counting = false;
        }
        later = value;
    }
    onset = first;
    return found;
}
} // namespace

uint64_t capture_window_start (const HistoryRing& ring, uint64_t writePosition,
                               uint64_t requestedFrames, bool align)
{
    const uint64_t frames = capture_frame_count (requestedFrames);
    // Unsigned wrap-around keeps every difference right modulo the ring size.
    const uint64_t start = ringIndex (writePosition - frames);
    if (! align || requestedFrames >= CAPTURE_MAX_FRAMES)
        return start;

    const uint64_t look = std::min (lookBackFrames, CAPTURE_MAX_FRAMES - frames);
    const float peak = recentPeak (ring, writePosition, frames + look);
    if (peak <= silencePeak)
        return start;

    uint64_t onset = 0;
    if (! findOnset (ring, start, look, onsetFraction * peak, onset))
        return start;
    // A twentieth of the window stays before the onset, so the attack shows whole.
    return ringIndex (onset - frames / 20);
}


