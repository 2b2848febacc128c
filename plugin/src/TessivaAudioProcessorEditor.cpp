/*
 * Hosts the web page that forms the plug-in's interface and connects it to the processor. The
 * constructor collects what the native functions need into one context, builds the browser options
 * from it and loads the page, which stays at one pixel until it has loaded or a fallback delay has
 * passed. After that a timer drives the event source, which was given this editor to call back,
 * and results reach the page as emitted events. Many methods only forward to free functions or
 * members that hold the real work.
 */
#include "TessivaAudioProcessorEditor.h"

#include "EditorSize.h"
#include "ResourceProvider.h"
#include "SharedLiveBridge.h"
#include "SnapshotArrays.h"
#include "SnapshotStore.h"
#include "WindowPicture.h"
#include "XEventWake.h"
#include "debug/DebugDump.h"
#include "debug/DebugHandler.h"
#include "key/KeyCapture.h"

namespace
{
// Reveals the page even when the end of loading is never reported.
constexpr int fallbackRevealMs = 2500;
constexpr int revealAfterLoadMs = 120;
// About 30 ticks a second.
constexpr int editorTickMs = 33;
} // namespace

// Members are built in the order the class declares them, not the order of this list. The relays
// and nativeContext must exist before the browser, since makeOptions reads both, and the
// attachments need the relays.
TessivaAudioProcessorEditor::TessivaAudioProcessorEditor (TessivaAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processorRef (p),
      liveBridge (getSharedLiveBridge()),
      events (p, scopeSettings, analyserSettings, analyserRequests, peers, keyCapture, *this, EventClock::system()),
      snapshots (p, events.spectrum, getSnapshotsFolder()),
      captureContext { p, snapshots, analyserSettings, EventClock::system(), bridgeSender (liveBridge), *this },
      experiments ({ p, EventClock::system(), bridgeSender (liveBridge), *this, [this] (const juce::String& line) { addTrace (line); } }),
      trackMatch (liveBridge, EventClock::system()),
      nativeContext { p, scopeSettings, analyserSettings, analyserRequests, peers, keyCapture,
                      [this] (const juce::String& line) { addTrace (line); }, *this, trackMatch,
                      &claudeCode, emitClaudeCodeEvent(), &snapshots,
                      [this] (const juce::Array<juce::var>& args, NativeFunctionCompletion done) { handleDebug (args, std::move (done)); },
                      [this] (const juce::Array<juce::var>& args, NativeFunctionCompletion done)
                      { handleSnapshotCapture (args, std::move (done), capture, captureContext); },
                      &experiments },
      browser (makeOptions()),
      attachments (relays, p.parameters)
{
    // Set as a callback so that the status is worked out at the moment it is asked for, against
    // the current clock.
    snapshots.captureStatus = [this]
    { return captureStatusOf (capture, processorRef, EventClock::system().millisecondCounter()); };
    addAndMakeVisible (browser);
    // The browser has one timer for both delays: a finished load restarts it with the shorter one.
    // It is started before navigation so the fallback covers the whole load.
    browser.startTimer (fallbackRevealMs);
    browser.goToURL (WebBrowserComponent::getResourceProviderRoot());

    setResizable (true, true);
    setResizeLimits (editorSize::minWidth, editorSize::minHeight, editorSize::maxWidth, editorSize::maxHeight);
    // A usable area of 1024 by 768 gives 1000 by 700: the width is 1024 - 24, while 768 - 80 = 688
    // is raised to the minimum height.
    const auto size = editorSize::first (editorSize::primaryUsableArea());
    setSize (size.x, size.y);
    startTimer (editorTickMs);
}

TessivaAudioProcessorEditor::~TessivaAudioProcessorEditor()
{
    // Ticks end first, so none can reach the event source once its analysers are released.
    stopTimer();
    events.releaseAnalysers();
    claudeCode.reset(); // ends a running Claude Code; its later events are dropped
}

ClaudeCode::EventSink TessivaAudioProcessorEditor::emitClaudeCodeEvent()
{
    // The sink can outlive the editor, so it holds a safe pointer that turns null on deletion;
    // later payloads are then dropped. Making the pointer in the initialiser list is valid because
    // the component base is already built.
    return [editor = juce::Component::SafePointer<TessivaAudioProcessorEditor> (this)] (const juce::var& payload)
    {
        if (editor != nullptr)
            editor->emitEvent ("morvClaudeCode", payload);
    };
}

WebBrowserComponent::Options TessivaAudioProcessorEditor::makeOptions()
{
    // Each with-call returns a changed copy, so its result must be assigned back or the option is
    // lost. Without the keep-loaded option, hiding the editor would replace the page with a blank
    // one and lose its state.
    auto options = WebBrowserComponent::Options {}.withNativeIntegrationEnabled().withKeepPageLoadedWhenBrowserIsHidden();
    options = relays.withFirstGroup (options);

    options = options.withInitialisationData (native::versionInitialisationKey(), native::productVersion());
    // The table is a temporary that lives until the loop ends, so its functions can be moved out.
    for (auto& entry : native::makeNativeFunctionTable (nativeContext))
        options = options.withNativeFunction (entry.name, std::move (entry.function));

    options = options.withResourceProvider (provideResource);
    options = relays.withSecondGroup (options);

    // WebView2 keeps its profile in this folder. By default it would use one beside the host's
    // executable, where a plug-in may have no right to write.
    const auto userData = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Morvenix").getChildFile ("Tessiva");
    return options.withBackend (WebBrowserComponent::Options::Backend::webview2)
        .withWinWebView2Options (WebBrowserComponent::Options::WinWebView2 {}
                                     .withUserDataFolder (userData)
                                     .withBackgroundColour (juce::Colour (pageBackground))
                                     .withStatusBarDisabled()
                                     .withBuiltInErrorPageDisabled());
}

void TessivaAudioProcessorEditor::addTrace (const juce::String& line)
{
    appendTraceLine (traceLines, line, juce::Time::getCurrentTime());
}

juce::Image TessivaAudioProcessorEditor::captureBrowserImage()
{
    // Its own peer on the desktop, else the one of the window it sits in.
    auto* peer = getPeer();
    // Without a window there is nothing to picture, and the caller gets a null image.
    if (peer == nullptr)
        return {};
    // The handle comes as a pointer but holds the X window's number, so it is cast back to an
    // integer.
    return pictureOfXWindow ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle());
}

