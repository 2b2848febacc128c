// History-ring reads: the newest frames across the wrap, windows longer than
// the destination or the ring half, start positions beyond the modulus, the
// min/max overview, transient alignment, and reads beside a writing thread.
#include "analysis_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
constexpr float untouched = -777.0f;

// Ring index i holds (i, -i - 0.5): every read tells where it came from.
void writeIndexRing (HistoryRing& ring, uint64_t count = ENGINE_RING_FRAMES)
{
    writeFrames (ring, 0, count, [] (uint64_t f, float& l, float& r) {
        l = (float) (f % ENGINE_RING_FRAMES);
        r = -l - 0.5f;
    });
}

struct RingReads : ::testing::Test
{
    EnginePtr engine { engine_create (48000.0f, 512) };
    DspEngine& e() { return *engine; }
    void freshEngine() { engine.reset (engine_create (48000.0f, 512)); }
};

TEST_F (RingReads, CopyLatestReadsTheNewestFramesOldestFirstAcrossTheWrap)
{
    writeFrames (e().outputRing, 0, 600000, [] (uint64_t f, float& l, float& r) { l = (float) f; r = -(float) f; });
    ASSERT_EQ (engine_ring_position (engine.get()), 600000u - ENGINE_RING_FRAMES);

    std::vector<float> dest (2 * ENGINE_RING_FRAMES + 2, untouched);
    ASSERT_EQ (engine_copy_latest (engine.get(), dest.data(), 1000), 1000u);
    for (uint64_t k = 0; k < 1000; ++k)
    {
        ASSERT_EQ (dest[2 * k], (float) (599000 + k)) << k;
        ASSERT_EQ (dest[2 * k + 1], -(float) (599000 + k)) << k;
    }

    // Longer than the ring: the whole ring, starting with the oldest frame still held.
    ASSERT_EQ (engine_copy_latest (engine.get(), dest.data(), 1000000), ENGINE_RING_FRAMES);
    EXPECT_EQ (dest[0], 600000.0f - (float) ENGINE_RING_FRAMES);
    EXPECT_EQ (dest[2 * ENGINE_RING_FRAMES - 2], 599999.0f);
    EXPECT_EQ (dest[2 * ENGINE_RING_FRAMES], untouched);

    EXPECT_EQ (engine_copy_latest (engine.get(), dest.data(), 0), 0u);
    EXPECT_EQ (engine_copy_latest (engine.get(), nullptr, 10), 0u);
    EXPECT_EQ (engine_copy_latest (nullptr, dest.data(), 10), 0u);
}

TEST_F (RingReads, CaptureFromReducesTheStartModuloTheRing)
{
    writeIndexRing (e().outputRing);
    const struct { int64_t start; uint64_t first; } cases[] = {
        { 600000, 75712 }, { -1, 524287 }, { 524288, 0 }, { 5, 5 },
        { (int64_t) 3 * 524288 + 17, 17 }, { -524289, 524287 },
    };
    for (const auto& c : cases)
    {
        std::vector<float> dest (200, untouched);
        ASSERT_EQ (engine_capture_from (engine.get(), dest.data(), nullptr, 100, 50, c.start), 50u);
        EXPECT_EQ (dest[0], (float) c.first) << "start " << c.start;
        EXPECT_EQ (dest[2], (float) ((c.first + 1) % ENGINE_RING_FRAMES)) << "start " << c.start;
        EXPECT_EQ (dest[1], -(float) c.first - 0.5f);
        EXPECT_EQ (dest[100], untouched);
    }
}

// The window length a capture reads, and the two forms of the result.
TEST_F (RingReads, WindowLengthsAndResultForms)
{
    writeIndexRing (e().outputRing);
    writeIndexRing (e().outputRing, 1000); // position 1000: the newest window crosses the wrap

    const struct { uint64_t pairs, frames, expectedPairs, expectedFrames; } cases[] = {
        { 10, 0, 2, 2 },                 // 0 and 1 read two frames
        { 10, 1, 2, 2 },
        { 1200, 1000, 1000, 1000 },      // copy form, rest untouched
        { 262144, 300000, 262144, 262144 }, // longer than the ring half: clamped
        { 600, 48000, 600, 48000 },      // overview: 300 points of 160 frames
        { 3, 4, 2, 4 },                  // one point fits, the third pair stays untouched
        { 5, 5, 5, 5 },                  // exactly fits: copy form
    };
    for (const auto& c : cases)
    {
        std::vector<float> dest (2 * c.pairs + 4, untouched);
        const uint64_t got = engine_capture (engine.get(), dest.data(), nullptr, c.pairs, c.frames, 0);
        ASSERT_EQ (got, c.expectedPairs) << c.pairs << " pairs, " << c.frames << " frames";
        const uint64_t first = (1000 + ENGINE_RING_FRAMES - c.expectedFrames) % ENGINE_RING_FRAMES;
        if (c.expectedFrames <= c.pairs)
        {
            EXPECT_EQ (dest[0], (float) first);
            EXPECT_EQ (dest[2 * got - 2], 999.0f) << "the window ends with the newest frame";
        }
        else
        {
            EXPECT_EQ (dest[0], (float) first) << "left minimum of the first point";
            EXPECT_EQ (dest[2 * got - 2], 999.0f) << "left maximum of the last point";
        }
        for (size_t i = 2 * got; i < dest.size(); ++i)
            ASSERT_EQ (dest[i], untouched) << "float " << i;
    }
}

