/*
 * Carries events between one named control and the page. A web view built from the options made
 * here reports its construction and destruction, which set and clear the pointer that emit sends
 * through. Incoming events enter at receive, which answers state requests and leaves the rest to
 * the derived class.
 */
#include "WebRelay.h"

// Kind "slider" and name "gain" give the event id "__juce__slidergain" and the key
// "__juce__sliders".
WebRelay::WebRelay (juce::StringRef relayName, const char* kind)
    : name (relayName), eventId ("__juce__" + juce::String (kind) + name), initialisationKey ("__juce__" + juce::String (kind) + "s")
{
}

WebRelay::~WebRelay() = default;

WebBrowserComponent::Options WebRelay::buildOptions (const WebBrowserComponent::Options& initialOptions)
{
    // The listener captures this, so the relay must outlive a web view built from these options.
    return initialOptions.withEventListener (eventId, [this] (const juce::var& event) { receive (event); })
        .withInitialisationData (initialisationKey, name)
        .withWebViewLifetimeListener (this);
}

void WebRelay::emit (const juce::String& eventType, juce::DynamicObject::Ptr fields)
{
    if (browser == nullptr)
        return;
    auto* object = new juce::DynamicObject();
    // The var holds a reference to the new object, which frees it once the last user is done.
    juce::var event (object);
    object->setProperty ("eventType", eventType);
    if (fields != nullptr)
        for (const auto& property : fields->getProperties())
            object->setProperty (property.name, property.value);
    browser->emitEventIfBrowserIsVisible (eventId, event);
}

void WebRelay::receive (const juce::var& event)
{
    if (! event.isObject())
        return;
    const auto eventType = event["eventType"].toString();
    if (eventType == "requestInitialUpdate")
    {
        if (onInitialUpdateRequested)
            onInitialUpdateRequested();
        return;
    }
    handleEvent (eventType, event);
}

void WebRelay::webViewConstructed (WebBrowserComponent* b) { browser = b; }

void WebRelay::webViewDestructed (WebBrowserComponent* b)
{
    // A newer view may already have taken the old one's place; its pointer must survive the old
    // view's end.
    if (browser == b)
        browser = nullptr;
}
