// The standalone application's framework writes the plug-in's state into its
// settings file only when the application quits, so a kill, a crash or a
// power cut lost every change since the start. This writes the state a few
// seconds after the state tree last changed (and at most a few seconds after
// the first unsaved change), on the message thread. In a host nothing is
// written: the host keeps the state with its project.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

class StandaloneStateSaver : private juce::ValueTree::Listener, private juce::Timer
{
public:
    // Writes the processor's state; false when it could not (tried again later).
    using Writer = std::function<bool (const juce::MemoryBlock& state)>;

    static constexpr int quietMs = 2000;
    static constexpr int longestMs = 5000;

    StandaloneStateSaver (juce::AudioProcessor& processor, juce::ValueTree& state, Writer writer);
    ~StandaloneStateSaver() override;

    // Whether a change waits to be written.
    bool isPending() const { return pending; }

private:
    void changed();
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { changed(); }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { changed(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { changed(); }
    void timerCallback() override;

    juce::AudioProcessor& processor;
    juce::ValueTree& state;
    Writer write;
    bool pending = false;
    juce::uint32 firstChangeMs = 0, lastChangeMs = 0;
};

// Writes the state into the standalone application's settings file, where the
// framework restores it from at the next start, through the checked writer.
bool writeStandaloneState (const juce::MemoryBlock& state);
