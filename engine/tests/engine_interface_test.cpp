// The handle interface: the sample-rate rule, null handles and buffers, the
// meter record after creation and reset, the meter-reset request, and the ring
// position.
#include "core/dsp_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// Drives the engine through its plain functions and checks what a caller meets at the edges: odd
// sample rates, null pointers, empty blocks, resets and the wrap of the ring. Tests that need an
// engine create their own in an EnginePtr, which destroys it at the end of the test, so no state
// passes between them. Audio goes in through engine_process, and results come back through the
// meters helper, the ring position or the engine's own fields, which some tests also write to set
// up a state directly.
struct EngineDeleter { void operator() (DspEngine* e) const { engine_destroy (e); } };
using EnginePtr = std::unique_ptr<DspEngine, EngineDeleter>;

std::vector<float> meters (const DspEngine* e)
{
    // Starts from a value no test expects, so a slot that engine_get_meters left unwritten shows
    // up as 12345 instead of passing for a real 0.
    std::vector<float> m (MORV_METER_COUNT, 12345.0f);
    engine_get_meters (e, m.data());
    return m;
}

TEST (EngineInterface, SampleRateRule)
{
    // The lower bound is exclusive: 1000 falls back to 48000 while 1000.5 is kept. Infinity needs
    // its own row because it would pass a lower bound alone.
    const struct { float given, used; } cases[] = {
        { 0.0f, 48000.0f }, { -44100.0f, 48000.0f }, { 1000.0f, 48000.0f },
        { std::numeric_limits<float>::quiet_NaN(), 48000.0f },
        { std::numeric_limits<float>::infinity(), 48000.0f },
        { 1000.5f, 1000.5f }, { 44100.0f, 44100.0f }, { 192000.0f, 192000.0f },
    };
    for (const auto& c : cases)
    {
        EnginePtr e (engine_create (c.given, 512));
        EXPECT_FLOAT_EQ (e->fs, c.used) << "create with " << c.given;
        // Moves the engine to 96000 first, so a refused rate has to bring back 48000; without this
        // step, merely keeping the rate from creation would look the same.
        engine_prepare (e.get(), 96000.0f, 256);
        engine_prepare (e.get(), c.given, 256);
        EXPECT_FLOAT_EQ (e->fs, c.used) << "prepare with " << c.given;
    }
}

TEST (EngineInterface, NullHandlesAndBuffersDoNothing)
{
    float buf[8] = {};
    engine_destroy (nullptr);
    engine_prepare (nullptr, 48000.0f, 512);
    engine_reset (nullptr);
    engine_process (nullptr, buf, buf, nullptr, nullptr, 4);
    engine_set_param (nullptr, 0, 100.0f);
    engine_request_meter_reset (nullptr);
    EXPECT_EQ (engine_ring_position (nullptr), 0u);

    float untouched[MORV_METER_COUNT];
    // The marker value lets the loop below tell an array left alone from one that was zeroed.
    std::fill (std::begin (untouched), std::end (untouched), 7.0f);
    engine_get_meters (nullptr, untouched);
    for (float v : untouched)
        EXPECT_EQ (v, 7.0f);

    EnginePtr e (engine_create (48000.0f, 512));
    engine_get_meters (e.get(), nullptr);
    // One null channel or a frame count of 0 refuses the whole block; were the first two calls
    // accepted, the position would stand at 8.
    engine_process (e.get(), nullptr, buf, nullptr, nullptr, 4);
    engine_process (e.get(), buf, nullptr, nullptr, nullptr, 4);
    engine_process (e.get(), buf, buf, nullptr, nullptr, 0);
    EXPECT_EQ (engine_ring_position (e.get()), 0u) << "a refused block must not advance the ring";
}

