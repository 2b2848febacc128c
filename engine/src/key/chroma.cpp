#include "chroma.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float lowestHz = 55.0f;    // A1: below it bins are too coarse to name a pitch
constexpr float highestHz = 5000.0f; // above it mostly overtones and noise
constexpr float concertA = 440.0f;
constexpr int classOfA = 9;
constexpr float silentTotal = 1e-9f;
} // namespace

void chroma_from_power (const float* power, std::size_t bins, std::size_t fftSize, float sampleRate,
                        float* profile)
{
    float sums[PITCH_CLASSES] = {};
    for (std::size_t k = 1; k < bins; ++k)
    {
        const float f = (float) k * sampleRate / (float) fftSize;
        if (f < lowestHz)
            continue;
        if (f > highestHz)
            break;
        const long pitch = std::lround (12.0f * std::log2 (f / concertA)); // semitones from A, halves away from 0
        const int pitchClass = (int) (((pitch + classOfA) % PITCH_CLASSES + PITCH_CLASSES) % PITCH_CLASSES);
        sums[pitchClass] += std::sqrt (std::max (power[k], 0.0f));
    }

    float total = 0.0f;
    for (float s : sums)
        total += s;
    for (int c = 0; c < PITCH_CLASSES; ++c)
        profile[c] = total > silentTotal ? sums[c] / total : sums[c];
}
