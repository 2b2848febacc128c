/*
 * Estimates peaks between samples and holds them with a decay. process sends each sample through
 * its channel's measure, which filters the latest 12 samples at four phases, then updates the held
 * values, the maximum and the clip count; publish copies these to the record. beginBlock must run
 * before process, since release starts at 1 and held values would not fall.
 */
#include "true_peak_meter.h"

#include <algorithm>
#include <cmath>

namespace
{
// ITU-R BS.1770-4 Annex 2, the 48 coefficients of the four-phase
// interpolating filter, phase by phase; tap k multiplies the sample k frames
// before the newest.
constexpr float kPhaseTaps[TruePeakMeter::kPhases][TruePeakMeter::kTaps] = {
    { 0.0017089843750f, 0.0109863281250f, -0.0196533203125f, 0.0332031250000f, -0.0594482421875f, 0.1373291015625f,
      0.9721679687500f, -0.1022949218750f, 0.0476074218750f, -0.0266113281250f, 0.0148925781250f, -0.0083007812500f },
    { -0.0291748046875f, 0.0292968750000f, -0.0517578125000f, 0.0891113281250f, -0.1665039062500f, 0.4650878906250f,
      0.7797851562500f, -0.2003173828125f, 0.1015625000000f, -0.0582275390625f, 0.0330810546875f, -0.0189208984375f },
    { -0.0189208984375f, 0.0330810546875f, -0.0582275390625f, 0.1015625000000f, -0.2003173828125f, 0.7797851562500f,
      0.4650878906250f, -0.1665039062500f, 0.0891113281250f, -0.0517578125000f, 0.0292968750000f, -0.0291748046875f },
    { -0.0083007812500f, 0.0148925781250f, -0.0266113281250f, 0.0476074218750f, -0.1022949218750f, 0.9721679687500f,
      0.1373291015625f, -0.0594482421875f, 0.0332031250000f, -0.0196533203125f, 0.0109863281250f, 0.0017089843750f },
};

// The same table by the window's sample (oldest first), the four phases side
// by side, so the inner loop runs over four lanes.
struct TapsByAge
{
    float taps[TruePeakMeter::kTaps][TruePeakMeter::kPhases];

    constexpr TapsByAge() : taps()
    {
        // Reverses the tap order: the newest sample, j = 11, takes tap 0, and the oldest, j = 0,
        // takes tap 11.
        for (int j = 0; j < TruePeakMeter::kTaps; ++j)
            for (int p = 0; p < TruePeakMeter::kPhases; ++p)
                taps[j][p] = kPhaseTaps[p][TruePeakMeter::kTaps - 1 - j];
    }
};

constexpr TapsByAge kTapsByAge;

// The count stops here instead of wrapping round to 0.
constexpr uint32_t kMaxClips = 4294967295u;
} // namespace

float TruePeakMeter::Channel::measure (float x)
{
    // Writing both copies keeps the 12 floats from next on contiguous without wrapping. With next
    // = 3, x goes to 3 and 15, next becomes 4, and the window is 4 to 15 with x last; with next =
    // 11 it goes to 11 and 23, and the window is 0 to 11.
    history[next] = x;
    history[next + kTaps] = x;
    next = next + 1 == kTaps ? 0 : next + 1;
    const float* window = history + next; // oldest first, x last

    float acc[kPhases] = {};
    for (int j = 0; j < kTaps; ++j)
        for (int p = 0; p < kPhases; ++p)
            acc[p] += kTapsByAge.taps[j][p] * window[j];

    float tp = std::fabs (x);
    // After clearMeasurements the first 11 calls return the plain magnitude; the 12th raises the
    // counter to 12 and goes on to the interpolated values. From then on the first test fails and
    // the counter rests at 12.
    if (samplesSinceReset < kTaps && ++samplesSinceReset < kTaps)
        return tp; // the window still reaches back before the reset
    for (float a : acc)
        tp = std::max (tp, std::fabs (a));
    return tp;
}

void TruePeakMeter::clear()
{
    // A new Channel starts with a zero history and the counter already at 12, so interpolation
    // counts from the first sample.
    for (auto& c : channels)
        c = Channel();
    largest = 0.0f;
    clipCount = 0;
}

void TruePeakMeter::clearMeasurements()
{
    for (auto& c : channels)
    {
        c.held = 0.0f;
        c.samplesSinceReset = 0;
    }
    largest = 0.0f;
    clipCount = 0;
}

void TruePeakMeter::beginBlock (float fs)
{
    // At 48 kHz this is exp(-1 / 9600), about 0.9999 per frame.
    release = (float) std::exp (-1.0 / (kReleaseSeconds * (double) fs));
}

void TruePeakMeter::process (const float* left, const float* right, size_t n)
{
    auto& l = channels[0];
    auto& r = channels[1];
    for (size_t i = 0; i < n; ++i)
    {
        const float tpL = l.measure (left[i]);
        const float tpR = r.measure (right[i]);
        l.held = std::max (tpL, l.held * release);
        r.held = std::max (tpR, r.held * release);
        largest = std::max (largest, std::max (tpL, tpR));
        // Tests the samples, not the interpolated peaks, and counts a frame once even when both
        // channels reach full scale.
        if ((std::fabs (left[i]) >= 1.0f || std::fabs (right[i]) >= 1.0f) && clipCount < kMaxClips)
            ++clipCount;
    }
}

void TruePeakMeter::publish (MeterRecord& record) const
{
    record.store (kMeterTruePeakL, channels[0].held);
    record.store (kMeterTruePeakR, channels[1].held);
    record.store (kMeterMaxTruePeak, largest);
    record.clipCount.store (clipCount, std::memory_order_relaxed);
}
