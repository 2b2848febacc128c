// Keeps an on/off parameter and its toggle relay in step, both ways.
#pragma once

#include "WebToggleButtonRelay.h"

#include <juce_audio_processors/juce_audio_processors.h>

class WebToggleButtonParameterAttachment
{
public:
    WebToggleButtonParameterAttachment (juce::RangedAudioParameter& parameter, WebToggleButtonRelay& relay,
                                        juce::UndoManager* undoManager);
    ~WebToggleButtonParameterAttachment();

private:
    juce::RangedAudioParameter& parameter;
    WebToggleButtonRelay& relay;
    juce::ParameterAttachment attachment;
};
