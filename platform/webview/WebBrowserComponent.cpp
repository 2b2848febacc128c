#include "WebBrowserComponent.h"

#include "JsonInput.h"
#include "JsonText.h"
#include "PageBackendScript.h"
#include "PrivateFiles.h"
#include "WebViewHelperProcess.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <X11/Xlib.h>
#include <mutex>
#include <unistd.h>

namespace
{
const char* const providerScheme = "juce";
// The slash at the end counts: handleFrame compares by prefix, and without it a longer host name
// that begins the same way would match too.
const char* const providerRoot = "juce://juce.backend/";
const char* const helperName = "tessiva-webview-helper";

// Served with every answer (browsers apply it to documents only, whatever
// their type): no page of ours shows another page or a plug-in object inside it.
const char* const documentPolicy = "frame-src 'none'; object-src 'none'";

constexpr int heartbeatMs = 1000;
constexpr int hungAfterMs = 5000;
// GTK and WebKit take seconds to come up on a busy machine, and the helper
// answers no ping until they have: a start gets this long before it counts
// as failed.
constexpr int startupLimitMs = 20000;
constexpr int quitWaitMs = 1000;
constexpr int retiredEmbedLifeMs = 1000;
constexpr int maxRespawnsPerMinute = 5;

juce::String toString (const std::string& utf8)
{
    return juce::String::fromUTF8 (utf8.data(), (int) utf8.size());
}

std::string toUtf8 (const juce::String& text)
{
    return text.toStdString();
}

// When a helper dies its window goes with it, and the embedding still talks
// to that window for a moment: X answers BadWindow, which Xlib's default
// handler turns into an exit of the whole program. Those errors are dropped
// here; every other error goes where it went before.
XErrorHandler previousErrorHandler = nullptr;

int dropErrorsAboutGoneWindows (Display* display, XErrorEvent* event)
{
    if (event->error_code == BadWindow)
        return 0;
    return previousErrorHandler != nullptr ? previousErrorHandler (display, event) : 0;
}

// The handler belongs to the whole process, so it is set once however many components exist. Set a
// second time, XSetErrorHandler would return this filter as the previous handler, and any error
// other than BadWindow would make it call itself without end.
void installErrorFilter()
{
    static std::once_flag once;
    std::call_once (once, [] { previousErrorHandler = XSetErrorHandler (dropErrorsAboutGoneWindows); });
}

// No folder given means tessiva-webview in the user's cache folder. A folder below the temp
// directory moves to the same relative path in the cache folder, so app/web under temp becomes
// app/web under the cache; any other folder is used as given. An empty File is returned when the
// folder cannot be made private, and startHelper then sends an empty path.
juce::File privateDataFolder (const juce::File& requested)
{
    auto folder = requested;
    const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);
    if (folder == juce::File())
        folder = WebBrowserComponent::getUserCacheFolder().getChildFile ("tessiva-webview");
    else if (folder.isAChildOf (temp))
        folder = WebBrowserComponent::getUserCacheFolder().getChildFile (folder.getRelativePathFrom (temp));
    if (! privateFiles::makePrivateFolder (folder))
    {
        std::fprintf (stderr, "The web view's data folder %s cannot be made private to this user: the page keeps nothing.\n",
                      folder.getFullPathName().toRawUTF8());
        return {};
    }
    return folder;
}
} // namespace

//==============================================================================
using Options = WebBrowserComponent::Options;

// The with methods return a changed copy and leave this object alone, so a result that is not used
// changes nothing. Although the type is named after WebView2, startHelper reads the folder, the
// background and the error page setting from it.
Options::WinWebView2 Options::WinWebView2::withUserDataFolder (const juce::File& folder) const
{
    auto copy = *this;
    copy.userDataFolder = folder;
    return copy;
}

Options::WinWebView2 Options::WinWebView2::withBackgroundColour (juce::Colour colour) const
{
    auto copy = *this;
    copy.background = colour;
    return copy;
}

