// The key capture's step on its own clock: arming, restarting, the wrapping
// millisecond counter, silence, and the last result kept while a new capture
// runs. The key record is read as the spectrum event sends it.
#include "EditorSettings.h"
#include "events/SpectrumEvent.h"
#include "key/KeyCapture.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{
// Pitch-class weights of an A minor chord tone set and of a C major one; the
// key estimate names them 21 (A minor) and 0 (C major).
constexpr std::array<float, 12> aMinor { 0.8f, 0.0f, 0.2f, 0.0f, 0.7f, 0.1f, 0.0f, 0.2f, 0.1f, 1.0f, 0.0f, 0.1f };
constexpr std::array<float, 12> cMajor { 1.0f, 0.0f, 0.2f, 0.0f, 0.8f, 0.2f, 0.0f, 0.9f, 0.0f, 0.2f, 0.0f, 0.2f };
constexpr std::array<float, 12> silence {};
constexpr juce::uint32 eventSpacingMs = 66;
// A's share of the normalised A minor profile.
constexpr float aShare = 1.0f / 3.2f;

struct KeyCaptureTest : ::testing::Test
{
    KeyCaptureState capture;
    juce::uint32 now = 1000000;

    void arm (int durationMs)
    {
        capture.durationMs.store (durationMs);
        capture.armRequest.store (true);
    }

    // One spectrum event hearing `chroma`, then the clock moves on.
    void step (const std::array<float, 12>& chroma)
    {
        capture.liveChroma = chroma;
        keyCaptureTick (capture, now);
        now += eventSpacingMs;
    }

    // Events until the clock has passed `ms` from now.
    void stepFor (juce::uint32 ms, const std::array<float, 12>& chroma)
    {
        const juce::uint32 until = now + ms;
        while ((juce::int32) (until - now) > 0)
            step (chroma);
    }

    juce::var key() const { return keyCaptureVar (capture, now); }
};

TEST_F (KeyCaptureTest, AnArmedCaptureRunsItsLengthAndNamesTheKey)
{
    step (aMinor);
    EXPECT_FALSE ((bool) key()["capturing"]) << "nothing runs until armed";
    EXPECT_EQ (capture.sums, silence);

    arm (10000);
    const juce::uint32 start = now;
    step (aMinor);
    EXPECT_TRUE (capture.capturing);
    EXPECT_FALSE (capture.armRequest.load()) << "the step takes the request";
    EXPECT_EQ (capture.sums, aMinor) << "the arming event's profile counts";

    stepFor (5000 - eventSpacingMs, aMinor);
    EXPECT_NEAR ((double) key()["progress"], 0.5, 0.01);
    EXPECT_TRUE ((bool) key()["capturing"]);

    // The first event at or after 10000 ms finishes it, not one before.
    while (now - start < 10000)
    {
        step (aMinor);
        ASSERT_TRUE (capture.capturing);
    }
    step (aMinor);
    const auto record = key();
    EXPECT_FALSE ((bool) record["capturing"]);
    EXPECT_EQ ((double) record["progress"], 0.0);
    EXPECT_TRUE ((bool) record["valid"]);
    EXPECT_EQ ((int) record["index"], 21);
    EXPECT_GT ((double) record["correlation"], 0.5);
    EXPECT_GT ((double) record["margin"], 0.0);
    EXPECT_EQ ((int) record["runnerUp"], capture.runnerUp);
    EXPECT_NEAR (std::accumulate (capture.chroma.begin(), capture.chroma.end(), 0.0f), 1.0f, 1e-5f)
        << "the result's profile is normalised";
    EXPECT_NEAR (capture.chroma[9], aShare, 1e-5f);
}

