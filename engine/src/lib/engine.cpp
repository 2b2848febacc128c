/*
 * Runs the audio engine behind a plain handle. Creating or preparing it fixes the sample rate and
 * resets the state; each process call then sends a block through the chain in chunks, writes it
 * back in place, feeds the result to the meters and appends it to the history rings. Readers take
 * meter values from the shared record and windows of frames from the rings. A meter reset is
 * passed on as an atomic flag that the next processed block picks up, so measurements restart at a
 * block boundary.
 */
#include "engine.h"

#include "../chain/chunk.h"
#include "../chain/flush_denormals.h"
#include "../core/dsp_engine.h"
#include "../core/sample_rate.h"
#include "../rings/capture_window.h"
#include "../rings/ring_read.h"

#include <algorithm>
#include <new>

namespace
{
// The steps shared by engine_create, engine_prepare and engine_reset: filters
// redesigned, processing and meter state cleared; parameters and rings kept.
void resetState (DspEngine& e)
{
    // e.fs must already hold the new rate, since the chain, reference, loudness and simulator are
    // set up from it here.
    e.chain.reset (e.params, e.fs);
    e.outputMeters.clear();
    e.reference.design (e.fs);
    e.reference.clear();
    e.truePeak.clear();
    e.loudness.reset (e.fs);
    e.simulator.reset (e.fs);
    e.meters.setResetValues();
}

// Acts on a pending meter-reset request at the start of a block.
void applyMeterResetRequest (DspEngine& e)
{
    // The exchange reads and clears the flag in one step: a request that arrives later stays set
    // for the next block, and several made before this one count as a single reset. Acquire pairs
    // with the release store in engine_request_meter_reset.
    if (e.meterResetRequest.exchange (0, std::memory_order_acquire) == 0)
        return;

    e.truePeak.clearMeasurements();
    e.loudness.clearMeasurements();
    e.meters.clipCount.store (0, std::memory_order_relaxed);
    // The slots are set at once, so a reader need not wait for the publish calls at the end of the
    // block to see the reset.
    e.meters.store (kMeterMaxTruePeak, 0.0f);
    e.meters.store (kMeterLufsI, -100.0f);
    e.meters.store (kMeterLra, 0.0f);
    e.meters.store (kMeterMaxM, -100.0f);
    e.meters.store (kMeterMaxS, -100.0f);
}
} // namespace

DspEngine* engine_create (float sampleRate, int32_t)
{
    // The nothrow form turns a failed allocation into a null handle instead of an exception.
    auto* e = new (std::nothrow) DspEngine();
    if (e == nullptr)
        return nullptr;
    e->fs = engine_sample_rate_rule (sampleRate);
    resetState (*e);
    return e;
}

void engine_destroy (DspEngine* engine)
{
    delete engine;
}

void engine_prepare (DspEngine* engine, float sampleRate, int32_t)
{
    if (engine == nullptr)
        return;
    engine->fs = engine_sample_rate_rule (sampleRate);
    resetState (*engine);
}

void engine_reset (DspEngine* engine)
{
    if (engine != nullptr)
        resetState (*engine);
}

void engine_process (DspEngine* engine, float* left, float* right,
                     const float* refLeft, const float* refRight, uint64_t frames)
{
    if (engine == nullptr || left == nullptr || right == nullptr || frames == 0)
        return;

    FlushDenormals flush;
    DspEngine& e = *engine;

    // In simulator mode the generated signals replace the caller's input and
    // reference; the generated reference is present in every mode.
    const bool simulating = e.simulator.mode() != Simulator::kOff;
    const bool hasReference = simulating || (refLeft != nullptr && refRight != nullptr);

    // The reference power is read before this block's reference is accumulated, so the chain works
    // from what earlier blocks measured.
    e.chain.beginBlock (e.params, e.fs, hasReference, e.reference.referencePower());
    // Must run before the chunk loop, so that this block's samples already count towards the new
    // measurements.
    applyMeterResetRequest (e);
    e.truePeak.beginBlock (e.fs);

    float outL[kChunkFrames], outR[kChunkFrames];
    float simL[kChunkFrames], simR[kChunkFrames], simRef[kChunkFrames];
    for (uint64_t done = 0; done < frames;)
    {
        // The minimum is taken in 64 bits before narrowing to size_t. The last chunk may be
        // shorter: were kChunkFrames 512, a block of 1200 frames would run as 512, 512 and 176.
        const size_t n = (size_t) std::min<uint64_t> (kChunkFrames, frames - done);
        const float* inL = left + done;
        const float* inR = right + done;
        const float* rL = hasReference && ! simulating ? refLeft + done : nullptr;
        const float* rR = hasReference && ! simulating ? refRight + done : nullptr;
        if (simulating)
        {
            e.simulator.generate (simL, simR, simRef, n);
            inL = simL;
            inR = simR;
            rL = rR = simRef;
        }

        // Without the simulator inL and inR point into the caller's buffers, so the chain writes
        // to scratch arrays and the result is copied back afterwards. The meters and the output
        // ring then read the same scratch data.
        e.chain.process (inL, inR, outL, outR, n);
        std::copy (outL, outL + n, left + done);
        std::copy (outR, outR + n, right + done);

        e.outputMeters.accumulate (outL, outR, n);
        e.truePeak.process (outL, outR, n);
        e.loudness.process (outL, outR, n);
        e.outputRing.write (outL, outR, n);
        if (hasReference)
        {
            e.reference.accumulate (outL, outR, rL, rR, n);
            e.referenceRing.write (rL, rR, n);
        }
        else
        {
            // Silence of equal length keeps both rings advancing together, so one start position
            // means the same moment in each. readWindow depends on this.
            e.referenceRing.writeSilence (n);
        }
        done += n;
    }

    e.chain.endBlock ((size_t) frames, e.fs);
    e.outputMeters.endBlock ((size_t) frames, e.fs, e.meters);
    e.truePeak.publish (e.meters);
    if (hasReference)
        e.reference.endBlock ((size_t) frames, e.fs, e.meters);
    else
        e.meters.store (kMeterRefActive, 0.0f);
    e.loudness.publish (e.meters);
    e.meters.store (kMeterMatchGain, e.chain.matchGain());
}

