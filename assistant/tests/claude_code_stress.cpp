// The runner's threads under ThreadSanitizer: runs that end, runs stopped
// while they stream and runners destroyed mid-run, one after another, with
// the fake claude streaming lines as fast as it can.
#include "ClaudeCode.h"
#include "fake_claude.h"
#include "message_pump.h"

#include <gtest/gtest.h>

namespace
{
// Runner events arrive as posted calls, so JUCE's message system has to be up before the first
// test and stay until the last has ended.
struct Juce : ::testing::Environment
{
    void SetUp() override { juce::initialiseJuce_GUI(); }
    void TearDown() override { juce::shutdownJuce_GUI(); }
};
// GoogleTest takes ownership of the environment, hence the bare new without a delete.
const auto* const juce = ::testing::AddGlobalTestEnvironment (new Juce());

juce::var runOptions (const juce::String& id)
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("id", id);
    o->setProperty ("prompt", "Hello");
    o->setProperty ("system", "Be brief.");
    return juce::var (o);
}
} // namespace

// Nine rounds give each way out three turns: remainder 0 stops the run, 1 destroys the runner
// without a stop, 2 lets the program exit with 5. The wait for more than round * 100 events moves
// the interruption from the first event to beyond the 800th.
TEST (ClaudeCodeThreads, EndStopAndDestroyWhileStreaming)
{
    FakeClaude fake;
    // Every step leaves a trailing comma, so the text is valid JSON only once a round adds its
    // last step and the closing bracket.
    juce::String steps = "[";
    for (int i = 0; i < 2000; ++i)
        steps << "[\"out\", \"{\\\"type\\\":\\\"assistant\\\",\\\"n\\\":" << i << "}\\n\"], ";

    for (int round = 0; round < 9; ++round)
    {
        const auto ends = round % 3 == 2;
        fake.script (steps + (ends ? "[\"exit\", 5]]" : "[\"pause\"]]"));
        auto log = std::make_shared<EventLog>();
        auto runner = std::make_unique<ClaudeCode> (recordInto (log));
        ASSERT_EQ (runner->start (runOptions ("cc" + juce::String (round))), "");
        ASSERT_TRUE (pumpUntil ([&] { return log->events.size() > (size_t) (round * 100); }));
        if (round % 3 != 1)
        {
            if (! ends)
                runner->stop();
            ASSERT_TRUE (pumpUntil ([&] { return log->ended(); }));
            EXPECT_EQ ((int) log->events.back()["code"], ends ? 5 : 0);
            if (ends)
                EXPECT_EQ (log->events.size(), 2001u) << "every line, then the end";
        }
        // After remainder 1 this is false, and the messages still queued must not turn it true.
        const auto ended = log->ended();
        runner.reset();
        dispatchPendingMessages();
        EXPECT_EQ (log->ended(), ended) << "no end event once the runner has gone";
        EXPECT_TRUE (processGoneSoon (fake.records().getLast()["pid"]));
    }
}
