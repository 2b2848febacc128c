// The per-block hand-over of all 35 parameter values to the engine, in a fixed
// order of engine indices. The raw values are the framework's atomic plain
// values, held in the processor's own order.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include <juce_core/juce_core.h>

constexpr int kParameterCount = 35;

using RawParameterValues = std::array<std::atomic<float>*, kParameterCount>;

// The IDs in the order the processor holds their raw values.
const std::array<const char*, kParameterCount>& heldParameterOrder();

// 10^(dB/20) in single precision above -100 dB, else exactly 0.
float linearGain (float decibels);

struct ParameterPushStep
{
    uint32_t engineIndex;
    int heldIndex;   // position in heldParameterOrder()
    bool linear;     // sent as a linear gain
};

// The 35 steps in push order.
const std::array<ParameterPushStep, kParameterCount>& parameterPushOrder();

// Calls set (engineIndex, value) for every step, in push order. Missing raw
// values are skipped.
template <typename Setter>
void pushParameters (const RawParameterValues& raw, Setter&& set)
{
    for (const auto& step : parameterPushOrder())
    {
        if (auto* value = raw[(size_t) step.heldIndex])
        {
            const float plain = value->load (std::memory_order_relaxed);
            set (step.engineIndex, step.linear ? linearGain (plain) : plain);
        }
    }
}
