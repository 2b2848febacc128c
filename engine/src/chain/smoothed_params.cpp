#include "smoothed_params.h"

#include <cmath>

float smoothing_step (float value, float target)
{
    value += (target - value) * 0.25f;
    return std::fabs (target - value) < 0.0001f ? target : value;
}

void SmoothedParams::snapTo (const EngineParams& t)
{
    hpFreq = t.hpFreq;
    lpFreq = t.lpFreq;
    bandFreq = t.bandFreq;
    bandQ = t.bandQ;
    bandGainDb = t.bandGainDb;
    xoverLow = t.xoverLow;
    xoverHigh = t.xoverHigh;
    for (int i = 0; i < 3; ++i)
        xoverGain[i] = t.xoverGain[i];
    outputGain = t.outputGain;
}

void SmoothedParams::moveTowards (const EngineParams& t)
{
    hpFreq = smoothing_step (hpFreq, t.hpFreq);
    lpFreq = smoothing_step (lpFreq, t.lpFreq);
    bandFreq = smoothing_step (bandFreq, t.bandFreq);
    bandQ = smoothing_step (bandQ, t.bandQ);
    bandGainDb = smoothing_step (bandGainDb, t.bandGainDb);
    xoverLow = smoothing_step (xoverLow, t.xoverLow);
    xoverHigh = smoothing_step (xoverHigh, t.xoverHigh);
    for (int i = 0; i < 3; ++i)
        xoverGain[i] = smoothing_step (xoverGain[i], t.xoverGain[i]);
    outputGain = smoothing_step (outputGain, t.outputGain);
}
