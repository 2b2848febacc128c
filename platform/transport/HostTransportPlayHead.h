// A play head for the standalone application, where the framework's own
// gives no play state, tempo or bar: it reports the transport another program
// publishes on a loopback port, one JSON object a line
// ({"playing", "tempo", "beats", "num", "den"}). A reader thread keeps the last
// values in atomics; the play head extrapolates the position from them, so
// the audio thread only reads atomics and the clock.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

class HostTransportPlayHead : public juce::AudioPlayHead, private juce::Thread
{
public:
    // The environment variable naming the feed's port on 127.0.0.1; a test seam, not a user setting.
    static constexpr const char* feedVariable = "TESSIVA_TEST_TRANSPORT_PORT";

    explicit HostTransportPlayHead (int port);
    ~HostTransportPlayHead() override;

    // A play head on the feed the environment names, else null.
    static std::unique_ptr<HostTransportPlayHead> fromEnvironment();

    // Nothing until the first valid line has come.
    juce::Optional<PositionInfo> getPosition() const override;

    // One line of the feed; false (and nothing changed) unless it is a valid transport object.
    bool take (const juce::String& line, double receivedMs);

    // The milliseconds clock positions are extrapolated on.
    static double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

private:
    void run() override;

    const int port;
    // A sequence count, odd while the reader writes, so the audio thread never mixes two lines.
    std::atomic<juce::uint32> sequence { 0 };
    std::atomic<bool> known { false }, playing { false };
    std::atomic<double> tempo { 120.0 }, beats { 0.0 }, receivedAt { 0.0 };
    std::atomic<int> numerator { 4 }, denominator { 4 };
};
