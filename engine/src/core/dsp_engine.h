// The engine object behind the opaque DspEngine handle. Each member group is
// owned by the file that processes it; engine.cpp only wires them together.
#pragma once

#include "../lib/engine.h"
#include "../rings/history_ring.h"
#include "engine_params.h"
#include "meter_record.h"

#include <atomic>
#include <cstdint>

struct DspEngine
{
    float fs = 48000.0f;

    EngineParams params;       // targets as engine_set_param stored them

    HistoryRing outputRing;    // processed output
    HistoryRing referenceRing; // reference, silence for blocks without one

    MeterRecord meters;        // published record
    std::atomic<uint32_t> meterResetRequest { 0 };
};
