#include "StandaloneStateSaver.h"

namespace
{
constexpr int tickMs = 250;
}

StandaloneStateSaver::StandaloneStateSaver (juce::AudioProcessor& p, juce::ValueTree& s, Writer writer)
    : processor (p), state (s), write (std::move (writer))
{
    // Restoring a state replaces the tree (a redirect, not heard here): what
    // was just read needs no writing.
    state.addListener (this);
}

StandaloneStateSaver::~StandaloneStateSaver()
{
    state.removeListener (this);
}

void StandaloneStateSaver::changed()
{
    const auto now = juce::Time::getMillisecondCounter();
    if (! pending)
        firstChangeMs = now;
    pending = true;
    lastChangeMs = now;
    if (! isTimerRunning())
        startTimer (tickMs);
}

void StandaloneStateSaver::timerCallback()
{
    const auto now = juce::Time::getMillisecondCounter();
    if (now - lastChangeMs < (juce::uint32) quietMs && now - firstChangeMs < (juce::uint32) longestMs)
        return;
    juce::MemoryBlock data;
    processor.getStateInformation (data);
    if (! write (data))
    {
        // Tried again once quiet, counted from when the write gave up (it
        // may have taken a while).
        firstChangeMs = lastChangeMs = juce::Time::getMillisecondCounter();
        return;
    }
    pending = false;
    stopTimer();
}
