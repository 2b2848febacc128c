/*
 * Fits a window of ring frames into a caller's buffer, as plain frames when there is room and
 * otherwise as one minimum and maximum per group of frames. The caller has to tell the two forms
 * apart by comparing the returned pairs with the clamped frame count.
 */
#include "ring_read.h"

#include <algorithm>
#include <limits>

uint64_t capture_frame_count (uint64_t frameCount)
{
    return std::clamp<uint64_t> (frameCount, 2, CAPTURE_MAX_FRAMES);
}

uint64_t ring_read (const HistoryRing& ring, float* destination, uint64_t destinationFloats,
                    uint64_t frameCount, uint64_t start)
{
    // Four floats are the smallest output: two frames, or one overview point.
    if (destinationFloats < 4)
        return 0;

    const uint64_t frames = capture_frame_count (frameCount);
    const uint64_t pairCapacity = destinationFloats / 2;

    if (frames <= pairCapacity)
    {
        ring.copyFrames (start, frames, destination);
        return frames;
    }

    const uint64_t points = destinationFloats / 4;
    // Rounded up so that the points cover the window: 1000 frames into 256 floats give 64 points
    // and a step of 16, so 63 points are written, the last from 8 frames, and 126 is returned.
    const uint64_t step = (frames + points - 1) / points;

    uint64_t pairs = 0;
    uint64_t frame = 0;
    while (frame < frames && pairs + 2 <= pairCapacity)
    {
        const uint64_t take = std::min (step, frames - frame);
        float minL = std::numeric_limits<float>::max(), minR = minL;
        float maxL = -std::numeric_limits<float>::max(), maxR = maxL;
        for (uint64_t i = 0; i < take; ++i)
        {
            const float l = ring.sample (start + frame + i, 0);
            const float r = ring.sample (start + frame + i, 1);
            minL = std::min (minL, l);
            minR = std::min (minR, r);
            maxL = std::max (maxL, l);
            maxR = std::max (maxR, r);
        }
        float* point = destination + 2 * pairs;
        point[0] = minL;
        point[1] = minR;
        point[2] = maxL;
        point[3] = maxR;
        pairs += 2;
        frame += take;
    }
    return pairs;
}
