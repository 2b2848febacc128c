// The standalone's state saver on a real processor and message loop: nothing
// is written while changes keep coming for less than the longest wait, the
// state goes out once things are quiet, and a failed write is tried again.
#include "message_pump.h"
#include "state/StandaloneStateSaver.h"
#include "TessivaAudioProcessor.h"
#include "temporary_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
struct Saver : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    TemporaryHome home;
    TessivaAudioProcessor processor;
    std::vector<juce::uint32> writes; // when each write came
    std::vector<juce::MemoryBlock> states;
    int failuresLeft = 0;
    StandaloneStateSaver saver { processor, processor.parameters.state, [this] (const juce::MemoryBlock& state)
                                 {
                                     writes.push_back (juce::Time::getMillisecondCounter());
                                     if (failuresLeft > 0)
                                     {
                                         --failuresLeft;
                                         return false;
                                     }
                                     states.push_back (state);
                                     return true;
                                 } };

    void rename (const juce::String& name) { processor.parameters.state.setProperty ("instanceName", name, nullptr); }
    juce::String savedName() const
    {
        TessivaAudioProcessor restored;
        restored.setStateInformation (states.back().getData(), (int) states.back().getSize());
        return restored.parameters.state.getProperty ("instanceName").toString();
    }
};
} // namespace

TEST_F (Saver, WritesOnceQuietAndNotBefore)
{
    const auto changed = juce::Time::getMillisecondCounter(); // not after: the saver's own stamp may be a tick earlier
    rename ("Bass");
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! writes.empty(); }, 20000));
    EXPECT_GE (writes[0] - changed, (juce::uint32) StandaloneStateSaver::quietMs);
    EXPECT_FALSE (saver.isPending());
    EXPECT_EQ (savedName(), "Bass");

    // Nothing more to write: no second write comes.
    pumpMessagesUntil ([] { return false; }, StandaloneStateSaver::longestMs);
    EXPECT_EQ (writes.size(), 1u);
}

TEST_F (Saver, ChangesThatKeepComingAreWrittenAfterTheLongestWait)
{
    std::vector<juce::uint32> changes { juce::Time::getMillisecondCounter() };
    rename ("Take 0");
    int step = 0;
    struct Changer : juce::Timer
    {
        std::function<void()> tick;
        void timerCallback() override { tick(); }
    } changer;
    changer.tick = [&]
    {
        changes.push_back (juce::Time::getMillisecondCounter());
        rename ("Take " + juce::String (++step));
    };
    changer.startTimer (StandaloneStateSaver::quietMs / 4);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! writes.empty(); }, 30000));
    changer.stopTimer();
    // A machine that stalled the changes for the quiet time made this the quiet case.
    juce::uint32 longestGap = 0;
    for (size_t i = 1; i < changes.size() && changes[i] < writes[0]; ++i)
        longestGap = std::max (longestGap, changes[i] - changes[i - 1]);
    if (longestGap < (juce::uint32) StandaloneStateSaver::quietMs)
        EXPECT_GE (writes[0] - changes[0], (juce::uint32) StandaloneStateSaver::longestMs);
    EXPECT_GE (writes[0] - changes[0], (juce::uint32) StandaloneStateSaver::quietMs);
    EXPECT_TRUE (savedName().startsWith ("Take "));
}

TEST_F (Saver, AFailedWriteIsTriedAgainAndLosesNothing)
{
    failuresLeft = 1;
    rename ("Keys");
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! states.empty(); }, 30000));
    ASSERT_EQ (writes.size(), 2u);
    EXPECT_GE (writes[1] - writes[0], (juce::uint32) StandaloneStateSaver::quietMs);
    EXPECT_EQ (savedName(), "Keys");
}