TEST_F (KeyCaptureTest, ArmingAgainRestartsFromNothing)
{
    arm (10000);
    stepFor (4000, cMajor);
    EXPECT_NEAR ((double) key()["progress"], 0.4, 0.01);

    arm (10000);
    const juce::uint32 restart = now;
    step (aMinor);
    EXPECT_EQ ((double) keyCaptureVar (capture, restart)["progress"], 0.0) << "progress falls back to 0";
    EXPECT_EQ (capture.sums, aMinor) << "the old sums are discarded";
    EXPECT_EQ (capture.startMs, restart);

    stepFor (10000, aMinor);
    ASSERT_FALSE (capture.capturing);
    EXPECT_EQ (capture.index, 21) << "only what was heard after the restart counts";
}

TEST_F (KeyCaptureTest, TheCounterWrappingMidCaptureChangesNothing)
{
    // Starts just before the wrap, at it, and long enough before to cross mid-way.
    for (const juce::uint32 start : { 0xFFFFFFFFu - 3000u, 0xFFFFFFFFu, 0xFFFFFFFFu - 9990u })
    {
        capture.valid = false;
        capture.index = 0;
        now = start;
        arm (10000);
        step (aMinor);
        while (now - start < 10000)
        {
            step (aMinor);
            ASSERT_TRUE (capture.capturing) << "start " << start << " finished early at " << now;
            const double progress = key()["progress"];
            ASSERT_GE (progress, 0.0);
            ASSERT_LE (progress, 1.0);
        }
        step (aMinor);
        EXPECT_FALSE (capture.capturing) << "start " << start;
        EXPECT_TRUE (capture.valid);
        EXPECT_EQ (capture.index, 21);
    }
}

TEST_F (KeyCaptureTest, SilenceGivesNoValidResult)
{
    arm (2000);
    stepFor (2100, silence);
    ASSERT_FALSE (capture.capturing);
    EXPECT_FALSE ((bool) key()["valid"]);
    EXPECT_EQ (capture.chroma, silence) << "an all-zero profile, never a division by zero";
    const auto record = key();
    for (const auto& value : *record["chroma"].getArray())
        EXPECT_EQ ((double) value, 0.0);
}

TEST_F (KeyCaptureTest, TheLastResultStaysWhileANewCaptureRunsAndSilenceReplacesIt)
{
    arm (2000);
    stepFor (2100, aMinor);
    ASSERT_TRUE (capture.valid);

    arm (2000);
    step (cMajor);
    const auto record = key();
    EXPECT_TRUE ((bool) record["capturing"]);
    EXPECT_TRUE ((bool) record["valid"]);
    EXPECT_EQ ((int) record["index"], 21);
    EXPECT_NEAR ((double) record["chroma"][9], aShare, 1e-5);

    stepFor (2100, cMajor);
    EXPECT_EQ (capture.index, 0) << "the new result replaces the old one when it finishes";

    arm (2000);
    stepFor (2100, silence);
    EXPECT_FALSE (capture.valid) << "a silent capture does not keep an old key as if heard";
}

TEST_F (KeyCaptureTest, AHiddenWindowGathersNothingAndFinishesAtTheNextEvent)
{
    arm (10000);
    step (aMinor);
    now += 30000; // no spectrum events while the window is hidden
    step (cMajor);
    ASSERT_FALSE (capture.capturing) << "the first event past the length finishes it";
    EXPECT_TRUE (capture.valid);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_NEAR (capture.chroma[i], (aMinor[i] + cMajor[i]) / (3.2f + 3.5f), 1e-5f) << "only the two events it saw, at " << i;
}

TEST_F (KeyCaptureTest, ANewStateIsIdleForTenSecondsWithNoResult)
{
    const auto record = keyCaptureVar (capture, now);
    EXPECT_EQ (capture.durationMs.load(), 10000);
    EXPECT_FALSE ((bool) record["capturing"]);
    EXPECT_FALSE ((bool) record["valid"]);
    EXPECT_EQ ((double) record["progress"], 0.0);
    EXPECT_EQ (record["chroma"].size(), 12);
}
} // namespace
