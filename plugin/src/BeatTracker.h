// Ring positions of the recent beats of the bar, recorded by the audio thread
// and read by the editor without a lock. Positions are kept modulo
// engine_capture_max_frames(); a reader reads a row's write index first, then
// walks back through the row.
#pragma once

#include <atomic>
#include <cstdint>

class BeatTracker
{
public:
    static constexpr int kBeatsPerBarMax = 16;
    static constexpr int kOccurrences = 8;

    BeatTracker() { clear(); }

    void clear();

    // Records the beats that fall inside one block of n samples starting at
    // quarter-note position ppq; ringPos is the output ring position before
    // the block is processed.
    void record (double ppq, double bpm, double barStartPpq, int numerator, int denominator,
                 double sampleRate, int n, uint64_t ringPos);

    int64_t position (int beat, int column) const { return positions[beat][column].load (std::memory_order_relaxed); }
    int writeIndex (int beat) const { return writeIndices[beat].load (std::memory_order_relaxed); }

private:
    std::atomic<int64_t> positions[kBeatsPerBarMax][kOccurrences];
    std::atomic<int> writeIndices[kBeatsPerBarMax];
};
