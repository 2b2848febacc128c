/*
 * Turns choice changes into events for the page and the page's numeric picks into onChoiceChanged
 * calls.
 */
#include "WebComboBoxRelay.h"

WebComboBoxRelay::WebComboBoxRelay (juce::StringRef relayName) : WebRelay (relayName, "comboBox") {}

void WebComboBoxRelay::setChoiceIndex (int index)
{
    juce::DynamicObject::Ptr fields (new juce::DynamicObject());
    fields->setProperty ("value", index);
    emit ("valueChanged", fields);
}

void WebComboBoxRelay::setProperties (juce::DynamicObject::Ptr properties) { emit ("propertiesChanged", properties); }

void WebComboBoxRelay::handleEvent (const juce::String& eventType, const juce::var& event)
{
    const auto& value = event["value"];
    // A missing value is void and fails these type tests, so the event is dropped. A double is
    // truncated: 2.7 gives index 2.
    if (eventType == "valueChanged" && (value.isInt() || value.isInt64() || value.isDouble()) && onChoiceChanged)
        onChoiceChanged ((int) (double) value);
}