Options::WinWebView2 Options::WinWebView2::withStatusBarDisabled() const
{
    auto copy = *this;
    copy.statusBarDisabled = true;
    return copy;
}

Options::WinWebView2 Options::WinWebView2::withBuiltInErrorPageDisabled() const
{
    auto copy = *this;
    copy.builtInErrorPageDisabled = true;
    return copy;
}

// The choice is ignored: there is one way to show a page here.
Options Options::withBackend (Backend) const { return *this; }

Options Options::withWinWebView2Options (const WinWebView2& settings) const
{
    auto copy = *this;
    copy.webView2 = settings;
    return copy;
}

Options Options::withNativeIntegrationEnabled (bool enabled) const
{
    auto copy = *this;
    copy.nativeIntegration = enabled;
    return copy;
}

Options Options::withKeepPageLoadedWhenBrowserIsHidden() const
{
    auto copy = *this;
    copy.keepLoadedWhenHidden = true;
    return copy;
}

// If a name is added twice, invoke calls the first non-empty function with it and the later one is
// not reached.
Options Options::withNativeFunction (const juce::Identifier& name, NativeFunction function) const
{
    auto copy = *this;
    copy.nativeFunctions.emplace_back (name, std::move (function));
    return copy;
}

// Unlike native functions, several listeners may share an id; they are called in the order they
// were added.
Options Options::withEventListener (const juce::Identifier& eventId, EventListener listener) const
{
    auto copy = *this;
    copy.eventListeners.emplace_back (eventId, std::move (listener));
    return copy;
}

// A name may be given more than once: its values are gathered in one array, in the order added.
Options Options::withInitialisationData (const juce::String& name, const juce::var& value) const
{
    auto copy = *this;
    copy.initialisationData.emplace_back (name, value);
    return copy;
}

// The provider is called straight from the helper's frame callback, without the move to the
// message thread that other frames get, so it must not count on running there.
Options Options::withResourceProvider (ResourceProvider provider, std::optional<juce::String> allowedOriginIn) const
{
    auto copy = *this;
    copy.resourceProvider = std::move (provider);
    copy.allowedOrigin = std::move (allowedOriginIn);
    return copy;
}

// The pointer is not owned. It must stay valid until the component is destroyed, because the
// destructor calls it too.
Options Options::withWebViewLifetimeListener (WebViewLifetimeListener* listener) const
{
    auto copy = *this;
    copy.lifetimeListeners.push_back (listener);
    return copy;
}

//==============================================================================
class WebBrowserComponent::Impl : private juce::Timer
{
public:
    Impl (WebBrowserComponent& ownerIn, const Options& optionsIn) : owner (ownerIn), options (optionsIn)
    {
        installErrorFilter();
        // The folder and the script must be ready before startHelper, which sends both in its
        // first frame.
        dataFolder = privateDataFolder (options.webView2.userDataFolder);
        pageScript = options.nativeIntegration ? pageBackendScript::make (initialisationJson()) : std::string();
        if (shouldRun())
            startHelper();
        startTimer (heartbeatMs);
    }

    ~Impl() override
    {
        stopTimer();
        alive->store (false);
        stopHelper (true);
    }

    void goToURL (const juce::String& url)
    {
        // Kept for later starts: a helper started after a crash or after hiding loads this
        // address, not the one the page may have moved to by itself. startHelper sends it too, so
        // the first branch needs no navigate frame of its own. While hidden without a helper, the
        // address just waits here.
        lastUrl = url;
        if (helper == nullptr && shouldRun())
            startHelper();
        else if (helper != nullptr)
            helper->send (WebViewFrame { WebViewFrameType::navigate, {} }.addText (toUtf8 (url)));
    }

    // With no helper running the script is dropped, not queued. Completions pass the generation of
    // the page that called; emitEvent and evaluateJavascript, which answer no particular document,
    // pass 0.
    void evaluate (std::uint64_t forGeneration, const std::string& script)
    {
        if (helper != nullptr)
            helper->send (WebViewFrame { WebViewFrameType::evaluate, {} }.addInt (forGeneration).addText (script));
    }

