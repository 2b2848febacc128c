// True peak after ITU-R BS.1770-4 Annex 2: each output sample is
// interpolated at four phases by the standard's 48-coefficient filter, and
// the largest magnitude among the sample and the four interpolated values is
// the frame's true peak. Also counts the frames that reach full scale.
#pragma once

#include "../core/meter_record.h"

#include <cstddef>
#include <cstdint>

class TruePeakMeter
{
public:
    static constexpr int kPhases = 4;
    static constexpr int kTaps = 12;
    static constexpr float kReleaseSeconds = 0.2f;

    // Histories, held values, the maximum and the clip count.
    void clear();

    // The meter-reset request: held values, the maximum and the clip count
    // start again. The histories stay, but a value interpolated from samples
    // before the reset is not counted until the window holds later samples
    // only: zeros in their place would show a step into the music as a false
    // overshoot, and the samples themselves would carry the old peak over.
    void clearMeasurements();

    // The release factor for this block: exp(-1 / (0.2 fs)) per frame.
    void beginBlock (float fs);

    void process (const float* left, const float* right, size_t n);

    // Slots 18 to 21: held true peaks, the largest so far and the clip count.
    void publish (MeterRecord& record) const;

    float held (int channel) const { return channels[channel].held; }
    float maximum() const { return largest; }
    uint32_t clips() const { return clipCount; }

    // The true peak of one sample after the previous ones of its channel.
    struct Channel
    {
        float history[2 * kTaps] = {}; // each sample twice, so the last 12 are always contiguous
        int next = 0;
        int samplesSinceReset = kTaps; // up to kTaps: the whole window is of one measurement
        float held = 0.0f;

        float measure (float x);
    };

private:
    Channel channels[2];
    float largest = 0.0f;
    uint32_t clipCount = 0;
    float release = 1.0f;
};
