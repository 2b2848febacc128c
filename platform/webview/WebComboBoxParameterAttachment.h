// Keeps a parameter with named choices and its combo-box relay in step, both
// ways; the page speaks in choice indices.
#pragma once

#include "WebComboBoxRelay.h"

#include <juce_audio_processors/juce_audio_processors.h>

class WebComboBoxParameterAttachment
{
public:
    WebComboBoxParameterAttachment (juce::RangedAudioParameter& parameter, WebComboBoxRelay& relay, juce::UndoManager* undoManager);
    ~WebComboBoxParameterAttachment();

private:
    int numChoices() const;

    juce::RangedAudioParameter& parameter;
    WebComboBoxRelay& relay;
    juce::ParameterAttachment attachment;
};