    void emitEvent (const juce::Identifier& eventId, const juce::var& object)
    {
        // The object is written as JSON and then quoted as a script string, because emitByBackend
        // parses text: event level with the value 5 gives emitByBackend("level","5"). The test in
        // front skips documents that have no window.__JUCE__.
        evaluate (0, "window.__JUCE__&&window.__JUCE__.backend.emitByBackend(" + jsonText::quoted (toUtf8 (eventId.toString()))
                         + "," + jsonText::quoted (jsonText::fromVar (object)) + ");void 0");
    }

    void resized()
    {
        if (embed != nullptr)
            embed->setBounds (owner.getLocalBounds());
    }

    void visibilityChanged()
    {
        if (options.keepLoadedWhenHidden)
            return;
        if (! owner.isVisible())
            stopHelper (true);
        else if (helper == nullptr)
            startHelper();
    }

    int getProcessId() const { return helper != nullptr ? (int) helper->getProcessId() : -1; }

private:
    bool shouldRun() const { return options.keepLoadedWhenHidden || owner.isVisible(); }

    std::string initialisationJson() const
    {
        auto* object = new juce::DynamicObject();
        // Holds the reference that keeps object alive to the end of the method; the raw pointer is
        // just for filling it.
        juce::var data (object);
        for (const auto& [name, value] : options.initialisationData)
        {
            // The values a with 1, a with 2 and b with 3 become {"a":[1,2],"b":[3]}. With no data
            // the result is {}, which the script can still parse.
            if (! object->hasProperty (name))
                object->setProperty (name, juce::Array<juce::var>());
            object->getProperty (name).getArray()->add (value);
        }
        return jsonText::fromVar (data);
    }

    void startHelper()
    {
        const auto run = ++runNumber;
        auto flag = alive;
        auto provider = options.resourceProvider;
        helper = std::make_unique<WebViewHelperProcess> (
            [this, run, flag, provider] (WebViewHelperProcess& process, WebViewFrame frame) {
                if (frame.type == WebViewFrameType::resourceRequest)
                    return answerResource (process, provider, frame);
                if (frame.type == WebViewFrameType::pong)
                    return pingUnansweredSince.store (0); // heard here, so a busy message thread is never taken for a hung helper
                juce::MessageManager::callAsync ([this, run, flag, frame = std::move (frame)] {
                    if (flag->load() && run == runNumber)
                        handleFrame (frame);
                });
            },
            [this, run, flag] {
                juce::MessageManager::callAsync ([this, run, flag] {
                    if (flag->load() && run == runNumber)
                        helperGone();
                });
            });

        juce::String error;
        const auto executable = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile (helperName);
        if (! helper->start (executable, error))
        {
            if (std::exchange (lastStartError, error) != error)
                std::fprintf (stderr, "%s\n", error.toRawUTF8());
            helper.reset();
            return;
        }
        pingUnansweredSince = 0;
        currentGeneration = 0;
        helperUp = false;
        startedAt = juce::Time::getMillisecondCounter();

        const auto background = options.webView2.background.getARGB();
        helper->send (WebViewFrame { WebViewFrameType::init, {} }
                          .addInt (background)
                          .addText (toUtf8 (dataFolder.getFullPathName())) // empty: keep nothing
                          .addText (providerScheme)
                          .addText (pageScript)
                          .addInt (options.webView2.builtInErrorPageDisabled ? 0 : 1));
        if (lastUrl.isNotEmpty())
            helper->send (WebViewFrame { WebViewFrameType::navigate, {} }.addText (toUtf8 (lastUrl)));
    }

    // A helper that is up is asked to quit (WebKit keeps what the page
    // stored), waited for briefly, then killed; one still starting, or hung,
    // has nothing to keep and is killed at once.
    void stopHelper (bool askToQuit)
    {
        ++runNumber; // whatever the old helper still says is not heard
        retireEmbed();
        if (helper != nullptr)
            helper->stop (askToQuit && helperUp ? quitWaitMs : 0);
        helper.reset();
    }

