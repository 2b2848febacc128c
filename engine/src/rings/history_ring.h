// One history ring of ENGINE_RING_FRAMES interleaved stereo frames. Cells are
// 32-bit atomics written and read relaxed; the write position is published
// with release order after the frames before it are stored, and readers load
// it with acquire order. A reader overlapping an overwrite may get a mix of
// old and new frames, never a torn value.
#pragma once

#include "../lib/engine.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>

class HistoryRing
{
public:
    HistoryRing();

    // Stores n frames after the newest and advances the position. Non-finite
    // samples are stored as 0.
    void write (const float* left, const float* right, uint64_t n);
    void writeSilence (uint64_t n);

    uint64_t position() const { return writePos.load (std::memory_order_acquire); }

    // Frame indices are taken modulo ENGINE_RING_FRAMES.
    float sample (uint64_t frame, int channel) const
    {
        return cells[2 * (frame % ENGINE_RING_FRAMES) + (uint64_t) channel].load (std::memory_order_relaxed);
    }

    // |L + R| of one frame: what the transient search of a capture compares.
    float sumMagnitude (uint64_t frame) const
    {
        return std::fabs (sample (frame, 0) + sample (frame, 1));
    }

    // Copies count frames (at most the ring) from start on, interleaved.
    void copyFrames (uint64_t start, uint64_t count, float* destination) const;

private:
    std::unique_ptr<std::atomic<float>[]> cells;
    std::atomic<uint64_t> writePos { 0 };
};
