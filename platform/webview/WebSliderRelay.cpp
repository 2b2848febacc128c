/*
 * Sends a slider's value and properties to the page and sorts the page's events into value changes
 * and drag starts and ends. Events of other types, or with no callback set, are ignored.
 */
#include "WebSliderRelay.h"

WebSliderRelay::WebSliderRelay (juce::StringRef relayName) : WebRelay (relayName, "slider") {}

void WebSliderRelay::setValue (float value, float normalisedValue)
{
    juce::DynamicObject::Ptr fields (new juce::DynamicObject());
    fields->setProperty ("value", value);
    fields->setProperty ("normalisedValue", normalisedValue);
    emit ("valueChanged", fields);
}

void WebSliderRelay::setProperties (juce::DynamicObject::Ptr properties) { emit ("propertiesChanged", properties); }

void WebSliderRelay::handleEvent (const juce::String& eventType, const juce::var& event)
{
    if (eventType == "valueChanged")
    {
        const auto& value = event["value"];
        const auto& normalised = event["normalisedValue"];
        // The plain value wins when both are present: value 3 with normalisedValue 0.5 calls
        // onValueChanged (3). The normalised form is the fallback and is clamped, so 1.2 becomes
        // 1.0.
        if ((value.isDouble() || value.isInt() || value.isInt64()) && onValueChanged)
            onValueChanged ((float) (double) value);
        else if ((normalised.isDouble() || normalised.isInt() || normalised.isInt64()) && onNormalisedValueChanged)
            onNormalisedValueChanged (juce::jlimit (0.0f, 1.0f, (float) (double) normalised));
    }
    else if (eventType == "sliderDragStarted" && onDragStarted)
        onDragStarted();
    else if (eventType == "sliderDragEnded" && onDragEnded)
        onDragEnded();
}
