// The read shared by every capture: a window of a history ring copied frame
// by frame when it fits the destination, else reduced to a min/max overview.
#pragma once

#include "history_ring.h"

#include <cstdint>

// The longest window a capture reads (what engine_capture_max_frames reports).
constexpr uint64_t CAPTURE_MAX_FRAMES = ENGINE_RING_FRAMES / 2;

// destination holds destinationFloats floats. The frame count is clamped to
// [2, CAPTURE_MAX_FRAMES]. Returns the stereo pairs written: one per
// frame in copy form; in overview form two per point (left min, right min,
// left max, right max).
uint64_t ring_read (const HistoryRing& ring, float* destination, uint64_t destinationFloats,
                    uint64_t frameCount, uint64_t start);

// frameCount clamped to what a capture reads: [2, CAPTURE_MAX_FRAMES].
uint64_t capture_frame_count (uint64_t frameCount);
