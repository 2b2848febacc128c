// Keeps a continuous parameter and its slider relay in step, both ways: host
// and audio-side changes reach the page, the page's moves set the parameter
// (drags as one gesture each).
#pragma once

#include "WebSliderRelay.h"

#include <juce_audio_processors/juce_audio_processors.h>

class WebSliderParameterAttachment
{
public:
    WebSliderParameterAttachment (juce::RangedAudioParameter& parameter, WebSliderRelay& relay, juce::UndoManager* undoManager);
    ~WebSliderParameterAttachment();

private:
    void sendProperties();
    void setFromPage (float value);

    juce::RangedAudioParameter& parameter;
    WebSliderRelay& relay;
    juce::ParameterAttachment attachment;
    bool dragging = false;
};
