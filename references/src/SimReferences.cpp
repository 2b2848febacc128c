/*
 * Computes a whole snapshot record from a formula instead of from audio: a spectrum falling
 * steadily per octave, two identical space arrays derived from it, and fixed loudness and level
 * figures.
 */
#include "SimReferences.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int simBlock = 8192;
// 8192 / 2 + 1 = 4097 bins, from 0 Hz up to half the sample rate.
constexpr size_t simBins = simBlock / 2 + 1;
} // namespace

Snapshot makeSimReference (SimReference which, double sampleRate, const juce::String& created)
{
    const bool isA = which == SimReference::a;
    Snapshot s;
    s.name = isA ? "Sim reference A" : "Sim reference B";
    s.created = created;
    s.sampleRate = sampleRate > 0.0 ? sampleRate : 48000.0;
    s.block = simBlock;

    s.spectrum.resize (simBins);
    s.spaceL.resize (simBins);
    for (size_t k = 0; k < simBins; ++k)
    {
        const double f = (double) k * s.sampleRate / simBlock;
        // Octaves from 1 kHz; the 20 Hz limit keeps the logarithm finite at bin 0. At 2000 Hz g is
        // 1, giving -65 dB for A and -60.4 dB for B.
        const double g = std::log2 (std::max (f, 20.0) / 1000.0);
        // Computed in double, stored in single precision; the space arrays 3 dB under, in single precision.
        s.spectrum[k] = (float) (isA ? -62.0 - 3.0 * g : -58.0 - 3.0 * g + 0.6 * g);
        s.spaceL[k] = s.spectrum[k] - 3.0f;
    }
    s.spaceR = s.spaceL;

    s.lufsI = isA ? -16.0f : -12.0f;
    s.lufsS = isA ? -15.0f : -11.0f;
    s.lra = 5.0f;
    s.truePeak = isA ? 0.5f : 0.79f;
    s.rms = isA ? 0.11f : 0.17f;
    s.peak = isA ? 0.5f : 0.79f;
    s.correlation = 0.6f;
    s.source = "built-in flat pink reference";
    return s;
}
