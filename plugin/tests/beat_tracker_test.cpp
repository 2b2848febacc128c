// Beat positions recorded per beat of the bar, in several time signatures.
#include "BeatTracker.h"

#include <engine.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double rate = 48000.0;

// Plays `bars` bars from ppq 0 in blocks of n and returns the rows that got entries.
std::vector<int> rowsWritten (BeatTracker& t, double bpm, int num, int den, int bars, int n)
{
    const double beatLength = 4.0 / den;
    const double barLength = beatLength * num;
    const double ppqPerSample = bpm / 60.0 / rate;
    uint64_t ring = 0;
    for (double ppq = 0.0; ppq < bars * barLength; ppq += n * ppqPerSample, ring += (uint64_t) n)
    {
        const double barStart = std::floor (ppq / barLength + 1e-9) * barLength;
        t.record (ppq, bpm, barStart, num, den, rate, n, ring);
    }
    std::vector<int> rows;
    for (int b = 0; b < BeatTracker::kBeatsPerBarMax; ++b)
        if (t.position (b, t.writeIndex (b)) >= 0)
            rows.push_back (b);
    return rows;
}

TEST (BeatTracker, RowsFollowTheTimeSignature)
{
    const struct { int num, den; std::vector<int> rows; } cases[] = {
        { 4, 4, { 0, 1, 2, 3 } },
        { 7, 8, { 0, 1, 2, 3, 4, 5, 6 } },
        { 3, 4, { 0, 1, 2 } },
        { 17, 16, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 } }, // beat 16 is never recorded
    };
    for (const auto& c : cases)
    {
        BeatTracker t;
        EXPECT_EQ (rowsWritten (t, 120.0, c.num, c.den, 2, 512), c.rows) << c.num << "/" << c.den;
    }
}

TEST (BeatTracker, DenominatorOfEightGivesHalfQuarterBeats)
{
    BeatTracker t;
    // 120 bpm: a quarter lasts 24000 samples, an eighth 12000. One block of 24000 from ppq 0
    // holds beats at offsets 0 and 12000.
    t.record (0.0, 120.0, 0.0, 7, 8, rate, 24000, 1000);
    EXPECT_EQ (t.position (0, 1), 1000);
    EXPECT_EQ (t.position (1, 1), 13000);
    EXPECT_EQ (t.position (2, 1), -1);
}

TEST (BeatTracker, ABlockStartingOnABeatRecordsItAtOffsetZeroInColumnOne)
{
    BeatTracker t;
    t.record (1.0, 120.0, 0.0, 4, 4, rate, 512, 777);
    EXPECT_EQ (t.writeIndex (1), 1);
    EXPECT_EQ (t.position (1, 1), 777);
    EXPECT_EQ (t.position (1, 0), -1);
}

TEST (BeatTracker, PositionsWrapAtTheCaptureModulusAndColumnsCycle)
{
    BeatTracker t;
    const int64_t modulus = (int64_t) engine_capture_max_frames();
    t.record (2.0, 120.0, 0.0, 4, 4, rate, 512, (uint64_t) modulus + 5);
    EXPECT_EQ (t.position (2, 1), 5);

    for (int bar = 1; bar <= 8; ++bar)
        t.record (4.0 * bar, 120.0, 4.0 * bar, 4, 4, rate, 512, (uint64_t) bar);
    EXPECT_EQ (t.writeIndex (0), 0) << "eight writes go round the row once";
    EXPECT_EQ (t.position (0, 0), 8);
    EXPECT_EQ (t.position (0, 7), 7);
}

TEST (BeatTracker, NothingRecordedWithoutTempoOrForBeatsOutsideTheBlock)
{
    BeatTracker t;
    t.record (0.0, 0.0, 0.0, 4, 4, rate, 512, 0);
    t.record (0.5, 120.0, 0.0, 4, 4, rate, 512, 0);     // next beat at ppq 1, far after this block
    t.record (std::nan (""), 120.0, 0.0, 4, 4, rate, 512, 0);
    for (int b = 1; b < BeatTracker::kBeatsPerBarMax; ++b)
        EXPECT_EQ (t.position (b, 1), -1) << b;
}

TEST (BeatTracker, AtMostSixtyFourBeatsPerBlock)
{
    BeatTracker t;
    // A huge tempo puts hundreds of beats into one block; only 64 are walked.
    t.record (0.0, 1.0e6, 0.0, 16, 4, rate, 4096, 0);
    for (int b = 0; b < 16; ++b)
        EXPECT_EQ (t.writeIndex (b), 4) << "beat " << b;
}
} // namespace
