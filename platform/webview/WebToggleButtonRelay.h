// An on/off parameter as the page sees it.
#pragma once

#include "WebRelay.h"

class WebToggleButtonRelay : public WebRelay
{
public:
    explicit WebToggleButtonRelay (juce::StringRef name);

    void setToggleState (bool on);
    void setProperties (juce::DynamicObject::Ptr properties);

    std::function<void (bool on)> onToggled;

private:
    void handleEvent (const juce::String& eventType, const juce::var& event) override;
};
