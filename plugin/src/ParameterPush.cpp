/*
 * Maps the processor's held parameter values onto the engine's indices. Held is the shared
 * numbering: heldParameterOrder gives the ID at each position, and parameterPushOrder uses the
 * same positions to say which value goes to which engine index and whether it is converted from
 * decibels. Both tables are built on the first call and then shared by reference.
 */
#include "ParameterPush.h"

#include <cmath>

namespace
{
// Held order of the raw values.
enum Held
{
    // These numbers index the raw values, so they must follow the ID list below entry for entry.
    hpFreq, lpFreq, bandMode, bandFreq, bandQ, bandGain, trainer, polarityLeft, polarityRight, monitor,
    outputGain, xoverLow, xoverHigh, xoverSlope, xoverGainLow, xoverGainMid, xoverGainHigh,
    xoverSoloLow, xoverSoloMid, xoverSoloHigh, levelMatch,
    listenFirst,                  // seven listen bands
    // Each group reserves a run of positions: listenFirst is 21, so troubleFirst is 28, troubleCut
    // 33 and simulate 34.
    troubleFirst = listenFirst + 7, // five trouble frequencies
    troubleCut = troubleFirst + 5,
    simulate
};
// Catches a changed count, but not two entries in swapped order.
static_assert (simulate == kParameterCount - 1, "35 held values");
} // namespace

const std::array<const char*, kParameterCount>& heldParameterOrder()
{
    static const std::array<const char*, kParameterCount> order {
        "hp.freq", "lp.freq", "band.mode", "band.freq", "band.q", "band.gain", "trainer",
        "polarity.left", "polarity.right", "monitor", "output.gain", "xover.low", "xover.high", "xover.slope",
        "xover.gain.low", "xover.gain.mid", "xover.gain.high", "xover.solo.low", "xover.solo.mid", "xover.solo.high",
        "levelmatch",
        "listen.sub", "listen.kickbass", "listen.lowmid", "listen.mid", "listen.presence", "listen.highs", "listen.air",
        "trouble.100", "trouble.250", "trouble.500", "trouble.4k", "trouble.6k", "trouble.cut", "simulate"
    };
    return order;
}

float linearGain (float decibels)
{
    // -20 dB gives 0.1; -100 dB or less gives 0, and so does NaN, as the comparison fails.
    return decibels > -100.0f ? std::pow (10.0f, decibels * 0.05f) : 0.0f;
}

const std::array<ParameterPushStep, kParameterCount>& parameterPushOrder()
{
    // Held and engine numbers differ: output.gain is held at 10 but goes to engine index 8,
    // converted, so -20 dB arrives as 0.1. band.gain goes out unconverted.
    static const std::array<ParameterPushStep, kParameterCount> order {{
        { 0, hpFreq, false }, { 1, lpFreq, false }, { 2, bandMode, false }, { 3, bandFreq, false }, { 4, bandQ, false },
        { 19, bandGain, false }, { 20, trainer, false }, { 34, simulate, false },
        { 21, listenFirst + 0, false }, { 22, listenFirst + 1, false }, { 23, listenFirst + 2, false },
        { 24, listenFirst + 3, false }, { 25, listenFirst + 4, false }, { 26, listenFirst + 5, false },
        { 27, listenFirst + 6, false },
        { 28, troubleFirst + 0, false }, { 29, troubleFirst + 1, false }, { 30, troubleFirst + 2, false },
        { 31, troubleFirst + 3, false }, { 32, troubleFirst + 4, false },
        { 33, troubleCut, false },
        { 5, polarityLeft, false }, { 6, polarityRight, false }, { 7, monitor, false },
        { 8, outputGain, true },
        { 9, xoverLow, false }, { 10, xoverHigh, false }, { 11, xoverSlope, false },
        { 12, xoverGainLow, true }, { 13, xoverGainMid, true }, { 14, xoverGainHigh, true },
        { 15, xoverSoloLow, false }, { 16, xoverSoloMid, false }, { 17, xoverSoloHigh, false }, { 18, levelMatch, false },
    }};
    return order;
}
