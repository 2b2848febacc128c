// Pink noise: a 32-bit xorshift white source through a six-pole pink filter
// (the widely used "refined" coefficients), scaled by 0.11 to about the level
// of full-scale music. Seeded once; never re-seeded.
#pragma once

#include <cstdint>

class PinkNoise
{
public:
    explicit PinkNoise (uint32_t seed) : s (seed != 0 ? seed : 1u) {}

    float next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        const float w = (float) s * (1.0f / 4294967296.0f) * 2.0f - 1.0f;

        b0 = 0.99886f * b0 + 0.0555179f * w;
        b1 = 0.99332f * b1 + 0.0750759f * w;
        b2 = 0.969f * b2 + 0.153852f * w;
        b3 = 0.8665f * b3 + 0.3104856f * w;
        b4 = 0.55f * b4 + 0.5329522f * w;
        b5 = -0.7616f * b5 - 0.016898f * w;
        const float pink = (b0 + b1 + b2 + b3 + b4 + b5 + b6 + 0.5362f * w) * 0.11f;
        b6 = 0.115926f * w;
        return pink;
    }

private:
    uint32_t s;
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, b3 = 0.0f, b4 = 0.0f, b5 = 0.0f, b6 = 0.0f;
};