    // The framework's embedding answers a resize of the embedded window with
    // a message to itself that it does not cancel when it is deleted; one
    // deleted right after its helper went (or a show after a hide) would be
    // used after it was freed. It lets go of its window now, while the id is
    // still that dead helper's (the X server gives freed ids to new windows,
    // of any program, and letting go moves the window away), leaves the
    // component, and is deleted once such messages have been handled.
    void retireEmbed()
    {
        if (embed == nullptr)
            return;
        embed->removeClient();
        owner.removeChildComponent (embed.get());
        std::shared_ptr<juce::XEmbedComponent> retired (embed.release());
        juce::Timer::callAfterDelay (retiredEmbedLifeMs, [retired] {});
    }

    void helperGone()
    {
        stopHelper (false);
        const auto now = juce::Time::getMillisecondCounter();
        respawns.erase (std::remove_if (respawns.begin(), respawns.end(), [now] (juce::uint32 t) { return now - t > 60000; }),
                        respawns.end());
        if ((int) respawns.size() >= maxRespawnsPerMinute)
        {
            if (! gaveUp)
                std::fprintf (stderr, "The web-view helper keeps ending: the page is not shown again.\n");
            gaveUp = true;
            return;
        }
        respawns.push_back (now);
        if (shouldRun())
            startHelper();
    }

    // Static, so that it cannot touch the Impl, whose state belongs to the message thread. The id
    // from the request is sent back first in the reply to tell which request it answers, and both
    // outcomes use the same order: id, status, type, policy, body.
    static void answerResource (WebViewHelperProcess& process, const ResourceProvider& provider, const WebViewFrame& frame)
    {
        WebViewFrameReader in (frame.payload);
        const auto id = in.readInt();
        const auto path = toString (in.readText());
        if (in.failed())
            return;

        std::optional<Resource> resource;
        if (provider)
        {
            try
            {
                resource = provider (path);
            }
            catch (...)
            {
                resource.reset(); // a provider that throws answers not found
            }
        }

        WebViewFrame reply { WebViewFrameType::resourceReply, {} };
        reply.addInt (id);
        if (resource)
        {
            const auto mime = toUtf8 (resource->mimeType);
            reply.addInt (200).addText (mime).addText (documentPolicy).addBytes (resource->data.data(), resource->data.size());
        }
        else
        {
            reply.addInt (404).addText ("text/plain").addText (documentPolicy).addText ("");
        }
        process.send (std::move (reply));
    }

    void handleFrame (const WebViewFrame& frame)
    {
        WebViewFrameReader in (frame.payload);
        if (frame.type == WebViewFrameType::plugReady)
        {
            const auto window = (unsigned long) in.readInt();
            helperUp = true; // its main loop turns: from now on pings are answered
            pingUnansweredSince = 0;
            retireEmbed();
            embed = std::make_unique<juce::XEmbedComponent> (window, true, false);
            owner.addAndMakeVisible (*embed);
            embed->setBounds (owner.getLocalBounds());
        }
        else if (frame.type == WebViewFrameType::navigationRequest)
        {
            const auto id = in.readInt();
            const auto url = toString (in.readText());
            const bool allow = ! in.failed() && url.startsWith (providerRoot) && owner.pageAboutToLoad (url);
            if (helper != nullptr)
                helper->send (WebViewFrame { WebViewFrameType::navigationDecision, {} }.addInt (id).addInt (allow ? 1 : 0));
        }
        else if (frame.type == WebViewFrameType::pageStarting)
        {
            currentGeneration = in.readInt();
        }
        else if (frame.type == WebViewFrameType::scriptMessage)
        {
            const auto generation = in.readInt();
            const auto text = in.readText();
            if (! in.failed() && generation == currentGeneration)
                handleScriptMessage (generation, text);
        }
        else if (frame.type == WebViewFrameType::loadFinished)
        {
            owner.pageFinishedLoading (toString (in.readText()));
        }
        // A failed load leaves the background showing; a crashed renderer is
        // reloaded by the helper itself.
    }