TEST (EngineInterface, FreshAndResetMeterRecords)
{
    EnginePtr e (engine_create (48000.0f, 512));
    const auto m = meters (e.get());
    for (int slot = 0; slot < MORV_METER_COUNT; ++slot)
    {
        // Loudness slots start at -100 because 0 would read as very loud on that scale, and the
        // match gain starts at 1, the factor that changes nothing.
        float expected = 0.0f;
        if (slot == kMeterMatchGain)
            expected = 1.0f;
        else if (slot == kMeterLufsM || slot == kMeterLufsS || slot == kMeterLufsI || slot == kMeterMaxM || slot == kMeterMaxS)
            expected = -100.0f;
        EXPECT_EQ (m[(size_t) slot], expected) << "slot " << slot;
    }

    // The low-band figures survive a reset until the next block with a reference.
    for (int slot = kMeterRefLowBandSum; slot < kMeterRefLowBandLevel + 3; ++slot)
        e->meters.store (slot, -3.0f);
    // An ordinary slot and the separately held clip counter both get other values, so the reset
    // has something to clear.
    e->meters.store (kMeterRmsL, 0.5f);
    e->meters.clipCount.store (9);
    engine_reset (e.get());
    const auto r = meters (e.get());
    EXPECT_EQ (r[kMeterRmsL], 0.0f);
    EXPECT_EQ (r[kMeterClips], 0.0f);
    for (int slot = kMeterRefLowBandSum; slot < kMeterRefLowBandLevel + 3; ++slot)
        EXPECT_EQ (r[(size_t) slot], -3.0f) << "slot " << slot;
}

TEST (EngineInterface, MeterResetRequestClearsOnlyItsSlotsAtTheNextBlock)
{
    EnginePtr e (engine_create (48000.0f, 512));
    std::vector<float> l (512), r (512);
    // The phase comes from the absolute frame, index * 512 + i, so block 1 carries on at frame 512
    // and no jump at a block edge adds a peak of its own. Callers must pass consecutive indices.
    auto playBlock = [&] (size_t index, bool clip) {
        for (size_t i = 0; i < l.size(); ++i)
            l[i] = r[i] = 0.5f * (float) std::sin (2.0 * M_PI * 997.0 * (double) (index * 512 + i) / 48000.0);
        // The buffers are refilled on each call, so this sample lasts one block; three such blocks
        // give the clip count of 3 expected below.
        if (clip)
            l[100] = 1.0f;
        engine_process (e.get(), l.data(), r.data(), nullptr, nullptr, l.size());
    };
    size_t block = 0;
    // 200 blocks are 102400 frames, about 2.1 seconds, which fills the 400 ms momentary window
    // several times before its value is kept for comparison.
    while (block < 200)
        playBlock (block++, false);
    for (int i = 0; i < 3; ++i)
        playBlock (block++, true);
    auto m = meters (e.get());
    ASSERT_EQ (m[kMeterClips], 3.0f);
    ASSERT_GT (m[kMeterMaxTruePeak], 0.99f);
    ASSERT_GT (m[kMeterLufsI], -10.0f);
    const float momentary = m[kMeterLufsM];

    // Two requests before a block must act like one: the next block serves both and leaves the
    // pending value at 0.
    engine_request_meter_reset (e.get());
    engine_request_meter_reset (e.get());
    EXPECT_EQ (meters (e.get())[kMeterClips], 3.0f) << "the request acts only at the next block";

    playBlock (block++, false);
    m = meters (e.get());
    EXPECT_EQ (m[kMeterClips], 0.0f);
    EXPECT_NEAR (m[kMeterMaxTruePeak], 0.5f, 0.01f) << "only this block's true peak";
    EXPECT_NEAR (m[kMeterTruePeakL], 0.5f, 0.01f) << "the held value starts again";
    EXPECT_EQ (m[kMeterMaxM], -100.0f);
    EXPECT_EQ (m[kMeterMaxS], -100.0f);
    EXPECT_EQ (m[kMeterLra], 0.0f);
    EXPECT_NEAR (m[kMeterLufsM], momentary, 0.05f) << "momentary loudness continues";
    EXPECT_EQ (e->meterResetRequest.load(), 0u);

    // 204 blocks of 512 end 3648 frames into a 4800-frame loudness block: the
    // integrated value is unmeasured until that block completes, which
    // already gives a new one.
    EXPECT_EQ (m[kMeterLufsI], -100.0f);
    // Ten blocks add 5120 frames; the open loudness block lacks only 1152, so it completes within
    // the third of them.
    for (int i = 0; i < 10; ++i)
        playBlock (block++, false);
    EXPECT_NEAR (meters (e.get())[kMeterLufsI], momentary, 0.1f);
}

