// The pink-noise trainer: fades the music out and pink noise of the same
// level in (10 ms), so a producer can practise hearing band changes on a
// neutral signal.
#pragma once

#include "pink_noise.h"

#include <cstddef>

class Trainer
{
public:
    static constexpr uint32_t kSeed = 0x2545F491u;
    static constexpr float kMaxLevel = 8.0f;
    static constexpr float kQuietestInput = 0.00025f;

    // Noise level 1, powers 0, and the mix at its end position, so a reset
    // never fades the trainer in or out.
    void reset (bool on);

    void beginBlock (bool on, float fs);
    bool active() const { return isActive; }

    // Mixes the noise into both channels (the same noise on each).
    void process (float* left, float* right, size_t n);

    // After the block: the sum of ((L + R)/2)^2 of the input over its n frames.
    void endBlock (double inputPowerSum, size_t n, float fs);

    float mix() const { return mixPosition; }
    float level() const { return noiseLevel; }

private:
    PinkNoise noise { kSeed };
    float mixPosition = 0.0f;
    float mixTarget = 0.0f;
    float mixStep = 0.0f;
    float noiseLevel = 1.0f;
    float inputPower = 0.0f;
    float noisePower = 0.0f;
    double noisePowerSum = 0.0;
    bool isActive = false;
};