// Each overview point holds the minima then maxima of its frames; the last
// point takes what is left. The reference destination gets the same form.
TEST_F (RingReads, OverviewPointsHoldMinimaAndMaximaOfTheirFrames)
{
    const auto outputL = [] (uint64_t i) { return (float) i; };
    const auto outputR = [] (uint64_t i) { return -(float) i - 0.5f; };
    const auto refL = [] (uint64_t i) { return std::sin (0.001f * (float) i); };
    const auto refR = [] (uint64_t i) { return std::cos (0.0007f * (float) i); };
    writeIndexRing (e().outputRing);
    writeFrames (e().referenceRing, 0, ENGINE_RING_FRAMES, [&] (uint64_t f, float& l, float& r) { l = refL (f); r = refR (f); });

    const struct { uint64_t pairs, frames; } cases[] = { { 600, 48000 }, { 10, 1001 }, { 40, 1001 }, { 4, 5 } };
    for (const auto& c : cases)
    {
        const uint64_t start = 500000; // the longer windows cross the wrap
        std::vector<float> dest (2 * c.pairs, untouched), ref (2 * c.pairs, untouched);
        const uint64_t pairs = engine_capture_from (engine.get(), dest.data(), ref.data(), c.pairs, c.frames, start);

        const uint64_t points = c.pairs / 2;
        const uint64_t step = (c.frames + points - 1) / points;
        ASSERT_EQ (pairs, 2 * ((c.frames + step - 1) / step)) << c.pairs << " pairs, " << c.frames << " frames";
        for (uint64_t p = 0; 2 * p < pairs; ++p)
        {
            const uint64_t from = start + p * step, to = start + std::min (c.frames, (p + 1) * step);
            float expected[2][4] = { { 1e9f, 1e9f, -1e9f, -1e9f }, { 1e9f, 1e9f, -1e9f, -1e9f } };
            for (uint64_t f = from; f < to; ++f)
            {
                const uint64_t i = f % ENGINE_RING_FRAMES;
                const float v[2][2] = { { outputL (i), outputR (i) }, { refL (i), refR (i) } };
                for (int ring = 0; ring < 2; ++ring)
                    for (int ch = 0; ch < 2; ++ch)
                    {
                        expected[ring][ch] = std::min (expected[ring][ch], v[ring][ch]);
                        expected[ring][2 + ch] = std::max (expected[ring][2 + ch], v[ring][ch]);
                    }
            }
            for (int j = 0; j < 4; ++j)
            {
                EXPECT_EQ (dest[4 * p + (uint64_t) j], expected[0][j]) << "point " << p << " value " << j;
                EXPECT_EQ (ref[4 * p + (uint64_t) j], expected[1][j]) << "point " << p << " value " << j;
            }
        }
    }
}

TEST_F (RingReads, TooSmallDestinationsOrMissingHandlesWriteNothing)
{
    writeIndexRing (e().outputRing);
    float dest[4] = { untouched, untouched, untouched, untouched };
    float ref[4] = { untouched, untouched, untouched, untouched };
    EXPECT_EQ (engine_capture (engine.get(), dest, ref, 1, 100, 0), 0u);
    EXPECT_EQ (engine_capture_from (engine.get(), dest, ref, 1, 100, 0), 0u);
    EXPECT_EQ (engine_capture (engine.get(), nullptr, ref, 100, 100, 0), 0u);
    EXPECT_EQ (engine_capture_from (nullptr, dest, ref, 2, 2, 0), 0u);
    EXPECT_EQ (engine_capture (nullptr, dest, ref, 2, 2, 1), 0u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (dest[i], untouched);
        EXPECT_EQ (ref[i], untouched);
    }
}

TEST_F (RingReads, ReadsSurviveReset)
{
    writeIndexRing (e().outputRing, 5000);
    engine_reset (engine.get());
    engine_prepare (engine.get(), 44100.0f, 256);
    std::vector<float> dest (200, untouched);
    ASSERT_EQ (engine_capture (engine.get(), dest.data(), nullptr, 100, 100, 0), 100u);
    EXPECT_EQ (dest[0], 4900.0f);
    EXPECT_EQ (dest[198], 4999.0f);
}

