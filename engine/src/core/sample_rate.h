#pragma once

#include <cmath>

// A rate is used when finite and above 1000 Hz; anything else becomes 48000 Hz.
inline float engine_sample_rate_rule (float rate)
{
    return (std::isfinite (rate) && rate > 1000.0f) ? rate : 48000.0f;
}