void engine_set_param (DspEngine* engine, uint32_t index, float value)
{
    if (engine == nullptr)
        return;
    engine_params_store (engine->params, engine->fs, index, value);
    // The simulator gets the stored parameter, not the raw argument, so it follows whatever value
    // the store kept.
    if (index == kParamSimulate)
        engine->simulator.setMode (engine->params.simulate);
}

void engine_get_meters (const DspEngine* engine, float* out)
{
    if (engine != nullptr && out != nullptr)
        engine->meters.copyTo (out);
}

void engine_request_meter_reset (DspEngine* engine)
{
    if (engine != nullptr)
        engine->meterResetRequest.store (1, std::memory_order_release);
}

uint64_t engine_capture_max_frames()
{
    return ENGINE_RING_FRAMES / 2;
}

uint64_t engine_ring_position (const DspEngine* engine)
{
    return engine != nullptr ? engine->outputRing.position() : 0;
}

uint64_t engine_copy_latest (const DspEngine* engine, float* destination, uint64_t frames)
{
    if (engine == nullptr || destination == nullptr || frames == 0)
        return 0;
    const uint64_t count = frames < ENGINE_RING_FRAMES ? frames : ENGINE_RING_FRAMES;
    // The unsigned subtraction may wrap, but the ring length is a power of two, so the result
    // stays right modulo that length: position 100 less 1000 frames corresponds to index 523388.
    engine->outputRing.copyFrames (engine->outputRing.position() - count, count, destination);
    return count;
}

namespace
{
uint64_t readWindow (const DspEngine& e, float* destination, float* referenceDestination,
                     uint64_t pairCapacity, uint64_t frames, uint64_t start)
{
    const uint64_t pairs = ring_read (e.outputRing, destination, 2 * pairCapacity, frames, start);
    // Same start, length and capacity as the output read, so the two windows line up. Capacities
    // are doubled because a stereo pair takes two floats.
    if (referenceDestination != nullptr)
        ring_read (e.referenceRing, referenceDestination, 2 * pairCapacity, frames, start);
    return pairs;
}
} // namespace

uint64_t engine_capture (const DspEngine* engine, float* destination, float* referenceDestination,
                         uint64_t pairCapacity, uint64_t frames, int32_t align)
{
    if (engine == nullptr || destination == nullptr || pairCapacity < 2)
        return 0;
    // The start is settled once, before either ring is read, so both reads use the same window
    // even if the audio thread moves on.
    const uint64_t start = capture_window_start (engine->outputRing, engine->outputRing.position(),
                                                 frames, align != 0);
    return readWindow (*engine, destination, referenceDestination, pairCapacity, frames, start);
}

uint64_t engine_capture_from (const DspEngine* engine, float* destination, float* referenceDestination,
                              uint64_t pairCapacity, uint64_t frames, int64_t start)
{
    if (engine == nullptr || destination == nullptr || pairCapacity < 2)
        return 0;
    // The mask is a modulo because the ring length is a power of two; it also handles negative
    // starts, -1 becoming 524287.
    const uint64_t ringStart = (uint64_t) start & (ENGINE_RING_FRAMES - 1);
    return readWindow (*engine, destination, referenceDestination, pairCapacity, frames, ringStart);
}
