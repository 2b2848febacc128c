// The FFT spectrum analyser behind the SpectrumAnalyser handle: reads the
// newest N frames of any engine's history ring, windows them (periodic Hann),
// transforms them, averages the power per bin over successive steps, smooths
// it over a fraction of an octave, converts it to dB, tilts the display
// around 1 kHz and keeps a peak trace. Used by one thread at a time; every
// buffer is made at creation, so a step allocates nothing.
#pragma once

#include "../fft/real_input_fft.h"
#include "../lib/engine.h"
#include "../rings/history_ring.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class SpectrumAnalyser
{
public:
    static constexpr std::size_t minSize = 256;
    static constexpr std::size_t maxSize = 65536;
    static constexpr float floorDb = -140.0f;

    // The smallest power of two not below the requested size, within [minSize, maxSize].
    static std::size_t sizeFor (uint64_t requested);

    SpectrumAnalyser (uint64_t requestedSize, float sampleRate);

    std::size_t fftSize() const { return n; }
    std::size_t binCount() const { return bins; }
    float sampleRate() const { return fs; }

    // The averaged power per bin (linear), as the last step left it.
    const std::vector<float>& averagedPower() const { return power; }

    // One analysis step over the newest N frames of the ring. channel: 0 left,
    // 1 right, 3 side (L − R)/2, anything else mid (L + R)/2. averaging a
    // moves the average 1/a of the way per step (0 and 1: no averaging).
    void analyse (const HistoryRing& ring, int32_t channel, uint32_t averaging);

    // Copies the first min(count, bins) display and peak values into the
    // destinations that are not null; returns that number.
    std::size_t copy (float* display, float* peak, std::size_t count) const;

    void clear();
    void clearPeaks();

    // Peak mode 1 decays, 2 holds, anything else follows the display; a change
    // of mode clears the peaks. Tilt (dB per octave) and smoothing (octaves)
    // are clamped to [−12, 12] and [0, 1]; non-finite values are ignored.
    void configure (float tilt, float smoothing, int32_t peakMode);

private:
    bool readWindow (const HistoryRing& ring, int32_t channel);
    void averagePower (uint32_t averaging);
    void placeSmoothingWindows();
    void powerToDb();
    void dbToDisplay();
    void updatePeaks();

    std::size_t n, bins;
    float fs;

    RealInputFft fft;
    std::vector<float> window;
    float windowSum = 0.0f;
    FloatBuffer timeBuffer;
    ComplexBuffer spectrum;
    ComplexBuffer scratch;

    std::vector<float> octavesFrom1k; // log2(max(f, 1 Hz)/1000) per bin, for the tilt
    std::vector<float> power, db, display, peak;
    std::vector<double> prefix;       // bins + 1 prefix sums of power, for the smoothing
    std::vector<uint32_t> smoothFrom, smoothTo; // each bin's smoothing window [from, to), for the current width

    float tilt = 0.0f;
    float smoothing = 0.0f;
    int32_t peakMode = kPeaksNone;
    bool hasFrame = false;
};
