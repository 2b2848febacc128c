// Parameter targets as engine_set_param stores them, indexed as in the
// processor's per-block push.
#pragma once

#include <cstdint>

enum EngineParamIndex : uint32_t
{
    kParamHpFreq = 0, kParamLpFreq = 1, kParamBandMode = 2, kParamBandFreq = 3, kParamBandQ = 4,
    kParamPolarityLeft = 5, kParamPolarityRight = 6, kParamMonitor = 7, kParamOutputGain = 8,
    kParamXoverLow = 9, kParamXoverHigh = 10, kParamXoverSlope = 11,
    kParamXoverGainLow = 12, kParamXoverGainMid = 13, kParamXoverGainHigh = 14,
    kParamXoverSoloLow = 15, kParamXoverSoloMid = 16, kParamXoverSoloHigh = 17,
    kParamLevelMatch = 18, kParamBandGain = 19, kParamTrainer = 20,
    kParamListenFirst = 21, // 21..27: listen bands, bit 0..6 of the listen mask
    kParamTroubleFirst = 28, // 28..32: trouble frequencies, bit 0..4 of the trouble mask
    kParamTroubleCut = 33, kParamSimulate = 34
};

enum BandMode : int { kBandOff = 0, kBandSolo = 1, kBandBoost = 2, kBandCut = 3, kBandNotch = 4 };
enum MonitorMode : int { kMonitorStereo = 0, kMonitorMono = 1, kMonitorMid = 2, kMonitorSide = 3 };

struct EngineParams
{
    float hpFreq = 10.0f;
    float lpFreq = 20000.0f;
    int bandMode = kBandOff;
    float bandFreq = 1000.0f;
    float bandQ = 2.0f;
    bool polarityLeft = false;
    bool polarityRight = false;
    int monitor = kMonitorStereo;
    float outputGain = 1.0f;
    float xoverLow = 300.0f;
    float xoverHigh = 4160.0f;
    bool xoverSlope48 = false;
    float xoverGain[3] = { 1.0f, 1.0f, 1.0f }; // low, mid, high
    bool xoverSolo[3] = { false, false, false };
    bool levelMatch = false;
    float bandGainDb = 9.0f;
    bool trainer = false;
    uint32_t listenMask = 0;
    uint32_t troubleMask = 0;
    bool troubleCut = false;
    int simulate = 0;
};

// Stores one value under the index table's clamps; non-finite values and
// indices above 34 are ignored. fs is the engine's current rate.
void engine_params_store (EngineParams& params, float fs, uint32_t index, float value);

// A choice index: rounded half away from zero, negative taken as 0, at most maxIndex.
int engine_choice_index (float value, int maxIndex);