    // The text is the {eventId, payload} object that the page's emitEvent writes. The id
    // __juce__invoke is reserved for calls, so a listener added under it hears nothing.
    void handleScriptMessage (std::uint64_t generation, const std::string& text)
    {
        if (! options.nativeIntegration)
            return;
        juce::var message;
        if (const auto parsed = jsonInput::parse (text, message); parsed.failed())
            return refuse (generation, text, parsed);
        const auto eventId = message["eventId"].toString();
        const auto payload = message["payload"];
        if (eventId == "__juce__invoke")
            return invoke (generation, payload);
        for (const auto& [id, listener] : options.eventListeners)
            if (id.toString() == eventId && listener)
                listener (payload);
    }

    // A call that cannot be read (nested too deep, past the size bound, text
    // holding U+0000) is still answered, so the page is not left waiting:
    // with its arguments written as null, its id can be read.
    void refuse (std::uint64_t generation, const std::string& text, const juce::Result& why)
    {
        juce::var message;
        if (jsonInput::parse (jsonInput::pruned (text.data(), text.size(), 2), message).failed()
            || message["eventId"].toString() != "__juce__invoke" || ! message["payload"].isObject())
            return;
        const auto reason = jsonInput::isTooDeep (why) ? "are nested more than " + juce::String (jsonInput::maxDepth) + " levels deep."
                            : text.size() > jsonInput::maxBytes
                                ? "are larger than " + juce::String ((juce::int64) (jsonInput::maxBytes / (1024 * 1024))) + " MB."
                                : juce::String ("hold text that cannot be read here.");
        auto* answer = new juce::DynamicObject();
        answer->setProperty ("ok", false);
        answer->setProperty ("error", "The page's call was refused: its arguments " + reason);
        makeCompletion (generation, message["payload"]["resultId"]) (juce::var (answer));
    }

    // The function takes over the duty to answer: it may call the completion later and from
    // another thread, but nothing here answers in its place. Missing params arrive as an empty
    // list.
    void invoke (std::uint64_t generation, const juce::var& call)
    {
        const auto name = call["name"].toString();
        const auto resultId = call["resultId"];
        juce::Array<juce::var> params;
        if (const auto* list = call["params"].getArray())
            params = *list;

        auto completion = makeCompletion (generation, resultId);
        for (const auto& [id, function] : options.nativeFunctions)
        {
            if (id.toString() == name && function)
            {
                // The completion is moved away only on this path, which returns, so the call after
                // the loop still has a usable one.
                function (params, std::move (completion));
                return;
            }
        }
        completion (juce::var()); // an unknown name answers null rather than leaving the page waiting
    }

    NativeFunctionCompletion makeCompletion (std::uint64_t generation, const juce::var& resultId)
    {
        struct Pending
        {
            std::atomic<bool> answered { false };
        };
        // A std::function can be copied, so the flag is shared: whichever copy answers first, the
        // others find it set.
        auto pending = std::make_shared<Pending>();
        auto flag = alive;
        const auto run = runNumber;
        // Runs on the message thread, where runNumber and currentGeneration change. The alive flag
        // has to be tested first, because this may be gone and the other two tests read its
        // members.
        auto deliver = [this, flag, run, generation, resultId] (const juce::var& result) {
            // Dropped when the page has reloaded or the helper was replaced.
            if (! flag->load() || run != runNumber || generation != currentGeneration)
                return;
            auto* object = new juce::DynamicObject();
            juce::var answer (object);
            object->setProperty ("promiseId", resultId);
            object->setProperty ("result", result);
            // For a call with resultId 7 and the result true, the page's listeners for
            // __juce__complete get {"promiseId":7,"result":true}.
            evaluate (generation, "window.__JUCE__.backend.emitByBackend(\"__juce__complete\"," + jsonText::quoted (jsonText::fromVar (answer))
                                      + ");void 0");
        };
        return [pending, deliver] (const juce::var& result) {
            if (pending->answered.exchange (true))
                return; // a second answer to the same call is never sent
            // An answer given on the message thread goes out at once, ahead of events emitted
            // after it; from another thread it waits in the queue.
            if (juce::MessageManager::getInstance()->isThisTheMessageThread())
                deliver (result);
            else
                juce::MessageManager::callAsync ([deliver, result] { deliver (result); });
        };
    }

