// What the three parameter relays share: a named event channel to the page
// ("__juce__<kind><name>"), the name listed in the initialisation data under
// "__juce__<kind>s" so the page knows it exists, and the web view it talks to
// while that web view lives.
#pragma once

#include "WebBrowserComponent.h"

class WebRelay : public WebViewLifetimeListener
{
public:
    ~WebRelay() override;

    const juce::String& getName() const { return name; }
    const juce::Identifier& getEventId() const { return eventId; }

    // Adds the relay's event listener, initialisation data and lifetime listener.
    WebBrowserComponent::Options buildOptions (const WebBrowserComponent::Options& initialOptions);

    // Called whenever the page asks for the current state (a page that has
    // just loaded or reloaded); the attachment answers it.
    std::function<void()> onInitialUpdateRequested;

protected:
    WebRelay (juce::StringRef relayName, const char* kind);

    // Sends {eventType, ...fields} to the page.
    void emit (const juce::String& eventType, juce::DynamicObject::Ptr fields = {});

    // One event from the page, already known to be an object with eventType.
    virtual void handleEvent (const juce::String& eventType, const juce::var& event) = 0;

private:
    void webViewConstructed (WebBrowserComponent* browser) override;
    void webViewDestructed (WebBrowserComponent* browser) override;
    void receive (const juce::var& event);

    juce::String name;
    juce::Identifier eventId;
    juce::String initialisationKey;
    WebBrowserComponent* browser = nullptr;
};
