#include "listen_splits.h"

#include "chunk.h"

#include <algorithm>

void ListenSplits::design (float fs)
{
    for (int v = 0; v < kSplits; ++v)
    {
        const double f = std::min (kSplitHz[v], 0.49f * fs);
        const auto lp = cookbook::lowPass (f, cookbook::kButterworthQ, fs);
        const auto hp = cookbook::highPass (f, cookbook::kButterworthQ, fs);
        for (auto& ch : channels)
        {
            ch.low[v].setAll (lp);
            ch.high[v].setAll (hp);
            for (int u = 0; u < v; ++u)
            {
                ch.allPassLow[u][v].setAll (lp);
                ch.allPassHigh[u][v].setAll (hp);
            }
        }
    }
}

void ListenSplits::clear()
{
    for (auto& ch : channels)
        for (int u = 0; u < kSplits; ++u)
        {
            ch.low[u].clear();
            ch.high[u].clear();
            for (int v = 0; v < kSplits; ++v)
            {
                ch.allPassLow[u][v].clear();
                ch.allPassHigh[u][v].clear();
            }
        }
}

void ListenSplits::process (float* left, float* right, size_t n, uint32_t mask)
{
    float* io[2] = { left, right };
    float band[2][kChunkFrames];
    float sum[2][kChunkFrames] = {};

    // Stage by stage over the chunk: each section still sees its samples in
    // order, and the two channels interleave in every loop.
    for (int u = 0; u < kSplits; ++u)
    {
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < 2; ++c)
            {
                const float x = io[c][i];
                band[c][i] = channels[c].low[u].process (x);
                io[c][i] = channels[c].high[u].process (x);
            }

        for (int v = u + 1; v < kSplits; ++v)
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < 2; ++c)
                {
                    const float x = band[c][i];
                    band[c][i] = channels[c].allPassLow[u][v].process (x) + channels[c].allPassHigh[u][v].process (x);
                }

        if ((mask >> u) & 1u)
            for (int c = 0; c < 2; ++c)
                for (size_t i = 0; i < n; ++i)
                    sum[c][i] += band[c][i];
    }

    const bool air = (mask >> kSplits) & 1u;
    for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < n; ++i)
            io[c][i] = air ? sum[c][i] + io[c][i] : sum[c][i];
}
