/*
 * Works out how many frames the waveform view shows and where they start. A request in beats or
 * bars with a known tempo becomes a frame count and is then, where possible, pinned to a recorded
 * beat from the tracker's table; any other request is taken as milliseconds ending at the newest
 * frame.
 */
#include "WaveWindow.h"

#include "BeatTracker.h"

#include <algorithm>
#include <cmath>

namespace
{
// The newest recorded occurrence of the beat that lies at least a whole window
// behind the newest frame and not so far back that the window cannot be placed;
// its age in frames, or -1.
int64_t anchorAge (const BeatTracker& beats, int beatOfBar, int64_t frames, uint64_t ringPosition, int64_t maxFrames)
{
    const int row = beatOfBar - 1;
    const int newest = beats.writeIndex (row);
    for (int back = 0; back < BeatTracker::kOccurrences; ++back)
    {
        const int column = ((newest - back) % BeatTracker::kOccurrences + BeatTracker::kOccurrences) % BeatTracker::kOccurrences;
        const int64_t position = beats.position (row, column);
        if (position < 0)
            break;
        // Adding maxFrames keeps the difference from going negative: with maxFrames 1000, ring
        // position 2300 and a beat at 900 the age is 300 + 1000 - 900 = 400.
        const int64_t age = ((int64_t) (ringPosition % (uint64_t) maxFrames) + maxFrames - position % maxFrames) % maxFrames;
        if (age < frames || age >= maxFrames - frames / 4)
            continue;
        return age;
    }
    return -1;
}
} // namespace

WaveWindow planWaveWindow (const WaveRequest& request, const BeatTracker& beats, uint64_t ringPosition,
                           int64_t maxFrames, int64_t ringFrames)
{
    const double sr = request.sampleRate > 1000.0 ? request.sampleRate : 1000.0;
    const int num = std::max (1, request.numerator);
    const int den = std::max (1, request.denominator);
    const double beatCount = request.windowBars > 0.0 ? request.windowBars * num : request.windowBeats;

    WaveWindow window;
    window.ms = request.windowMs;

    if (beatCount > 0.0 && request.bpm > 0.0)
    {
        // One bar of 6/8 at 120 bpm and 48000 Hz: 0.5 x 0.5 x 6 x 48000 = 72000 frames, or 1500
        // ms.
        double f = (4.0 / den) * (60.0 / request.bpm) * beatCount * sr;
        // The cap at half of maxFrames leaves room for a beat that lies a whole window back.
        f = f < 2.0 ? 2.0 : std::min (f, (double) (maxFrames / 2));
        window.frames = (int64_t) f;
        window.ms = (double) window.frames * 1000.0 / sr;
        window.beats = beatCount;

        const int anchor = std::min (num, request.anchorBeat);
        if (anchor >= 1 && anchor <= BeatTracker::kBeatsPerBarMax)
        {
            const int64_t age = anchorAge (beats, anchor, window.frames, ringPosition, maxFrames);
            if (age >= 0)
            {
                window.anchored = true;
                // In a ring of 2000 frames, position 2300 and age 400 give 300 - 400 = -100, which
                // wraps to 1900.
                window.start = (((int64_t) (ringPosition % (uint64_t) ringFrames) - age) % ringFrames + ringFrames) % ringFrames;
            }
        }
        return window;
    }

    const double e = window.ms * sr / 1000.0;
    window.frames = (int64_t) std::clamp (e, 2.0, (double) maxFrames);
    // A request in beats without a tempo also ends up here, and is not aligned.
    window.align = request.trigger && beatCount <= 0.0;
    return window;
}
