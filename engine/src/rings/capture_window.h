// Where a capture window ending now starts: at the newest frames, or moved
// back onto a transient so that successive captures of a beat line up.
#pragma once

#include "history_ring.h"

#include <cstdint>

// The ring index at which a capture of requestedFrames (clamped as ring_read
// clamps it) starts, given the write position the reader acquired.
uint64_t capture_window_start (const HistoryRing& ring, uint64_t writePosition,
                               uint64_t requestedFrames, bool align);
