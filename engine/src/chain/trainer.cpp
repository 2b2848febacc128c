/*
 * Crossfades the input with noise whose level follows the input's smoothed power. beginBlock
 * derives level and fade step from the powers endBlock stored earlier, while process sums the
 * noise power for the next update.
 */
#include "trainer.h"

#include <algorithm>
#include <cmath>

void Trainer::reset (bool on)
{
    mixPosition = on ? 1.0f : 0.0f;
    noiseLevel = 1.0f;
    inputPower = 0.0f;
    noisePower = 0.0f;
}

void Trainer::beginBlock (bool on, float fs)
{
    mixTarget = on ? 1.0f : 0.0f;
    // Remains active after switching off until the mix reaches 0, so the music fades back in.
    isActive = on || mixPosition > 0.0f;

    float target = 1.0f;
    if (noisePower > 1e-10f)
        target = std::min (std::sqrt (std::max (inputPower, kQuietestInput) / noisePower), kMaxLevel);
    noiseLevel += (target - noiseLevel) * 0.1f;
    // A full fade takes 0.01 * fs frames, 480 at 48 kHz.
    mixStep = 1.0f / (0.01f * fs);
    noisePowerSum = 0.0;
}

void Trainer::process (float* left, float* right, size_t n)
{
    for (size_t i = 0; i < n; ++i)
    {
        const float p = noise.next();
        noisePowerSum += (double) p * p;
        if (mixPosition < mixTarget)
            mixPosition = std::min (mixPosition + mixStep, mixTarget);
        else if (mixPosition > mixTarget)
            mixPosition = std::max (mixPosition - mixStep, mixTarget);
        const float dry = 1.0f - mixPosition;
        const float wet = p * noiseLevel * mixPosition;
        left[i] = left[i] * dry + wet;
        right[i] = right[i] * dry + wet;
    }
}

void Trainer::endBlock (double inputPowerSum, size_t n, float fs)
{
    const double k1 = std::min ((double) n / fs, 1.0);
    inputPower = (float) (inputPower + (inputPowerSum / (double) n - inputPower) * k1);
    // While inactive no noise is summed, and updating with that zero would drag the stored power
    // down.
    if (isActive)
        noisePower = (float) (noisePower + std::max (k1, 0.05) * (noisePowerSum / (double) n - noisePower));
}
