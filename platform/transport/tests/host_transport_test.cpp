// The host-transport play head: what a feed line must hold to be taken, the
// position it extrapolates, and the reader thread on a real loopback feed.
#include "HostTransportPlayHead.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// A port nothing listens on, so the reader only retries: the tests feed lines themselves.
int closedPort()
{
    juce::StreamingSocket listener;
    EXPECT_TRUE (listener.createListener (0, "127.0.0.1"));
    return listener.getBoundPort();
}
} // namespace

TEST (HostTransport, TakesOnlyWholeValidTransportLines)
{
    struct Case
    {
        const char* line;
        bool taken;
    };
    const Case cases[] = {
        { R"({"playing": true, "tempo": 120, "beats": 4.5, "num": 6, "den": 8})", true },
        { R"({"playing": false, "tempo": 90.5, "beats": -2, "num": 4, "den": 4})", true },
        { R"({"playing": 1, "tempo": 120, "beats": 0, "num": 4, "den": 4})", false },
        { R"({"playing": true, "tempo": 5000, "beats": 0, "num": 4, "den": 4})", false },
        { R"({"playing": true, "tempo": 120, "beats": "4", "num": 4, "den": 4})", false },
        { R"({"playing": true, "tempo": 120, "beats": 0, "num": 4, "den": 3})", false },
        { R"({"playing": true, "tempo": 120, "beats": 0, "num": 4.5, "den": 4})", false },
        { R"({"playing": true, "tempo": 120, "beats": 0, "num": 4})", false },
        { R"([true, 120, 0, 4, 4])", false },
        { "not json", false },
    };
    HostTransportPlayHead head (closedPort());
    EXPECT_FALSE (head.getPosition().hasValue()) << "nothing is known before the first line";
    for (const auto& c : cases)
        EXPECT_EQ (head.take (c.line, HostTransportPlayHead::nowMs()), c.taken) << c.line;
    // The last valid line stands.
    const auto position = head.getPosition();
    ASSERT_TRUE (position.hasValue());
    EXPECT_FALSE (position->getIsPlaying());
    EXPECT_EQ (*position->getBpm(), 90.5);
    EXPECT_EQ (*position->getPpqPosition(), -2.0);
    EXPECT_EQ (position->getTimeSignature()->numerator, 4);
    EXPECT_FALSE (head.take (juce::String::repeatedString ("x", 600), 0.0));
}

TEST (HostTransport, ExtrapolatesWhilePlayingWithBarsInTheSignature)
{
    HostTransportPlayHead head (closedPort());
    // Received 1.5 s ago at 120 bpm: three beats on.
    ASSERT_TRUE (head.take (R"({"playing": true, "tempo": 120, "beats": 8.0, "num": 6, "den": 8})", HostTransportPlayHead::nowMs() - 1500.0));
    const auto position = head.getPosition();
    ASSERT_TRUE (position.hasValue());
    EXPECT_TRUE (position->getIsPlaying());
    EXPECT_NEAR (*position->getPpqPosition(), 11.0, 0.05);
    EXPECT_EQ (*position->getPpqPositionOfLastBarStart(), 9.0); // bars of 3 beats
    // Stopped: the position stays where it was.
    ASSERT_TRUE (head.take (R"({"playing": false, "tempo": 120, "beats": 8.0, "num": 4, "den": 4})", HostTransportPlayHead::nowMs() - 1500.0));
    EXPECT_EQ (*head.getPosition()->getPpqPosition(), 8.0);
    EXPECT_EQ (*head.getPosition()->getPpqPositionOfLastBarStart(), 8.0);
}

TEST (HostTransport, TheReaderFollowsAFeedOnLoopback)
{
    juce::StreamingSocket listener;
    ASSERT_TRUE (listener.createListener (0, "127.0.0.1"));
    HostTransportPlayHead head (listener.getBoundPort());
    std::unique_ptr<juce::StreamingSocket> feed (listener.waitForNextConnection());
    ASSERT_NE (feed, nullptr);
    // A line in two pieces, a junk line, then a valid one.
    const std::string text = "{\"playing\": true, \"tempo\": 60, \"be";
    const std::string rest = "ats\": 4, \"num\": 4, \"den\": 4}\nnonsense\n{\"playing\": false, \"tempo\": 60, \"beats\": 12.25, \"num\": 3, \"den\": 4}\n";
    ASSERT_EQ (feed->write (text.data(), (int) text.size()), (int) text.size());
    ASSERT_EQ (feed->write (rest.data(), (int) rest.size()), (int) rest.size());
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    while (juce::Time::getMillisecondCounter() < deadline)
    {
        const auto position = head.getPosition();
        if (position.hasValue() && ! position->getIsPlaying())
            break;
        std::this_thread::yield();
    }
    const auto position = head.getPosition();
    ASSERT_TRUE (position.hasValue());
    EXPECT_FALSE (position->getIsPlaying());
    EXPECT_EQ (*position->getPpqPosition(), 12.25);
    EXPECT_EQ (position->getTimeSignature()->numerator, 3);
}
