/*
 * Turns the newest n frames of a stereo ring into a decibel spectrum for display, with a peak
 * trace above it. analyse() runs the stages in a fixed order, and each works on what the one
 * before left in the member buffers: windowed samples, spectrum, averaged power, decibels, tilted
 * display, peaks. The averaged power and the peaks carry over between steps, so they depend on
 * earlier calls until they are cleared. If reading or transforming fails, the step ends before
 * these change, and copy() still returns the previous picture.
 */
#include "spectrum_analyser.h"

#include "../core/sample_rate.h"

#include <algorithm>
#include <cmath>

namespace
{
// powerToDecibels tests for "greater than" this, so zero and NaN also end at the floor instead of
// reaching the logarithm.
constexpr float silentPower = 1e-14f; // at or below: the floor
constexpr float peakFallDb = 0.25f;   // decaying peaks fall this much per step
constexpr float tiltPivotHz = 1000.0f;

// 10·log10(p), through log2, which the C library computes several times faster.
float powerToDecibels (float p)
{
    // A power of 0.25 is two halvings, so it gives 2 * -3.01 = -6.02 dB.
    constexpr float decibelsPerOctave = 3.01029995664f; // 10·log10(2)
    return p > silentPower ? std::max (decibelsPerOctave * std::log2 (p), SpectrumAnalyser::floorDb)
                           : SpectrumAnalyser::floorDb;
}

float channelSample (float l, float r, int32_t channel)
{
    switch (channel)
    {
        case kAnalyseLeft:  return l;
        case kAnalyseRight: return r;
        case kAnalyseSide:  return (l - r) / 2.0f;
        default:            return (l + r) / 2.0f;
    }
}
} // namespace

// Doubles from the smallest size until the request fits, so a size in between is rounded up, 0
// gives the minimum and a huge request the maximum.
std::size_t SpectrumAnalyser::sizeFor (uint64_t requested)
{
    std::size_t size = minSize;
    while (size < maxSize && size < requested)
        size *= 2;
    return size;
}

// Members are initialised in the order the class declares them, so n, bins and fft must stay
// declared ahead of those built from them.
SpectrumAnalyser::SpectrumAnalyser (uint64_t requestedSize, float sampleRate)
    : n (sizeFor (requestedSize)),
      bins (n / 2 + 1),
      fs (engine_sample_rate_rule (sampleRate)),
      fft (n),
      window (n),
      timeBuffer (fft.makeInputBuffer()),
      spectrum (fft.makeOutputBuffer()),
      scratch (fft.makeScratchBuffer()),
      octavesFrom1k (bins),
      power (bins, 0.0f),
      db (bins, floorDb),
      display (bins, floorDb),
      peak (bins, floorDb),
      prefix (bins + 1, 0.0),
      smoothFrom (bins, 0),
      smoothTo (bins, 0)
{
    const float twoPi = 6.28318530717958647692f;
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        // Dividing by n rather than n - 1 gives the periodic Hann window, whose sum is n / 2: 4096
        // for 8192 points.
        window[i] = 0.5f - 0.5f * std::cos (twoPi * (float) i / (float) n);
        sum += window[i];
    }
    windowSum = (float) sum;

    for (std::size_t k = 0; k < bins; ++k)
    {
        // Bin 0 lies at 0 Hz, whose logarithm is infinite, so frequencies are held at 1 Hz or
        // more.
        const float f = std::max ((float) k * fs / (float) n, 1.0f);
        octavesFrom1k[k] = std::log2 (f / tiltPivotHz);
    }
}

void SpectrumAnalyser::analyse (const HistoryRing& ring, int32_t channel, uint32_t averaging)
{
    if (! readWindow (ring, channel))
        return;
    if (! fft.transformWithScratch (timeBuffer, spectrum, scratch).succeeded())
        return;
    averagePower (averaging);
    powerToDb();
    dbToDisplay();
    updatePeaks();
}

bool SpectrumAnalyser::readWindow (const HistoryRing& ring, int32_t channel)
{
    if (timeBuffer.size() != n)
        return false;

    const uint64_t newest = ring.position();
    const uint64_t first = newest - n; // wraps modulo the ring size, like the ring's indices
    for (std::size_t k = 0; k < n; ++k)
    {
        const uint64_t frame = first + k;
        float v = channelSample (ring.sample (frame, 0), ring.sample (frame, 1), channel);
        // One NaN or infinity would spread through the transform to all bins and then stay in the
        // running average.
        if (! std::isfinite (v))
            v = 0.0f;
        timeBuffer[k] = v * window[k];
    }
    return true;
}

void SpectrumAnalyser::averagePower (uint32_t averaging)
{
    // The 2/S scaling undoes the window's coherent gain: a full-scale sine on
    // a bin reads power 1.
    const double scale = 2.0 / std::max ((double) windowSum, 1e-9);
    const double scale2 = scale * scale;
    const float divisor = (float) std::max<uint32_t> (averaging, 1);

    for (std::size_t k = 0; k < bins; ++k)
    {
        const double re = spectrum[k].real(), im = spectrum[k].imag();
        const float m2 = (float) ((re * re + im * im) * scale2);
        // The first frame is taken whole, so the display does not creep up from zero. After that,
        // with averaging 4, a bin at 1 that turns silent goes to 0.75, then 0.5625.
        power[k] = hasFrame ? power[k] + (m2 - power[k]) / divisor : m2;
    }
    hasFrame = true;
}

