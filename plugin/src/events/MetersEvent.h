// The tessivaMeters event: this instance's levels, loudness and reference
// figures, an oscilloscope block, a waveform window and the host transport,
// built about thirty times a second from one copy of the engine's meters.
#pragma once

#include "events/MeterValues.h"
#include "TimingAverages.h"

#include <juce_core/juce_core.h>

#include <vector>

class TessivaAudioProcessor;
struct ScopeSettings;
struct Snapshot;

class MetersEvent
{
public:
    static constexpr int kScopeFrames = 512;
    static constexpr int kWavePoints = 1200; // float pairs

    MetersEvent();

    // referenceSnapshot: the stored snapshot loaded as the reference, or null.
    juce::var build (TessivaAudioProcessor& processor, const ScopeSettings& scope, const MeterValues& meters,
                     bool refActive, const TimingAverages& timing, const Snapshot* referenceSnapshot);

    std::vector<float> scopeBuffer;   // up to 512 frames, L and R interleaved
    std::vector<float> waveBuffer;    // up to 1200 float pairs
    std::vector<float> waveRefBuffer; // the same window of the reference ring
};
