// An owned spectrum analyser: destroyed exactly once, when the handle goes or
// is replaced.
#pragma once

#include <engine.h>

#include <cstdint>
#include <memory>

struct AnalyserDestroyer
{
    void operator() (SpectrumAnalyser* analyser) const { analyser_destroy (analyser); }
};

using AnalyserHandle = std::unique_ptr<SpectrumAnalyser, AnalyserDestroyer>;

inline AnalyserHandle makeAnalyser (int requestedSize, double sampleRate)
{
    return AnalyserHandle (analyser_create ((uint64_t) (requestedSize > 0 ? requestedSize : 0), (float) sampleRate));
}