    void timerCallback() override
    {
        if (helper == nullptr)
            return;
        const auto now = juce::jmax ((juce::uint32) 1, juce::Time::getMillisecondCounter());
        if (! helperUp)
        {
            if (now - startedAt > (juce::uint32) startupLimitMs)
            {
                std::fprintf (stderr, "The web-view helper did not come up: starting a new one.\n");
                helperGone();
            }
            return;
        }
        const auto since = pingUnansweredSince.load();
        if (since != 0 && now - since > (juce::uint32) hungAfterMs)
        {
            // A stopped helper leaves the area unpainted and never says so.
            // It is replaced now, not when its channel closes after the kill.
            std::fprintf (stderr, "The web-view helper stopped answering: starting a new one.\n");
            helperGone();
            return;
        }
        if (since == 0)
            pingUnansweredSince = now;
        helper->send (WebViewFrame { WebViewFrameType::ping, {} }.addInt (++pingNumber));
    }

    WebBrowserComponent& owner;
    Options options;
    juce::File dataFolder;
    // Empty when native integration is off.
    std::string pageScript;
    juce::String lastUrl;

    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);
    std::unique_ptr<WebViewHelperProcess> helper;
    std::unique_ptr<juce::XEmbedComponent> embed;
    juce::uint32 runNumber = 0;
    bool helperUp = false; // the current helper has shown its plug
    juce::uint32 startedAt = 0;
    std::uint64_t currentGeneration = 0;
    std::atomic<juce::uint32> pingUnansweredSince { 0 }; // 0: every ping answered
    std::uint64_t pingNumber = 0;
    std::vector<juce::uint32> respawns;
    bool gaveUp = false;
    juce::String lastStartError;
};

//==============================================================================
WebBrowserComponent::WebBrowserComponent (const Options& options)
{
    setOpaque (false);
    // Comes before the listeners, who may already use the component: goToURL and the other calls
    // go through impl.
    impl = std::make_unique<Impl> (*this, options);
    for (auto* listener : options.lifetimeListeners)
        if (listener != nullptr)
            listener->webViewConstructed (this);
    lifetimeListeners = options.lifetimeListeners;
}

WebBrowserComponent::~WebBrowserComponent()
{
    // The listeners are told while impl still exists, so they can make last calls on the
    // component.
    for (auto* listener : lifetimeListeners)
        if (listener != nullptr)
            listener->webViewDestructed (this);
    impl.reset();
}

juce::String WebBrowserComponent::getResourceProviderRoot() { return providerRoot; }

juce::File WebBrowserComponent::getUserCacheFolder()
{
    return privateFiles::userCacheFolder();
}

void WebBrowserComponent::goToURL (const juce::String& url) { impl->goToURL (url); }

void WebBrowserComponent::evaluateJavascript (const juce::String& script)
{
    // The line break ends a comment on the script's last line, which would otherwise swallow the
    // rest; void 0 makes the script's value undefined.
    impl->evaluate (0, script.toStdString() + "\n;void 0");
}

void WebBrowserComponent::emitEventIfBrowserIsVisible (const juce::Identifier& eventId, const juce::var& object)
{
    // Events for a hidden component are dropped, not kept for later, even when the page stays
    // loaded.
    if (isVisible())
        impl->emitEvent (eventId, object);
}

bool WebBrowserComponent::pageAboutToLoad (const juce::String&) { return true; }
void WebBrowserComponent::pageFinishedLoading (const juce::String&) {}

int WebBrowserComponent::getHelperProcessId() const { return impl->getProcessId(); }

void WebBrowserComponent::resized() { impl->resized(); }
void WebBrowserComponent::visibilityChanged() { impl->visibilityChanged(); }
