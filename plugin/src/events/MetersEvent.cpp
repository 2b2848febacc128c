/*
 * Gathers one meters event for the page from four places: the meter copy passed in, fresh scope
 * and wave captures from the engine, the processor's transport atomics and the loaded reference
 * snapshot. The wave window is planned first from the scope settings and the host's tempo, and the
 * plan decides which capture call is made. The captures land in buffers that are reused from event
 * to event, so only the part filled this time is encoded.
 */
#include "MetersEvent.h"

#include "EditorSettings.h"
#include "FloatsBase64.h"
#include "Snapshot.h"
#include "TessivaAudioProcessor.h"
#include "WaveWindow.h"

#include <cmath>

namespace
{
juce::var meter (const MeterValues& meters, int slot)
{
    return (double) meters[(size_t) slot];
}

// Reads three neighbouring slots, so the engine's order must keep each group of three together.
juce::var triple (const MeterValues& meters, int firstSlot)
{
    return juce::Array<juce::var> { meter (meters, firstSlot), meter (meters, firstSlot + 1), meter (meters, firstSlot + 2) };
}

// The clip count travels as a float slot; the page gets the integer back.
juce::var clipCount (float slot)
{
    // NaN, infinities and negative values become 0, because casting a non-finite float to an
    // integer is undefined. A slot of 3.0 goes out as 3.
    return std::isfinite (slot) && slot > 0.0f ? (juce::int64) slot : (juce::int64) 0;
}

// A live source wins over a snapshot: with a peer selected the answer is "peer" even while a
// snapshot is loaded.
const char* referenceSourceName (int source, bool snapshotLoaded)
{
    if (source == kReferencePeer)
        return "peer";
    if (source == kReferenceSideChain)
        return "sidechain";
    return snapshotLoaded ? "snapshot" : "none";
}
} // namespace

// Two floats per frame or point, one for each channel. The sizes match the limits passed to the
// capture calls in build(), so the two must change together.
MetersEvent::MetersEvent()
    : scopeBuffer (2 * kScopeFrames, 0.0f), waveBuffer (2 * kWavePoints, 0.0f), waveRefBuffer (2 * kWavePoints, 0.0f)
{
}

