// The index table of engine_set_param: clamps, bool and choice rules, and the
// values it refuses.
#include "core/dsp_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
// Sends plain indices and float values to engine_set_param and checks the EngineParams field each
// one lands in. Tables of cases cover clamped floats and rounded choices, with a fresh engine for
// each row; band gains, switches and masks are set one after another on a single engine, so later
// checks also show that one index leaves its neighbours alone. The last two tests cover refused
// input and the values an engine starts with. Indices are written as numbers, so renumbering a
// parameter has to be matched here.
struct EngineDeleter { void operator() (DspEngine* e) const { engine_destroy (e); } };
using EnginePtr = std::unique_ptr<DspEngine, EngineDeleter>;

EnginePtr makeEngine (float rate) { return EnginePtr (engine_create (rate, 512)); }

// Compares field by field and exactly. A field added to EngineParams must be added here too, or a
// change to it goes unnoticed. A NaN that reached a field also counts as a difference, since NaN
// is not equal to itself.
bool sameParams (const EngineParams& a, const EngineParams& b)
{
    bool same = a.hpFreq == b.hpFreq && a.lpFreq == b.lpFreq && a.bandMode == b.bandMode
             && a.bandFreq == b.bandFreq && a.bandQ == b.bandQ && a.polarityLeft == b.polarityLeft
             && a.polarityRight == b.polarityRight && a.monitor == b.monitor && a.outputGain == b.outputGain
             && a.xoverLow == b.xoverLow && a.xoverHigh == b.xoverHigh && a.xoverSlope48 == b.xoverSlope48
             && a.levelMatch == b.levelMatch && a.bandGainDb == b.bandGainDb && a.trainer == b.trainer
             && a.listenMask == b.listenMask && a.troubleMask == b.troubleMask && a.troubleCut == b.troubleCut
             && a.simulate == b.simulate;
    for (int i = 0; i < 3; ++i)
        same = same && a.xoverGain[i] == b.xoverGain[i] && a.xoverSolo[i] == b.xoverSolo[i];
    return same;
}

// The member pointer lets one loop read a different field for each row. It cannot point at an
// array element, so the xoverGain entries have a test of their own.
struct FloatCase { uint32_t index; float value; float rate; float expected; float EngineParams::* field; };

TEST (EngineParams, FloatClampsFollowTheTable)
{
    // The frequency ceiling follows the rate: 23520 is 0.49 × 48000 and 21609 is 0.49 × 44100. At
    // 32000 that product is only 15680, yet lpFreq is expected to stop at 20000, so its ceiling is
    // not the product alone.
    const FloatCase cases[] = {
        { 0, 5.0f, 48000.0f, 10.0f, &EngineParams::hpFreq },
        { 0, 30000.0f, 48000.0f, 23520.0f, &EngineParams::hpFreq },
        { 1, 30000.0f, 44100.0f, 21609.0f, &EngineParams::lpFreq },
        { 1, 30000.0f, 32000.0f, 20000.0f, &EngineParams::lpFreq },
        { 1, 1.0f, 48000.0f, 10.0f, &EngineParams::lpFreq },
        { 3, 1.0e6f, 48000.0f, 23520.0f, &EngineParams::bandFreq },
        { 4, 0.01f, 48000.0f, 0.1f, &EngineParams::bandQ },
        { 4, 100.0f, 48000.0f, 40.0f, &EngineParams::bandQ },
        { 8, 20.0f, 48000.0f, 16.0f, &EngineParams::outputGain },
        { 8, -1.0f, 48000.0f, 0.0f, &EngineParams::outputGain },
        { 9, 1.0f, 48000.0f, 20.0f, &EngineParams::xoverLow },
        { 10, 1.0e5f, 48000.0f, 23520.0f, &EngineParams::xoverHigh },
        { 19, 30.0f, 48000.0f, 24.0f, &EngineParams::bandGainDb },
        { 19, -3.0f, 48000.0f, 0.0f, &EngineParams::bandGainDb },
    };
    for (const auto& c : cases)
    {
        // The rate must be set at creation, before the value is sent, because the clamp depends on
        // it.
        auto e = makeEngine (c.rate);
        engine_set_param (e.get(), c.index, c.value);
        EXPECT_FLOAT_EQ (e->params.*c.field, c.expected) << "index " << c.index << " value " << c.value << " at " << c.rate;
    }
}

TEST (EngineParams, CrossoverBandGainsAreClampedPerBand)
{
    auto e = makeEngine (48000.0f);
    // Indices 12 to 14 map to xoverGain[0] to [2]. The values lie above, inside and below the
    // range 0 to 16, so a clamp applied to the wrong band would show.
    engine_set_param (e.get(), 12, 20.0f);
    engine_set_param (e.get(), 13, 0.5f);
    engine_set_param (e.get(), 14, -2.0f);
    EXPECT_FLOAT_EQ (e->params.xoverGain[0], 16.0f);
    EXPECT_FLOAT_EQ (e->params.xoverGain[1], 0.5f);
    EXPECT_FLOAT_EQ (e->params.xoverGain[2], 0.0f);
}

struct ChoiceCase { uint32_t index; float value; int expected; };

