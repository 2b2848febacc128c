// The plug-in's window. Its whole area will be the page; until the web view
// arrives it shows the product and version on the page's navy.
#pragma once

#include "TessivaAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

class TessivaAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit TessivaAudioProcessorEditor (TessivaAudioProcessor& processor);
    ~TessivaAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    TessivaAudioProcessor& processor;
    std::shared_ptr<LiveBridge> liveBridge;
    juce::Label title;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessivaAudioProcessorEditor)
};