juce::var TessivaAudioProcessorEditor::writeDebugDump (const juce::var& page)
{
    // The sources refer to live members and are used only during this call. The callbacks let the
    // writer fetch the snapshots, experiment status and picture when it needs them.
    const DebugDumpSources sources { { processorRef, peers, scopeSettings, analyserSettings, events.timingAverages,
                                       liveBridge.get(), [this] { return getSnapshotsVar(); },
                                       [this] { return getExperimentStatus(); } },
                                     traceLines,
                                     [this] { return captureBrowserImage(); } };
    return debugDump::write (sources, page, debugDump::debugFolder(), juce::Time::getCurrentTime(),
                             [this] (const juce::String& line) { addTrace (line); });
}

void TessivaAudioProcessorEditor::handleDebug (const juce::Array<juce::var>& args, NativeFunctionCompletion complete)
{
    native::handleDebug (args, std::move (complete),
                         { [this] (const juce::String& line) { addTrace (line); },
                           [this] (const juce::var& page) { return writeDebugDump (page); }, debugDump::debugFolder() });
}

void TessivaAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The same colour as the web view's own background, so the change from empty editor to page is
    // less visible.
    g.fillAll (juce::Colour (pageBackground));
}

void TessivaAudioProcessorEditor::resized()
{
    // One pixel instead of hidden: the browser still counts as showing and goes on loading, while
    // the user sees only the painted background.
    browser.setBounds (browser.revealed ? getLocalBounds() : juce::Rectangle<int> (0, 0, 1, 1));
}

