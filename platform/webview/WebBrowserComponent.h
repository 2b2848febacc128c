// The editor's web view: a page shown by a WebKitGTK helper process, embedded
// with XEmbed, with the native integration the page talks to (native
// functions, events both ways, initialisation data) and the embedded files
// served from a resource provider under one root address.
//
// Rules kept for every page: only addresses under the provider's root load as
// a page and the component's pageAboutToLoad must agree; new windows are
// refused; HTML is served with a policy that forbids frames and objects; the
// native side only hears the current top-level page; each call is answered at
// most once and never into a page that has since reloaded. A helper that dies
// or stops answering is replaced, and never holds up the message thread.
#pragma once

#include "NativeFunction.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class WebBrowserComponent;

// Told when a web view that was built from options naming it comes and goes.
class WebViewLifetimeListener
{
public:
    virtual ~WebViewLifetimeListener() = default;
    virtual void webViewConstructed (WebBrowserComponent*) = 0;
    virtual void webViewDestructed (WebBrowserComponent*) = 0;
};

class WebBrowserComponent : public juce::Component
{
public:
    // One file served to the page.
    struct Resource
    {
        std::vector<std::byte> data;
        juce::String mimeType;
    };

    // Answers a request path ("/", "/assets/index.js"); nothing means not
    // found. Runs on the layer's reading thread, not the message thread.
    using ResourceProvider = std::function<std::optional<Resource> (const juce::String& path)>;
    using EventListener = std::function<void (const juce::var&)>;

    class Options
    {
    public:
        // Every back end on this platform is the WebKitGTK helper.
        enum class Backend { defaultBackend, webview2 };

        // The settings of the WebView2 back end that mean something here.
        class WinWebView2
        {
        public:
            // Kept per user: a folder in the shared temporary folder is moved
            // to the same place under the user's cache folder.
            WinWebView2 withUserDataFolder (const juce::File& folder) const;
            WinWebView2 withBackgroundColour (juce::Colour colour) const;
            WinWebView2 withStatusBarDisabled() const;
            WinWebView2 withBuiltInErrorPageDisabled() const;

            juce::File userDataFolder;
            juce::Colour background { juce::Colours::white };
            bool statusBarDisabled = false, builtInErrorPageDisabled = false;
        };

        Options withBackend (Backend) const;
        Options withWinWebView2Options (const WinWebView2& settings) const;
        Options withNativeIntegrationEnabled (bool enabled = true) const;
        Options withKeepPageLoadedWhenBrowserIsHidden() const;
        Options withNativeFunction (const juce::Identifier& name, NativeFunction function) const;
        Options withEventListener (const juce::Identifier& eventId, EventListener listener) const;
        // Values given under the same name reach the page as one array, in order.
        Options withInitialisationData (const juce::String& name, const juce::var& value) const;
        Options withResourceProvider (ResourceProvider provider, std::optional<juce::String> allowedOriginIn = {}) const;
        Options withWebViewLifetimeListener (WebViewLifetimeListener* listener) const;

        // Lets a relay add what it needs (event listener, initialisation data).
        template <typename Builder>
        Options withOptionsFrom (Builder& builder) const
        {
            return builder.buildOptions (*this);
        }

    private:
        friend class WebBrowserComponent;

        bool nativeIntegration = false, keepLoadedWhenHidden = false;
        WinWebView2 webView2;
        std::vector<std::pair<juce::Identifier, NativeFunction>> nativeFunctions;
        std::vector<std::pair<juce::Identifier, EventListener>> eventListeners;
        std::vector<std::pair<juce::String, juce::var>> initialisationData;
        ResourceProvider resourceProvider;
        std::optional<juce::String> allowedOrigin;
        std::vector<WebViewLifetimeListener*> lifetimeListeners;
    };

    explicit WebBrowserComponent (const Options& options);
    ~WebBrowserComponent() override;

    // The address under which the resource provider's files are served.
    static juce::String getResourceProviderRoot();

    // The user's cache folder ($XDG_CACHE_HOME, else ~/.cache).
    static juce::File getUserCacheFolder();

    void goToURL (const juce::String& url);

    // Runs a script in the current page; its result is not returned.
    void evaluateJavascript (const juce::String& script);

    // Sends an event to the page's backend listeners while this component is
    // visible; events arrive in the order they were emitted.
    void emitEventIfBrowserIsVisible (const juce::Identifier& eventId, const juce::var& object);

    // Asked for every navigation under the root; false refuses it.
    virtual bool pageAboutToLoad (const juce::String& newURL);
    virtual void pageFinishedLoading (const juce::String& url);

    // The running helper's process id, -1 when none runs.
    int getHelperProcessId() const;

    void resized() override;
    void visibilityChanged() override;

private:
    class Impl;
    std::unique_ptr<Impl> impl;
    std::vector<WebViewLifetimeListener*> lifetimeListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WebBrowserComponent)
};