TEST (EngineInterface, ClipCountReadsAsAFloatValue)
{
    EnginePtr e (engine_create (48000.0f, 512));
    // The largest 32-bit count must be converted as a number. Copying its bits into the float slot
    // would give NaN, which equals nothing.
    e->meters.clipCount.store (4294967295u);
    EXPECT_EQ (meters (e.get())[kMeterClips], 4294967295.0f);
}

TEST (EngineInterface, RingPositionAdvancesByEveryBlockAndWraps)
{
    EnginePtr e (engine_create (48000.0f, 512));
    std::vector<float> l (4096), r (4096);
    uint64_t expected = 0;
    // One cycle adds 5453 frames, so 600 rounds make 654360. The ring holds 524288, so the
    // position wraps once, in the middle of a 512-frame block, and ends at 130072.
    const uint64_t sizes[] = { 1, 511, 512, 4096, 333 };
    for (int round = 0; round < 600; ++round)
    {
        const uint64_t n = sizes[round % 5];
        engine_process (e.get(), l.data(), r.data(), nullptr, nullptr, n);
        expected = (expected + n) % ENGINE_RING_FRAMES;
        ASSERT_EQ (engine_ring_position (e.get()), expected) << "after block " << round;
    }
    EXPECT_GT (600u * 1090u, ENGINE_RING_FRAMES) << "the walk must wrap at least once";

    // Land exactly on the last index, then one more frame wraps to 0.
    const uint64_t toLast = (ENGINE_RING_FRAMES - 1 - expected);
    // Steps stop at 4096 because l and r hold no more. From 130072 there are 394215 frames to go:
    // 96 full blocks and one of 999.
    for (uint64_t left = toLast; left > 0;)
    {
        const uint64_t n = std::min<uint64_t> (left, 4096);
        engine_process (e.get(), l.data(), r.data(), nullptr, nullptr, n);
        left -= n;
    }
    EXPECT_EQ (engine_ring_position (e.get()), ENGINE_RING_FRAMES - 1);
    engine_process (e.get(), l.data(), r.data(), nullptr, nullptr, 1);
    EXPECT_EQ (engine_ring_position (e.get()), 0u);
}

TEST (EngineInterface, BlocksPassThroughAndReachTheRings)
{
    EnginePtr e (engine_create (48000.0f, 512));
    std::vector<float> l { 0.25f, -0.5f, std::numeric_limits<float>::quiet_NaN() };
    std::vector<float> r { 0.1f, 0.2f, 0.3f };
    const std::vector<float> refL { 1.0f, 2.0f, 3.0f }, refR { -1.0f, -2.0f, std::numeric_limits<float>::infinity() };
    engine_process (e.get(), l.data(), r.data(), refL.data(), refR.data(), 3);
    EXPECT_EQ (l[0], 0.25f);
    EXPECT_EQ (r[2], 0.3f);
    // The arguments are frame and channel, with 0 for left and 1 for right.
    EXPECT_EQ (e->outputRing.sample (1, 0), -0.5f);
    EXPECT_EQ (e->outputRing.sample (2, 0), 0.0f) << "non-finite samples are stored as 0";
    EXPECT_EQ (e->referenceRing.sample (2, 0), 3.0f);
    EXPECT_EQ (e->referenceRing.sample (2, 1), 0.0f);

    // A block with only one reference pointer has no reference: silence is stored.
    engine_process (e.get(), l.data(), r.data(), refL.data(), nullptr, 3);
    // The left reference held 1.0 at this frame, so reading 0 shows that half a reference is
    // dropped. The position still moves on to 6, level with the output ring.
    EXPECT_EQ (e->referenceRing.sample (3, 0), 0.0f);
    EXPECT_EQ (e->referenceRing.position(), 6u);
}

TEST (EngineInterface, CaptureMaxFramesIsHalfTheRing)
{
    EXPECT_EQ (engine_capture_max_frames(), 262144u);
}
} // namespace