// Transient alignment. The reference ring carries ring indices, so the
// reference destination shows where the aligned window starts.
struct Alignment : RingReads
{
    static constexpr uint64_t written = 200000; // the write position
    static constexpr uint64_t frames = 48000;
    static constexpr uint64_t defaultStart = written - frames;

    uint64_t alignedStart (const FrameSource& signal, uint64_t requested = frames, uint64_t offset = 0)
    {
        // offset moves everything so the window can lie across the ring's wrap.
        const uint64_t total = written + offset;
        writeFrames (e().outputRing, 0, total, [&] (uint64_t f, float& l, float& r) {
            if (f < offset)
                l = r = 0.0f;
            else
                signal (f - offset, l, r);
        });
        writeIndexRing (e().referenceRing);        // every cell holds its index ...
        writeIndexRing (e().referenceRing, total); // ... and the position matches the output ring's
        std::vector<float> dest (2 * requested), ref (2 * requested);
        engine_capture (engine.get(), dest.data(), ref.data(), requested, requested, 1);
        const auto start = (uint64_t) ref[0];
        return (start + ENGINE_RING_FRAMES - offset % ENGINE_RING_FRAMES) % ENGINE_RING_FRAMES;
    }
};

TEST_F (Alignment, MovesTheWindowOntoAnOnsetAfterQuiet)
{
    // A 100-frame burst beginning 2000 frames before the default start.
    const uint64_t burst = defaultStart - 2000;
    const auto signal = [&] (uint64_t f, float& l, float& r) { l = r = (f >= burst && f < burst + 100) ? 0.5f : 0.0f; };
    EXPECT_EQ (alignedStart (signal), burst - frames / 20);

    // The same across the ring's wrap.
    freshEngine();
    EXPECT_EQ (alignedStart (signal, frames, 400000), burst - frames / 20);
}

TEST_F (Alignment, TakesTheNearestOnsetWhenNoneHasEnoughQuietBeforeIt)
{
    // 20-frame pulses every 300 frames everywhere: no onset has 480 quiet
    // frames before it, so the one nearest the default start is taken.
    const auto signal = [] (uint64_t f, float& l, float& r) { l = r = (f % 300 < 20) ? 0.4f : 0.0f; };
    const uint64_t nearest = defaultStart - defaultStart % 300;
    ASSERT_GE (defaultStart % 300, 20u) << "the default start must be quiet for this case";
    EXPECT_EQ (alignedStart (signal), nearest - frames / 20);
}

TEST_F (Alignment, KeepsTheDefaultStart)
{
    const uint64_t burst = defaultStart - 2000;
    const struct { const char* what; FrameSource signal; uint64_t requested; } cases[] = {
        { "silence", [] (uint64_t, float& l, float& r) { l = r = 0.0f; }, frames },
        { "too quiet to align", [&] (uint64_t f, float& l, float& r) { l = r = (f >= burst && f < burst + 100) ? 0.00004f : 0.0f; }, frames },
        { "a sustained loud signal", [] (uint64_t f, float& l, float& r) { l = r = 0.4f + 0.1f * std::sin (0.01f * (float) f); }, frames },
        { "the longest window never aligns", [&] (uint64_t f, float& l, float& r) { l = r = (f >= burst && f < burst + 100) ? 0.5f : 0.0f; }, 262144 },
    };
    for (const auto& c : cases)
    {
        freshEngine();
        const uint64_t start = alignedStart (c.signal, c.requested);
        EXPECT_EQ (start, (written + ENGINE_RING_FRAMES - c.requested) % ENGINE_RING_FRAMES) << c.what;
    }
}

// The audio thread writes while a reader copies: every value read is one
// that was written (or the ring's initial zero), never a torn one.
TEST_F (RingReads, ReadsBesideAWritingThreadSeeOnlyWrittenValues)
{
    std::atomic<bool> done { false };
    std::thread writer ([&] {
        std::vector<float> block (512);
        for (int b = 1; b <= 4000; ++b)
        {
            std::fill (block.begin(), block.end(), (float) (b % 1000 + 1));
            e().outputRing.write (block.data(), block.data(), block.size());
            e().referenceRing.write (block.data(), block.data(), block.size());
        }
        done = true;
    });

    std::vector<float> dest (2 * 8192), ref (2 * 8192);
    int reads = 0;
    while (! done || reads == 0)
    {
        const uint64_t pairs = reads % 2 == 0 ? engine_copy_latest (engine.get(), dest.data(), 8192)
                                              : engine_capture (engine.get(), dest.data(), ref.data(), 8192, 8192, 1);
        for (uint64_t i = 0; i < 2 * pairs; ++i)
        {
            const float v = dest[i];
            ASSERT_TRUE (v == std::floor (v) && v >= 0.0f && v <= 1000.0f) << v;
        }
        ++reads;
    }
    writer.join();
    EXPECT_GT (reads, 0);
}
} // namespace
