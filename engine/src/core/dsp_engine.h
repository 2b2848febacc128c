// The engine object behind the opaque DspEngine handle. Each member group is
// owned by the file that processes it; engine.cpp only wires them together.
#pragma once

#include "../chain/signal_chain.h"
#include "../lib/engine.h"
#include "../loudness/loudness_meter.h"
#include "../meters/output_meters.h"
#include "../meters/reference_meters.h"
#include "../meters/true_peak_meter.h"
#include "../rings/history_ring.h"
#include "../sim/simulator.h"
#include "engine_params.h"
#include "meter_record.h"

#include <atomic>
#include <cstdint>

struct DspEngine
{
    float fs = 48000.0f;

    EngineParams params;       // targets as engine_set_param stored them

    SignalChain chain;         // the listening chain, in place
    OutputMeters outputMeters; // RMS, peaks, correlation
    TruePeakMeter truePeak;    // true peaks and clip count
    ReferenceMeters reference; // reference figures and low-band analysis
    LoudnessMeter loudness;    // momentary, short-term, integrated, range
    Simulator simulator;       // test signals in place of input and reference

    HistoryRing outputRing;    // processed output
    HistoryRing referenceRing; // reference, silence for blocks without one

    MeterRecord meters;        // published record
    std::atomic<uint32_t> meterResetRequest { 0 };
};
