/*
 * Stores the latest stereo frames for readers on other threads. Writers fill cells from the
 * current position, wrapping at the end, and publish the new position once after the loop. Only
 * one thread may write at a time, because the position is loaded, advanced locally and stored back
 * without a read-modify-write.
 */
#include "history_ring.h"

#include <cmath>

HistoryRing::HistoryRing()
    : cells (new std::atomic<float>[2 * ENGINE_RING_FRAMES])
{
    // Gives each cell a value, so a read before the first write returns silence.
    for (uint64_t i = 0; i < 2 * ENGINE_RING_FRAMES; ++i)
        cells[i].store (0.0f, std::memory_order_relaxed);
}

namespace
{
float finiteOrZero (float v) { return std::isfinite (v) ? v : 0.0f; }
} // namespace

void HistoryRing::write (const float* left, const float* right, uint64_t n)
{
    uint64_t pos = writePos.load (std::memory_order_relaxed);
    for (uint64_t i = 0; i < n; ++i)
    {
        cells[2 * pos].store (finiteOrZero (left[i]), std::memory_order_relaxed);
        cells[2 * pos + 1].store (finiteOrZero (right[i]), std::memory_order_relaxed);
        pos = (pos + 1) % ENGINE_RING_FRAMES;
    }
    // Release order makes the frames above visible to a reader whose acquire load sees this
    // position.
    writePos.store (pos, std::memory_order_release);
}

void HistoryRing::writeSilence (uint64_t n)
{
    uint64_t pos = writePos.load (std::memory_order_relaxed);
    for (uint64_t i = 0; i < n; ++i)
    {
        cells[2 * pos].store (0.0f, std::memory_order_relaxed);
        cells[2 * pos + 1].store (0.0f, std::memory_order_relaxed);
        pos = (pos + 1) % ENGINE_RING_FRAMES;
    }
    writePos.store (pos, std::memory_order_release);
}

void HistoryRing::copyFrames (uint64_t start, uint64_t count, float* destination) const
{
    // sample wraps each index, so a window may run past the ring's end; destination needs room for
    // 2 * count floats.
    for (uint64_t k = 0; k < count; ++k)
    {
        destination[2 * k] = sample (start + k, 0);
        destination[2 * k + 1] = sample (start + k, 1);
    }
}
