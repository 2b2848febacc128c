// Shared by the engine's tests: an owning handle, meter reads, and driving
// the engine with generated signals block by block.
#pragma once

#include "core/dsp_engine.h"

#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <vector>

namespace engine_test
{
struct EngineDeleter { void operator() (DspEngine* e) const { engine_destroy (e); } };
using EnginePtr = std::unique_ptr<DspEngine, EngineDeleter>;

inline EnginePtr makeEngine (float rate = 48000.0f) { return EnginePtr (engine_create (rate, 512)); }

inline std::vector<float> meters (const DspEngine* e)
{
    std::vector<float> m (MORV_METER_COUNT, 0.0f);
    engine_get_meters (e, m.data());
    return m;
}

inline float meter (const DspEngine* e, int slot) { return meters (e)[(size_t) slot]; }

struct Stereo
{
    std::vector<float> left, right;
    size_t size() const { return left.size(); }
};

// A signal as a function of the frame index, giving (left, right).
using FrameFn = std::function<std::pair<double, double> (size_t)>;

inline Stereo makeSignal (size_t frames, const FrameFn& fn)
{
    Stereo s { std::vector<float> (frames), std::vector<float> (frames) };
    for (size_t i = 0; i < frames; ++i)
    {
        const auto v = fn (i);
        s.left[i] = (float) v.first;
        s.right[i] = (float) v.second;
    }
    return s;
}

inline FrameFn sine (double freq, double amplitude, double fs, double phase = 0.0)
{
    return [=] (size_t i) {
        const double v = amplitude * std::sin (2.0 * M_PI * freq * (double) i / fs + phase);
        return std::make_pair (v, v);
    };
}

// Runs a signal through the engine in place, block by block; ref (optional)
// is passed as the reference of each block.
inline void run (DspEngine* e, Stereo& s, size_t block = 512, const Stereo* ref = nullptr)
{
    for (size_t at = 0; at < s.size(); at += block)
    {
        const size_t n = std::min (block, s.size() - at);
        engine_process (e, s.left.data() + at, s.right.data() + at,
                        ref ? ref->left.data() + at : nullptr, ref ? ref->right.data() + at : nullptr, n);
    }
}

// The complex amplitude of a frequency in x[from, from + count): what a
// steady sine of that frequency comes out as. count should hold whole cycles.
inline std::complex<double> toneAt (const std::vector<float>& x, size_t from, size_t count, double freq, double fs)
{
    std::complex<double> acc = 0.0;
    for (size_t i = from; i < from + count; ++i)
        acc += (double) x[i] * std::polar (1.0, -2.0 * M_PI * freq * (double) i / fs);
    return acc * (2.0 / (double) count);
}

inline double db (double linear) { return 20.0 * std::log10 (linear); }
} // namespace engine_test

namespace engine_test
{
// Every stage of the chain switched on: filters, listen bands, band boost,
// trouble cuts, a steep crossover with solos and gains, polarity, gain,
// monitor mid, level match and the trainer.
inline void switchEveryFeatureOn (DspEngine* e, int simulate = 0)
{
    const float values[ENGINE_PARAM_COUNT] = {
        40.0f, 16000.0f, 2.0f, 1000.0f, 2.0f,   // hp, lp, band boost at 1 kHz, Q 2
        1.0f, 0.0f, 2.0f, 0.8f,                 // invert left, monitor mid, output gain
        300.0f, 4160.0f, 1.0f,                  // crossover splits, 48 dB per octave
        1.2f, 0.9f, 1.1f, 1.0f, 1.0f, 0.0f,     // band gains, low and mid soloed
        1.0f, 6.0f, 1.0f,                       // level match, band gain, trainer
        1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, // all listen bands
        1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,     // all trouble frequencies, cut
        (float) simulate,
    };
    for (uint32_t i = 0; i < ENGINE_PARAM_COUNT; ++i)
        engine_set_param (e, i, values[i]);
}
} // namespace engine_test
