/*
 * Sends the on/off state and properties to the page and passes the page's clicks to onToggled.
 */
#include "WebToggleButtonRelay.h"

WebToggleButtonRelay::WebToggleButtonRelay (juce::StringRef relayName) : WebRelay (relayName, "toggle") {}

void WebToggleButtonRelay::setToggleState (bool on)
{
    juce::DynamicObject::Ptr fields (new juce::DynamicObject());
    fields->setProperty ("value", on);
    emit ("valueChanged", fields);
}

void WebToggleButtonRelay::setProperties (juce::DynamicObject::Ptr properties) { emit ("propertiesChanged", properties); }

void WebToggleButtonRelay::handleEvent (const juce::String& eventType, const juce::var& event)
{
    // Without the hasProperty test, an event lacking a value would read as false and switch the
    // parameter off.
    if (eventType == "valueChanged" && event.hasProperty ("value") && onToggled)
        onToggled ((bool) event["value"]);
}
