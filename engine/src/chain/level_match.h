// Level match: a gain that brings the output's mid power to the reference's,
// so a comparison is judged on tone rather than loudness. It moves 5 % of the
// way per block and decides only from powers smoothed over earlier blocks.
#pragma once

#include <cstddef>

class LevelMatch
{
public:
    static constexpr float kMinPower = 1e-10f;
    static constexpr float kMaxGain = 16.0f;
    static constexpr float kGlide = 0.05f;

    void clear();

    // Moves the gain for this block and returns it.
    float beginBlock (bool hasReference, bool on, float referencePower);

    // After the block: the sum of ((L + R)/2)^2 over its n frames (after
    // polarity, before gain and monitor), smoothed over 0.3 s.
    void endBlock (double mainPowerSum, size_t n, float fs);

    float gain() const { return matchGain; }
    float mainPower() const { return power; }

private:
    float power = 0.0f;
    float matchGain = 1.0f;
};
