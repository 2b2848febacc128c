/*
 * Steers a gain by the power ratio of earlier blocks: endBlock stores the smoothed power that the
 * next beginBlock compares with the reference's.
 */
#include "level_match.h"

#include <algorithm>
#include <cmath>

void LevelMatch::clear()
{
    power = 0.0f;
    matchGain = 1.0f;
}

float LevelMatch::beginBlock (bool hasReference, bool on, float referencePower)
{
    float target = 1.0f;
    if (hasReference && on && power > kMinPower && referencePower > kMinPower)
        target = std::clamp (std::sqrt (referencePower / power), 1.0f / kMaxGain, kMaxGain);
    matchGain += (target - matchGain) * kGlide;
    return matchGain;
}

void LevelMatch::endBlock (double mainPowerSum, size_t n, float fs)
{
    // At 48 kHz a block of 480 frames moves the power 480 / 14400, about 3.3 %, of the way.
    const double k = std::min ((double) n / (0.3 * fs), 1.0);
    power = (float) (power + (mainPowerSum / (double) n - power) * k);
}
