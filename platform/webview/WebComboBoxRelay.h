// A parameter with named choices as the page sees it: the index of the chosen
// entry and the list of choices.
#pragma once

#include "WebRelay.h"

class WebComboBoxRelay : public WebRelay
{
public:
    explicit WebComboBoxRelay (juce::StringRef name);

    void setChoiceIndex (int index);
    void setProperties (juce::DynamicObject::Ptr properties);

    std::function<void (int index)> onChoiceChanged;

private:
    void handleEvent (const juce::String& eventType, const juce::var& event) override;
};
