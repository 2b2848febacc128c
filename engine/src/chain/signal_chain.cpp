/*
 * Runs one block in three phases: beginBlock moves the smoothed values and settles every design,
 * flag and gain, process filters the samples chunk by chunk, and endBlock turns the collected
 * powers into the figures that the next block's level match and trainer start from. Nothing that
 * process reads from the parameters changes within a block. process may run several times between
 * the other two, so the power sums and filter states carry over from chunk to chunk.
 */
#include "signal_chain.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
float finiteOrZero (float v) { return std::isfinite (v) ? v : 0.0f; }

void runPair (Biquad (&pair)[2], float* left, float* right, size_t n)
{
    // Local copies, so stores to the buffers cannot alias the sections.
    Biquad l = pair[0], r = pair[1];
    for (size_t i = 0; i < n; ++i)
    {
        left[i] = l.process (left[i]);
        right[i] = r.process (right[i]);
    }
    pair[0] = l;
    pair[1] = r;
}

void setPair (Biquad (&pair)[2], const BiquadCoeffs& c)
{
    pair[0].c = pair[1].c = c;
}
} // namespace

void SignalChain::reset (const EngineParams& targets, float fs)
{
    for (auto* pair : { &highPass, &lowPass, &band })
        for (auto& s : *pair)
            s.clear();
    listen.clear();
    trouble.clear();
    crossover.clear();
    levelMatch.clear();
    trainer.reset (targets.trainer);

    // The designs below read the smoothed values, so these must be at their targets first;
    // otherwise the chain would start with filters of the old settings.
    smooth.snapTo (targets);
    listen.design (fs);
    trouble.design (smooth.bandGainDb, targets.troubleCut, fs);
    bandMode = targets.bandMode;
    const auto splits = crossoverSplits (fs);
    crossover.design (splits.low, splits.high, targets.xoverSlope48, fs);
    designPerBlockFilters (fs);
}

void SignalChain::designPerBlockFilters (float fs)
{
    const float cap = 0.49f * fs;
    // The switches follow the gliding value, not its target. Going from 100 Hz to a target of 10
    // Hz, the high-pass steps through 77.5 and 60.6 Hz and keeps running until it reaches 10.5 Hz
    // or less, so it fades out of the sound instead of dropping out.
    highPassOn = smooth.hpFreq > kHighPassOffHz;
    lowPassOn = smooth.lpFreq < kLowPassOffHz;
    setPair (highPass, cookbook::highPass (std::min (smooth.hpFreq, cap), cookbook::kButterworthQ, fs));
    setPair (lowPass, cookbook::lowPass (std::min (smooth.lpFreq, cap), cookbook::kButterworthQ, fs));

    const double f = std::min (smooth.bandFreq, cap);
    switch (bandMode)
    {
        case kBandSolo:  setPair (band, cookbook::bandPass (f, smooth.bandQ, fs)); break;
        case kBandBoost: setPair (band, cookbook::peaking (f, smooth.bandQ, smooth.bandGainDb, fs)); break;
        case kBandCut:   setPair (band, cookbook::peaking (f, smooth.bandQ, -smooth.bandGainDb, fs)); break;
        case kBandNotch: setPair (band, cookbook::notch (f, smooth.bandQ, fs)); break;
        default: break;
    }
}

SignalChain::Splits SignalChain::crossoverSplits (float fs) const
{
    // The high split keeps at least 5 % above the low one, unless the rate
    // leaves no room for it.
    const float cap = 0.49f * fs;
    const float low = std::clamp (smooth.xoverLow, 20.0f, cap);
    // With the low split at 1000 Hz, a high split of 1020 Hz is raised to 1050 Hz. std::clamp
    // requires its lower bound not to exceed its upper one, so a low split too close to the cap
    // puts the high one on the cap directly.
    const float high = 1.05f * low > cap ? cap : std::clamp (smooth.xoverHigh, 1.05f * low, cap);
    return { low, high };
}

