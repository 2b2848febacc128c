#include "smoothed_params.h"

#include <cmath>

float smoothing_step (float value, float target)
{
    const float next = value + (target - value) * 0.25f;
    // Above 1024 a float's step is wider than 0.0001: a value one step short
    // of its target would stay there for good (a low-pass moved to its "Off"
    // end of 19990 Hz would keep filtering), so a step that no longer moves
    // the value snaps too.
    return (std::fabs (target - next) < 0.0001f || next == value) ? target : next;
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
