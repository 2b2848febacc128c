// A host transport under the test's control.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Hands whoever asks for the position the state the test last put in info, by play or directly, or
// nothing while givesPosition is false, which play does not reset.
struct FakePlayHead : juce::AudioPlayHead
{
    bool givesPosition = true;
    juce::AudioPlayHead::PositionInfo info;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! givesPosition)
            return {};
        return info;
    }

    void play (double bpm, double ppq, double barStart, int num, int den, juce::int64 samples)
    {
        // Clears whatever an earlier call or the test left, so that fields not set below, such as
        // loop points, read as absent.
        info = {};
        info.setIsPlaying (true);
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setPpqPositionOfLastBarStart (barStart);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { num, den });
        info.setTimeInSamples (samples);
    }
};
