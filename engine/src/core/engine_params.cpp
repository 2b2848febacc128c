/*
 * Turns one raw index and float into a stored target: continuous values are clamped, choices
 * rounded to an index, switches thresholded, and the listen and trouble switches packed into two
 * bit masks. Only the parameter struct is written.
 */
#include "engine_params.h"

#include <algorithm>
#include <cmath>

namespace
{
bool isOn (float v) { return v >= 0.5f; }

float clampTo (float v, float lo, float hi) { return std::min (std::max (v, lo), hi); }

void setBit (uint32_t& mask, uint32_t bit, bool on)
{
    mask = on ? (mask | (1u << bit)) : (mask & ~(1u << bit));
}
} // namespace

int engine_choice_index (float value, int maxIndex)
{
    const float r = std::round (value); // halves away from zero
    // The negated test also sends NaN to 0. A value of 2.5 rounds to 3, while -0.5 rounds to -1
    // and gives 0.
    if (! (r > 0.0f))
        return 0;
    // Compared as floats before the cast, because converting a float beyond int's range is
    // undefined.
    return r >= (float) maxIndex ? maxIndex : (int) r;
}

void engine_params_store (EngineParams& p, float fs, uint32_t index, float value)
{
    // Rejecting the value here leaves the previous target in place. The index bound also matters
    // to the default branch below, which would otherwise shift by an arbitrary amount.
    if (! std::isfinite (value) || index > kParamSimulate)
        return;

    // Just under half the rate: 23520 Hz at 48000.
    const float nyquistCap = 0.49f * fs;

    switch (index)
    {
        case kParamHpFreq:        p.hpFreq = clampTo (value, 10.0f, nyquistCap); break;
        // At 32000 Hz the cap is 15680, yet the upper limit here stays 20000, so the field's
        // default can still be stored.
        case kParamLpFreq:        p.lpFreq = clampTo (value, 10.0f, std::max (nyquistCap, 20000.0f)); break;
        case kParamBandMode:      p.bandMode = engine_choice_index (value, 4); break;
        case kParamBandFreq:      p.bandFreq = clampTo (value, 10.0f, nyquistCap); break;
        case kParamBandQ:         p.bandQ = clampTo (value, 0.1f, 40.0f); break;
        case kParamPolarityLeft:  p.polarityLeft = isOn (value); break;
        case kParamPolarityRight: p.polarityRight = isOn (value); break;
        case kParamMonitor:       p.monitor = engine_choice_index (value, 3); break;
        case kParamOutputGain:    p.outputGain = clampTo (value, 0.0f, 16.0f); break;
        case kParamXoverLow:      p.xoverLow = clampTo (value, 20.0f, nyquistCap); break;
        case kParamXoverHigh:     p.xoverHigh = clampTo (value, 20.0f, nyquistCap); break;
        case kParamXoverSlope:    p.xoverSlope48 = isOn (value); break;
        case kParamXoverGainLow:
        case kParamXoverGainMid:
        case kParamXoverGainHigh: p.xoverGain[index - kParamXoverGainLow] = clampTo (value, 0.0f, 16.0f); break;
        case kParamXoverSoloLow:
        case kParamXoverSoloMid:
        case kParamXoverSoloHigh: p.xoverSolo[index - kParamXoverSoloLow] = isOn (value); break;
        case kParamLevelMatch:    p.levelMatch = isOn (value); break;
        case kParamBandGain:      p.bandGainDb = clampTo (value, 0.0f, 24.0f); break;
        case kParamTrainer:       p.trainer = isOn (value); break;
        case kParamTroubleCut:    p.troubleCut = isOn (value); break;
        case kParamSimulate:      p.simulate = engine_choice_index (value, 8); break;
        default:
            // Only 21 to 32 get here, since the other accepted indices have cases: 23 sets listen
            // bit 2, 30 sets trouble bit 2.
            if (index >= kParamListenFirst && index < kParamTroubleFirst)
                setBit (p.listenMask, index - kParamListenFirst, isOn (value));
            else
                setBit (p.troubleMask, index - kParamTroubleFirst, isOn (value));
            break;
    }
}
