// The continuous parameters that glide towards their targets once per block,
// so a moved control never clicks.
#pragma once

#include "../core/engine_params.h"

struct SmoothedParams
{
    float hpFreq = 10.0f;
    float lpFreq = 20000.0f;
    float bandFreq = 1000.0f;
    float bandQ = 2.0f;
    float bandGainDb = 9.0f;
    float xoverLow = 300.0f;
    float xoverHigh = 4160.0f;
    float xoverGain[3] = { 1.0f, 1.0f, 1.0f };
    float outputGain = 1.0f;

    void snapTo (const EngineParams& targets);

    // One block's step: a quarter of the way to the target, snapping once
    // closer than 0.0001 or once a step no longer moves the value.
    void moveTowards (const EngineParams& targets);
};

float smoothing_step (float value, float target);
