// An owned spectrum analyser: destroyed exactly once, when the handle goes or
// is replaced.
#pragma once

#include <engine.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

struct AnalyserDestroyer
{
    void operator() (SpectrumAnalyser* analyser) const { analyser_destroy (analyser); }
};

using AnalyserHandle = std::unique_ptr<SpectrumAnalyser, AnalyserDestroyer>;

inline AnalyserHandle makeAnalyser (int requestedSize, double sampleRate)
{
    return AnalyserHandle (analyser_create ((uint64_t) (requestedSize > 0 ? requestedSize : 0), (float) sampleRate));
}

// Analyses one ring into the destination's display values; answers the bins.
inline size_t analyseInto (SpectrumAnalyser* analyser, const DspEngine* engine, int source, int channel,
                           uint32_t averaging, std::vector<float>& display)
{
    const auto bins = (size_t) analyser_analyse (analyser, engine, source, channel, averaging);
    analyser_copy (analyser, display.data(), nullptr, std::min (bins, display.size()));
    return bins;
}
