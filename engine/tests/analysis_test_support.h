// Helpers shared by the engine's analysis tests: an owning engine handle and
// direct ring writes, so a test sets exactly what a ring holds.
#pragma once

#include "core/dsp_engine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct EngineDeleter { void operator() (DspEngine* e) const { engine_destroy (e); } };
using EnginePtr = std::unique_ptr<DspEngine, EngineDeleter>;

struct AnalyserDeleter { void operator() (SpectrumAnalyser* a) const { analyser_destroy (a); } };
using AnalyserPtr = std::unique_ptr<SpectrumAnalyser, AnalyserDeleter>;

// Stereo frame generator: called with the absolute frame number since the
// first write, fills left and right.
using FrameSource = std::function<void (uint64_t frame, float& left, float& right)>;

// Writes count frames from source into the ring in blocks of 4096, as the
// audio thread would; firstFrame numbers the first of them.
inline void writeFrames (HistoryRing& ring, uint64_t firstFrame, uint64_t count, const FrameSource& source)
{
    constexpr uint64_t block = 4096;
    std::vector<float> l (block), r (block);
    for (uint64_t done = 0; done < count;)
    {
        const uint64_t n = std::min (block, count - done);
        for (uint64_t i = 0; i < n; ++i)
            source (firstFrame + done + i, l[i], r[i]);
        ring.write (l.data(), r.data(), n);
        done += n;
    }
}