TEST (EngineParams, ChoicesRoundHalfAwayClampAndFloorAtZero)
{
    // The halves fix the rounding: 2.5 must give 3, where rounding to even would give 2. -0.5
    // rounds away from zero to -1 and is then raised to 0; 9 is cut to 4, the last band mode.
    const ChoiceCase cases[] = {
        { 2, -3.0f, 0 }, { 2, 3.5f, 4 }, { 2, 2.5f, 3 }, { 2, 9.0f, 4 }, { 2, 1.49f, 1 },
        { 7, 2.49f, 2 }, { 7, 2.5f, 3 }, { 7, 7.0f, 3 }, { 7, -0.5f, 0 },
        { 34, 8.4f, 8 }, { 34, 100.0f, 8 }, { 34, 0.5f, 1 },
    };
    for (const auto& c : cases)
    {
        auto e = makeEngine (48000.0f);
        engine_set_param (e.get(), c.index, c.value);
        // Any index other than 2 or 7 reads simulate, so rows for another choice need a branch
        // here.
        const int got = c.index == 2 ? e->params.bandMode : c.index == 7 ? e->params.monitor : e->params.simulate;
        EXPECT_EQ (got, c.expected) << "index " << c.index << " value " << c.value;
    }
}

TEST (EngineParams, BoolsSwitchAtOneHalfAndFillTheMasks)
{
    auto e = makeEngine (48000.0f);
    engine_set_param (e.get(), 5, 0.49f);
    EXPECT_FALSE (e->params.polarityLeft);
    engine_set_param (e.get(), 5, 0.5f);
    EXPECT_TRUE (e->params.polarityLeft);

    // Indices 21 to 27 set bits 0 to 6 of the listen mask, giving 0x7F. Switching 23 off again
    // clears bit 2 alone and leaves 0x7B.
    for (uint32_t i = 21; i <= 27; ++i)
        engine_set_param (e.get(), i, 1.0f);
    engine_set_param (e.get(), 23, 0.0f);
    EXPECT_EQ (e->params.listenMask, 0x7Fu & ~(1u << 2));

    // Trouble bits count from index 28, so 28 sets bit 0 and 32 sets bit 4: 0x01 + 0x10 = 0x11.
    engine_set_param (e.get(), 28, 1.0f);
    engine_set_param (e.get(), 32, 1.0f);
    EXPECT_EQ (e->params.troubleMask, 0x11u);
    EXPECT_EQ (e->params.listenMask, 0x7Fu & ~(1u << 2)) << "trouble bits must not touch the listen mask";

    engine_set_param (e.get(), 11, 1.0f);
    engine_set_param (e.get(), 16, 1.0f);
    // 0.7 reads as on because any value from one half upwards does, not just 1.
    engine_set_param (e.get(), 18, 0.7f);
    engine_set_param (e.get(), 20, 1.0f);
    engine_set_param (e.get(), 33, 1.0f);
    EXPECT_TRUE (e->params.xoverSlope48);
    EXPECT_TRUE (e->params.xoverSolo[1]);
    EXPECT_FALSE (e->params.xoverSolo[0]);
    EXPECT_TRUE (e->params.levelMatch);
    EXPECT_TRUE (e->params.trainer);
    EXPECT_TRUE (e->params.troubleCut);
}

TEST (EngineParams, NonFiniteValuesAndUnknownIndicesChangeNothing)
{
    auto e = makeEngine (48000.0f);
    // This has to be a copy; a reference would follow the engine's changes and the comparison at
    // the end would always find both sides equal.
    const EngineParams before = e->params;
    const float bad[] = { std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN() };
    for (uint32_t index = 0; index < ENGINE_PARAM_COUNT; ++index)
        for (float v : bad)
            engine_set_param (e.get(), index, v);
    // 35 is the first index after simulate at 34, and the last is the largest a uint32_t can hold.
    // The value 1.0 is finite, so only the index can be the ground for refusal.
    for (uint32_t index : { 35u, 36u, 1000u, 0xFFFFFFFFu })
        engine_set_param (e.get(), index, 1.0f);

    EXPECT_TRUE (sameParams (before, e->params));
}

TEST (EngineParams, StartValuesOfANewEngine)
{
    auto e = makeEngine (48000.0f);
    const auto& p = e->params;
    // The high-pass starts at the lowest frequency its clamp allows.
    EXPECT_FLOAT_EQ (p.hpFreq, 10.0f);
    EXPECT_FLOAT_EQ (p.lpFreq, 20000.0f);
    EXPECT_EQ (p.bandMode, 0);
    EXPECT_FLOAT_EQ (p.bandFreq, 1000.0f);
    EXPECT_FLOAT_EQ (p.bandQ, 2.0f);
    EXPECT_FLOAT_EQ (p.bandGainDb, 9.0f);
    EXPECT_FLOAT_EQ (p.outputGain, 1.0f);
    EXPECT_FLOAT_EQ (p.xoverLow, 300.0f);
    EXPECT_FLOAT_EQ (p.xoverHigh, 4160.0f);
    EXPECT_FALSE (p.xoverSlope48);
    EXPECT_EQ (p.listenMask, 0u);
    EXPECT_EQ (p.troubleMask, 0u);
    EXPECT_EQ (p.simulate, 0);
}
} // namespace