void SignalChain::beginBlock (const EngineParams& t, float fs, bool hasReference, float referencePower)
{
    smooth.moveTowards (t);
    bandMode = t.bandMode;
    listenMask = t.listenMask;
    troubleMask = t.troubleMask;
    polarityLeft = t.polarityLeft;
    polarityRight = t.polarityRight;
    monitor = t.monitor;
    // Needs the smoothed values and the band mode of this block, hence its place after both.
    designPerBlockFilters (fs);

    const auto splits = crossoverSplits (fs);
    if (crossover.needsRedesign (splits.low, splits.high, t.xoverSlope48))
        crossover.design (splits.low, splits.high, t.xoverSlope48, fs);
    for (int b = 0; b < 3; ++b)
    {
        crossover.gain[b] = smooth.xoverGain[b];
        crossover.solo[b] = t.xoverSolo[b];
    }

    if (trouble.needsRedesign (smooth.bandGainDb, t.troubleCut))
        trouble.design (smooth.bandGainDb, t.troubleCut, fs);

    crossoverOn = ! crossover.bypassed();
    // beginBlock of the level match runs even when matching is off, so that its gain glides back
    // to 1 instead of jumping.
    blockGain = smooth.outputGain * levelMatch.beginBlock (hasReference, t.levelMatch, referencePower);
    trainer.beginBlock (t.trainer, fs);

    // Reset here and not in process, since the sums must cover all chunks of the block before
    // endBlock divides them by its full frame count.
    inputPowerSum = 0.0;
    mainPowerSum = 0.0;
}

void SignalChain::process (const float* inLeft, const float* inRight, float* left, float* right, size_t n)
{
    for (size_t i = 0; i < n; ++i)
    {
        // Both samples are read before either is written: the caller may pass
        // one buffer as both channels.
        const float l = finiteOrZero (inLeft[i]);
        const float r = finiteOrZero (inRight[i]);
        const float mid = (l + r) * 0.5f;
        // Measured ahead of the trainer, so the noise is matched to the music even while the music
        // is faded out.
        inputPowerSum += (double) mid * mid;
        left[i] = l;
        right[i] = r;
    }

    if (trainer.active())
        trainer.process (left, right, n);
    if (highPassOn)
        runPair (highPass, left, right, n);
    if (lowPassOn)
        runPair (lowPass, left, right, n);
    if (listenMask != 0)
        listen.process (left, right, n, listenMask);
    if (bandMode != kBandOff)
        runPair (band, left, right, n);
    trouble.process (left, right, n, troubleMask);
    if (crossoverOn)
        crossover.process (left, right, n);
    finishFrames (left, right, n);
}

void SignalChain::finishFrames (float* left, float* right, size_t n)
{
    const float g = blockGain;
    for (size_t i = 0; i < n; ++i)
    {
        float l = polarityLeft ? -left[i] : left[i];
        float r = polarityRight ? -right[i] : right[i];
        const float mid = (l + r) * 0.5f;
        // Taken before the gain is applied: level match would otherwise measure its own correction
        // and chase it. The monitor mode stays out of the figure for the same reason, so switching
        // to side does not shift the match.
        mainPowerSum += (double) mid * mid;
        l *= g;
        r *= g;
        switch (monitor)
        {
            case kMonitorMono:
            case kMonitorMid:  l = r = (l + r) * 0.5f; break;
            case kMonitorSide: l = r = (l - r) * 0.5f; break;
            default: break;
        }
        // Silences an overflow in the output at once; the filter state behind it is only checked
        // in endBlock.
        left[i] = finiteOrZero (l);
        right[i] = finiteOrZero (r);
    }
}

void SignalChain::endBlock (size_t n, float fs)
{
    for (auto* pair : { &highPass, &lowPass, &band })
        for (auto& s : *pair)
            s.clearIfNotFinite();
    levelMatch.endBlock (mainPowerSum, n, fs);
    trainer.endBlock (inputPowerSum, n, fs);
}
