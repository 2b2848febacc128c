// A continuous parameter as the page sees it: its value in the parameter's
// own units (and normalised, since the page cannot know a custom mapping),
// its range and texts, and the page's drags as gestures.
#pragma once

#include "WebRelay.h"

class WebSliderRelay : public WebRelay
{
public:
    explicit WebSliderRelay (juce::StringRef name);

    // Native side -> page.
    void setValue (float value, float normalisedValue);
    void setProperties (juce::DynamicObject::Ptr properties);

    // Page -> native side, set by the attachment.
    std::function<void (float value)> onValueChanged;
    std::function<void (float normalisedValue)> onNormalisedValueChanged;
    std::function<void()> onDragStarted, onDragEnded;

private:
    void handleEvent (const juce::String& eventType, const juce::var& event) override;
};