void SpectrumAnalyser::powerToDb()
{
    if (smoothing <= 0.0f)
    {
        for (std::size_t k = 0; k < bins; ++k)
            db[k] = powerToDecibels (power[k]);
        return;
    }

    // With running sums, the mean over any window costs one subtraction, however wide it is. Power
    // is averaged, not decibels.
    prefix[0] = 0.0;
    for (std::size_t k = 0; k < bins; ++k)
        prefix[k + 1] = prefix[k] + (double) power[k];

    db[0] = powerToDecibels (power[0]);
    for (std::size_t k = 1; k < bins; ++k)
    {
        const uint32_t lo = smoothFrom[k], hi = smoothTo[k];
        const double sum = hi > lo ? prefix[hi] - prefix[lo] : 0.0;
        db[k] = powerToDecibels ((float) (sum / (double) (hi > lo ? hi - lo : 1)));
    }
}

// Each bin's window spans the smoothing width in octaves, centred
// geometrically on the bin; bin 0 stands alone. Placed once per width.
void SpectrumAnalyser::placeSmoothingWindows()
{
    // For a third of an octave r is 1.122, so bin 100 averages bins 89 to 113, with 114 as the
    // exclusive end. The lower limit of 1 keeps bin 0 out of its neighbours' means.
    const double r = std::pow (2.0, (double) smoothing / 2.0);
    for (std::size_t k = 1; k < bins; ++k)
    {
        smoothFrom[k] = (uint32_t) std::max<std::size_t> ((std::size_t) std::floor ((double) k / r), 1);
        smoothTo[k] = (uint32_t) std::min<std::size_t> ((std::size_t) std::ceil ((double) k * r) + 1, bins);
    }
}

void SpectrumAnalyser::dbToDisplay()
{
    display[0] = std::max (db[0], floorDb);
    for (std::size_t k = 1; k < bins; ++k)
    {
        // With a tilt of 4.5 the bin at 2 kHz is raised by 4.5 dB and the one at 500 Hz lowered by
        // as much.
        const float tilted = tilt != 0.0f ? db[k] + tilt * octavesFrom1k[k] : db[k];
        display[k] = std::max (tilted, floorDb);
    }
}

void SpectrumAnalyser::updatePeaks()
{
    for (std::size_t k = 0; k < bins; ++k)
    {
        switch (peakMode)
        {
            // The fall is per call, not per second: a peak at -20 dB over a quieter signal reads
            // -20.25, then -20.5, so its speed follows the caller's rate.
            case kPeaksDecay: peak[k] = std::max ({ display[k], peak[k] - peakFallDb, floorDb }); break;
            case kPeaksHold:  peak[k] = std::max (display[k], peak[k]); break;
            default:         peak[k] = display[k]; break;
        }
    }
}

std::size_t SpectrumAnalyser::copy (float* displayOut, float* peakOut, std::size_t count) const
{
    // The count is limited to the bins available and returned, so a caller with a larger buffer
    // knows how much of it was filled. Either output may be null.
    const std::size_t k = std::min (count, bins);
    if (displayOut != nullptr)
        std::copy_n (display.begin(), k, displayOut);
    if (peakOut != nullptr)
        std::copy_n (peak.begin(), k, peakOut);
    return k;
}

void SpectrumAnalyser::clear()
{
    std::fill (power.begin(), power.end(), 0.0f);
    std::fill (db.begin(), db.end(), floorDb);
    std::fill (display.begin(), display.end(), floorDb);
    std::fill (peak.begin(), peak.end(), floorDb);
    // Makes the next frame be taken whole instead of averaged with the zeros above.
    hasFrame = false;
}

void SpectrumAnalyser::clearPeaks()
{
    std::fill (peak.begin(), peak.end(), floorDb);
}

void SpectrumAnalyser::configure (float newTilt, float newSmoothing, int32_t newPeakMode)
{
    // Unknown modes count as none. Peaks are dropped only when the mode changes, so repeating the
    // same settings keeps the trace.
    const int32_t mode = (newPeakMode == kPeaksHold || newPeakMode == kPeaksDecay) ? newPeakMode : kPeaksNone;
    if (mode != peakMode)
        clearPeaks();
    peakMode = mode;

    if (std::isfinite (newTilt))
        tilt = std::clamp (newTilt, -12.0f, 12.0f);
    // NaN and infinity leave the old width in place. The comparison uses the clamped value, so
    // asking for 1.5 when the width is already 1 does not place the windows again.
    if (std::isfinite (newSmoothing) && std::clamp (newSmoothing, 0.0f, 1.0f) != smoothing)
    {
        smoothing = std::clamp (newSmoothing, 0.0f, 1.0f);
        placeSmoothingWindows();
    }
}