void TessivaAudioProcessorEditor::timerCallback()
{
    events.timerCallback(); // asks X whether the window is minimised
    // Must follow the query above: a request to X can move waiting events from the connection into
    // Xlib's queue, where a loop that watches only the connection would not notice them.
    wakeForQueuedWindowEvents (*this);
}

bool TessivaAudioProcessorEditor::isBrowserShowing()
{
    // isShowing covers a hidden view and a minimised window; a window moved
    // off every display is not on screen either.
    if (! browser.isShowing())
        return false;
    // Any overlap with a display is enough, and the full display areas are used, so a window
    // behind a taskbar still counts.
    return juce::Desktop::getInstance().getDisplays().getRectangleList (false).intersectsRectangle (browser.getScreenBounds());
}

void TessivaAudioProcessorEditor::emitEvent (const juce::Identifier& eventId, const juce::var& object)
{
    // An event sent while the browser is not visible is dropped and not queued, so the page cannot
    // count on receiving every one.
    browser.emitEventIfBrowserIsVisible (eventId, object);
}

void TessivaAudioProcessorEditor::trackMatchTick (const MeterValues& meters)
{
    trackMatch.tick (meters);
}

void TessivaAudioProcessorEditor::experimentTick (const MeterValues& meters)
{
    experiments.experimentTick (meters);
}
// The leading :: here and in the forwards below picks the free function; without it the name would
// resolve to the member itself, whose parameters differ.
void TessivaAudioProcessorEditor::keyCaptureTick()
{
    ::keyCaptureTick (keyCapture, EventClock::system().millisecondCounter());
}
void TessivaAudioProcessorEditor::captureTick (const MeterValues& meters)
{
    ::captureTick (capture, captureContext, meters);
}

juce::var TessivaAudioProcessorEditor::getSnapshotsVar()
{
    return snapshots.getSnapshotsVar();
}

void TessivaAudioProcessorEditor::refreshSnapshotList()
{
    snapshots.refreshSnapshotList();
}

bool TessivaAudioProcessorEditor::loadSnapshot (const juce::String& name, Snapshot& into)
{
    // Reads from the folder the snapshot store uses, so both see the same files.
    return ::loadSnapshot (snapshots.folder, name, into);
}

void TessivaAudioProcessorEditor::resampleSpectrum (const std::vector<float>& source, double sourceRate, int sourceBlock,
                                                    float* destination, size_t count, double targetRate, int targetBlock,
                                                    float tilt)
{
    ::resampleSpectrum (source, sourceRate, sourceBlock, destination, count, targetRate, targetBlock, tilt);
}

//==============================================================================
TessivaAudioProcessorEditor::Browser::Browser (const Options& options) : WebBrowserComponent (options) {}

bool TessivaAudioProcessorEditor::Browser::pageAboutToLoad (const juce::String& url)
{
    // Only the exact root address may load; returning false cancels a navigation, so a followed
    // link cannot replace the interface.
    return url == getResourceProviderRoot();
}

void TessivaAudioProcessorEditor::Browser::pageFinishedLoading (const juce::String&)
{
    // A load that ends at 400 ms reveals the page at 520 ms. One that ends at 2450 ms restarts the
    // timer and reveals it at 2570 ms. Once revealed, a reload changes nothing.
    if (! revealed)
        startTimer (revealAfterLoadMs);
}

void TessivaAudioProcessorEditor::Browser::timerCallback()
{
    // Makes the repeating timer fire once.
    stopTimer();
    revealed = true;
    // The editor's own size has not changed, so no layout would follow by itself. The flag must be
    // set before this call, because resized reads it.
    if (auto* parent = getParentComponent())
        parent->resized();
}