juce::var MetersEvent::build (TessivaAudioProcessor& processor, const ScopeSettings& scope, const MeterValues& meters,
                              bool refActive, const TimingAverages& timing, const Snapshot* referenceSnapshot)
{
    const DspEngine* engine = processor.engine;
    // The returned count may be lower than the limit, and it bounds what is encoded as "scope"
    // below.
    const auto scopeFrames = engine_copy_latest (engine, scopeBuffer.data(), kScopeFrames);

    // The settings are copied once here, so the planner works from fixed values even if a setting
    // changes meanwhile.
    WaveRequest request;
    request.windowMs = scope.windowMs.load();
    request.trigger = scope.trigger.load();
    request.windowBeats = scope.windowBeats.load();
    request.windowBars = scope.windowBars.load();
    request.anchorBeat = scope.anchorBeat.load();
    request.sampleRate = processor.getSampleRate();
    request.bpm = processor.hostBpm.load (std::memory_order_relaxed);
    request.numerator = processor.timeSigNumerator.load (std::memory_order_relaxed);
    request.denominator = processor.timeSigDenominator.load (std::memory_order_relaxed);

    const auto maxFrames = (int64_t) engine_capture_max_frames();
    const auto window = planWaveWindow (request, processor.beats, engine_ring_position (engine), maxFrames,
                                        (int64_t) ENGINE_RING_FRAMES);
    // Without an active reference the buffer is left out of the capture, and "waveRef" is sent
    // empty below, so an older reference wave never reaches the page.
    float* reference = refActive ? waveRefBuffer.data() : nullptr;
    // An anchored window is captured from its planned start position; otherwise only the length
    // and the align flag are given. Either call returns the pair count that limits both encoded
    // waves.
    const auto pairs = window.anchored
                           ? engine_capture_from (engine, waveBuffer.data(), reference, kWavePoints, (uint64_t) window.frames, window.start)
                           : engine_capture (engine, waveBuffer.data(), reference, kWavePoints, (uint64_t) window.frames, window.align ? 1 : 0);

    const int source = processor.referenceSource.load (std::memory_order_relaxed);
    const bool snapshotLoaded = referenceSnapshot != nullptr;
    // Held as a juce::String so that the comparison below is by text and not by pointer.
    const juce::String refSource = referenceSourceName (source, snapshotLoaded);
    const bool fromSnapshot = refSource == "snapshot";

    auto* event = new juce::DynamicObject();
    juce::var result (event);
    event->setProperty ("rmsL", meter (meters, kMeterRmsL));
    event->setProperty ("rmsR", meter (meters, kMeterRmsR));
    event->setProperty ("peakL", meter (meters, kMeterPeakL));
    event->setProperty ("peakR", meter (meters, kMeterPeakR));
    event->setProperty ("corr", meter (meters, kMeterCorr));
    event->setProperty ("refActive", refActive);
    // The snapshot can be read without a null check here, since "snapshot" is only chosen when one
    // is loaded. Just the RMS and peak are replaced; the other reference values still come from
    // the engine.
    event->setProperty ("refRms", fromSnapshot ? juce::var ((double) referenceSnapshot->rms) : meter (meters, kMeterRefRms));
    event->setProperty ("refPeak", fromSnapshot ? juce::var ((double) referenceSnapshot->peak) : meter (meters, kMeterRefPeak));
    event->setProperty ("refCorr", meter (meters, kMeterRefCorr));
    event->setProperty ("matchGain", meter (meters, kMeterMatchGain));
    event->setProperty ("refLowCorr", meter (meters, kMeterRefLowCorr));
    event->setProperty ("refLowSum", meter (meters, kMeterRefLowSum));
    event->setProperty ("refLowBandSum", triple (meters, kMeterRefLowBandSum));
    event->setProperty ("refLowBandLevel", triple (meters, kMeterRefLowBandLevel));
    event->setProperty ("refSource", refSource);
    event->setProperty ("refPeer", processor.refPeer);
    // Sent whenever a snapshot is loaded, even if refSource names a live source.
    event->setProperty ("refSnapshot", snapshotLoaded ? referenceSnapshot->name : juce::String());
    event->setProperty ("truePeakL", meter (meters, kMeterTruePeakL));
    event->setProperty ("truePeakR", meter (meters, kMeterTruePeakR));
    event->setProperty ("maxTruePeak", meter (meters, kMeterMaxTruePeak));
    event->setProperty ("clips", clipCount (meters[kMeterClips]));
    event->setProperty ("lufsM", meter (meters, kMeterLufsM));
    event->setProperty ("lufsS", meter (meters, kMeterLufsS));
    event->setProperty ("lufsI", meter (meters, kMeterLufsI));
    event->setProperty ("lra", meter (meters, kMeterLra));
    event->setProperty ("maxM", meter (meters, kMeterMaxM));
    event->setProperty ("maxS", meter (meters, kMeterMaxS));
    // Counts are in pairs, hence the factor of two for floats.
    event->setProperty ("scope", floatsToBase64 (scopeBuffer.data(), 2 * (size_t) scopeFrames));
    event->setProperty ("wave", floatsToBase64 (waveBuffer.data(), 2 * (size_t) pairs));
    event->setProperty ("waveRef", refActive ? floatsToBase64 (waveRefBuffer.data(), 2 * (size_t) pairs) : juce::String());
    event->setProperty ("hostMs", timing.host);

    auto* breakdown = new juce::DynamicObject();
    breakdown->setProperty ("meters", timing.meters);
    breakdown->setProperty ("spectrum", timing.spectrum);
    breakdown->setProperty ("peers", timing.peers);
    event->setProperty ("hostBreakdown", juce::var (breakdown));

    auto* transport = new juce::DynamicObject();
    transport->setProperty ("playing", processor.hostPlaying.load (std::memory_order_relaxed));
    transport->setProperty ("bpm", processor.hostBpm.load (std::memory_order_relaxed));
    transport->setProperty ("ppq", processor.hostPpq.load (std::memory_order_relaxed));
    transport->setProperty ("barStart", processor.hostBarStartPpq.load (std::memory_order_relaxed));
    // A signature part of 0 goes out as 1, so the page can divide by it; the planner above was
    // given the raw value.
    transport->setProperty ("sigNum", std::max (1, request.numerator));
    transport->setProperty ("sigDen", std::max (1, request.denominator));
    event->setProperty ("transport", juce::var (transport));

    event->setProperty ("waveMs", window.ms);
    event->setProperty ("waveBeats", window.beats);
    event->setProperty ("waveAnchored", window.anchored);
    // With more frames than points, some points must stand for several frames; up to kWavePoints
    // frames this is false.
    event->setProperty ("waveEnvelope", window.frames > kWavePoints);
    return result;
}
