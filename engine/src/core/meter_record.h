// The published meter record: one 32-bit atomic per slot, stored by the audio
// thread at the end of a block and loaded by any reader, both relaxed. A
// reader may see slots of two consecutive blocks side by side; no reader
// needs a consistent record.
#pragma once

#include "../lib/engine.h"

#include <atomic>
#include <cstdint>
#include <initializer_list>

struct MeterRecord
{
    static_assert (std::atomic<float>::is_always_lock_free, "meter slots must be lock-free");

    std::atomic<float> slots[MORV_METER_COUNT];
    std::atomic<uint32_t> clipCount { 0 }; // slot 21 is this count read as a float

    MeterRecord() { setResetValues(); }

    void store (int slot, float value) { slots[slot].store (value, std::memory_order_relaxed); }
    float load (int slot) const { return slots[slot].load (std::memory_order_relaxed); }

    void copyTo (float* out) const
    {
        for (int i = 0; i < MORV_METER_COUNT; ++i)
            out[i] = load (i);
        out[kMeterClips] = (float) clipCount.load (std::memory_order_relaxed);
    }

    // The values after engine_reset: the low-band figures (slots 11-16) keep
    // theirs until the next block that has a reference.
    void setResetValues()
    {
        for (int i = 0; i < MORV_METER_COUNT; ++i)
            if (i < kMeterRefLowBandSum || i > kMeterRefLowBandLevel + 2)
                store (i, 0.0f);
        store (kMeterMatchGain, 1.0f);
        for (int slot : { kMeterLufsM, kMeterLufsS, kMeterLufsI, kMeterMaxM, kMeterMaxS })
            store (slot, -100.0f);
        store (kMeterLra, 0.0f);
        clipCount.store (0, std::memory_order_relaxed);
    }
};
