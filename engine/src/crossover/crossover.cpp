/*
 * Splits each channel at the low frequency, splits both halves again at the high one, and writes
 * the weighted sum of three bands back in place. design() supplies the coefficients and must run
 * before process(), which reads the public gains and solos once per block. Filter states live in
 * the two channels and carry over from block to block.
 */
#include "crossover.h"

#include <cmath>
#include <initializer_list>

void Crossover::design (float lowHz, float highHz, bool slope48, float fs)
{
    // The stored history belongs to sections with other Qs and another count, so it is dropped
    // before the new coefficients go in.
    if (designed && slope48 != steep)
        clear();

    const int count = slope48 ? 4 : 2;
    const float* qs = slope48 ? kQ48 : kQ24;
    for (auto& ch : channels)
    {
        for (Cascade* c : { &ch.lowPassLow, &ch.highPassLow, &ch.lowPassHighOfLow, &ch.highPassHighOfLow,
                            &ch.lowPassHighOfRest, &ch.highPassHighOfRest })
            c->count = count;
        for (int i = 0; i < count; ++i)
        {
            const auto lpLow = cookbook::lowPass (lowHz, qs[i], fs);
            const auto hpLow = cookbook::highPass (lowHz, qs[i], fs);
            // Computed once and given to both the low part and the rest. The two paths must share
            // the same high split, or their phases would differ and the bands would no longer sum
            // to an all-pass.
            const auto lpHigh = cookbook::lowPass (highHz, qs[i], fs);
            const auto hpHigh = cookbook::highPass (highHz, qs[i], fs);
            ch.lowPassLow.sections[i].c = lpLow;
            ch.highPassLow.sections[i].c = hpLow;
            ch.lowPassHighOfLow.sections[i].c = lpHigh;
            ch.highPassHighOfLow.sections[i].c = hpHigh;
            ch.lowPassHighOfRest.sections[i].c = lpHigh;
            ch.highPassHighOfRest.sections[i].c = hpHigh;
        }
    }
    low = lowHz;
    high = highHz;
    steep = slope48;
    designed = true;
}

bool Crossover::needsRedesign (float lowHz, float highHz, bool slope48) const
{
    // The sample rate is not compared, so a change of rate alone does not make this true.
    return ! designed || slope48 != steep || std::fabs (lowHz - low) > 0.001f || std::fabs (highHz - high) > 0.001f;
}

void Crossover::clear()
{
    for (auto& ch : channels)
        for (Cascade* c : { &ch.lowPassLow, &ch.highPassLow, &ch.lowPassHighOfLow, &ch.highPassHighOfLow,
                            &ch.lowPassHighOfRest, &ch.highPassHighOfRest })
            c->clear();
}

bool Crossover::bypassed() const
{
    for (int b = 0; b < 3; ++b)
        if (solo[b] || std::fabs (gain[b] - 1.0f) >= 0.0001f)
            return false;
    return true;
}

void Crossover::process (float* left, float* right, size_t n)
{
    const bool anySolo = solo[kLow] || solo[kMid] || solo[kHigh];
    // A band that is not heard still runs, so its states stay current.
    float weight[3];
    // A solo silences the other bands but keeps the soloed band's own gain: gains 1, 2, 1 with mid
    // soloed give weights 0, 2, 0.
    for (int b = 0; b < 3; ++b)
        weight[b] = (! anySolo || solo[b]) ? gain[b] : 0.0f;

    float* io[2] = { left, right };
    for (int c = 0; c < 2; ++c)
    {
        Channel ch = channels[c]; // local: stores to the buffer cannot alias the sections
        float* x = io[c];
        for (size_t i = 0; i < n; ++i)
        {
            const float a = ch.lowPassLow.process (x[i]);
            const float b = ch.highPassLow.process (x[i]);
            // Low-pass plus high-pass of the same signal restores its level and leaves only the
            // high split's phase shift, which the mid and high bands also carry.
            const float lowBand = ch.lowPassHighOfLow.process (a) + ch.highPassHighOfLow.process (a);
            const float midBand = ch.lowPassHighOfRest.process (b);
            const float highBand = ch.highPassHighOfRest.process (b);
            x[i] = lowBand * weight[kLow] + midBand * weight[kMid] + highBand * weight[kHigh];
        }
        // Without this copy back, the next block would start from the old filter states.
        channels[c] = ch;
    }
}
