// One history ring of ENGINE_RING_FRAMES interleaved stereo frames. Cells are
// 32-bit atomics written and read relaxed; the write position is published
// with release order after the frames before it are stored, and readers load
// it with acquire order. A reader overlapping an overwrite may get a mix of
// old and new frames, never a torn value.
#pragma once

#include "../lib/engine.h"

#include <atomic>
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

    float sample (uint64_t frame, int channel) const
    {
        return cells[2 * (frame % ENGINE_RING_FRAMES) + (uint64_t) channel].load (std::memory_order_relaxed);
    }

private:
    std::unique_ptr<std::atomic<float>[]> cells;
    std::atomic<uint64_t> writePos { 0 };
};
