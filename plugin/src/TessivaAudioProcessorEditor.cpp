#include "TessivaAudioProcessorEditor.h"

#include "ResourceProvider.h"
#include "SharedLiveBridge.h"

namespace
{
constexpr int fallbackRevealMs = 2500;
constexpr int revealAfterLoadMs = 120;
constexpr int editorTickMs = 33;
constexpr int traceLinesKept = 600;
} // namespace

TessivaAudioProcessorEditor::TessivaAudioProcessorEditor (TessivaAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processorRef (p),
      liveBridge (getSharedLiveBridge()),
      nativeContext { p, scopeSettings, analyserSettings, analyserRequests, peers, keyCapture,
                      [this] (const juce::String& line) { addTrace (line); }, *this },
      browser (makeOptions()),
      attachments (relays, p.parameters),
      scopeBuffer (1024, 0.0f),
      waveBuffer (2400, 0.0f),
      waveRefBuffer (2400, 0.0f)
{
    addAndMakeVisible (browser);
    browser.startTimer (fallbackRevealMs);
    browser.goToURL (WebBrowserComponent::getResourceProviderRoot());

    setResizable (true, true);
    setResizeLimits (900, 700, 2400, 1800);
    setSize (1180, 980);
    startTimer (editorTickMs);
}

TessivaAudioProcessorEditor::~TessivaAudioProcessorEditor()
{
    stopTimer();
}

WebBrowserComponent::Options TessivaAudioProcessorEditor::makeOptions()
{
    auto options = WebBrowserComponent::Options {}.withNativeIntegrationEnabled().withKeepPageLoadedWhenBrowserIsHidden();
    options = relays.withFirstGroup (options);

    options = options.withInitialisationData (native::versionInitialisationKey(), native::productVersion());
    for (auto& entry : native::makeNativeFunctionTable (nativeContext))
        options = options.withNativeFunction (entry.name, std::move (entry.function));

    options = options.withResourceProvider (provideResource);
    options = relays.withSecondGroup (options);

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
    traceLines.add (juce::Time::getCurrentTime().formatted ("%H:%M:%S ") + line);
    if (traceLines.size() > traceLinesKept)
        traceLines.removeRange (0, traceLines.size() - traceLinesKept);
}

void TessivaAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (pageBackground));
}

void TessivaAudioProcessorEditor::resized()
{
    browser.setBounds (browser.revealed ? getLocalBounds() : juce::Rectangle<int> (0, 0, 1, 1));
}

void TessivaAudioProcessorEditor::timerCallback()
{
    // Nothing the page sees is worth computing while it is not on screen.
    if (! browser.isShowing())
        return;
}

//==============================================================================
TessivaAudioProcessorEditor::Browser::Browser (const Options& options) : WebBrowserComponent (options) {}

bool TessivaAudioProcessorEditor::Browser::pageAboutToLoad (const juce::String& url)
{
    return url == getResourceProviderRoot();
}

void TessivaAudioProcessorEditor::Browser::pageFinishedLoading (const juce::String&)
{
    if (! revealed)
        startTimer (revealAfterLoadMs);
}

void TessivaAudioProcessorEditor::Browser::timerCallback()
{
    stopTimer();
    revealed = true;
    if (auto* parent = getParentComponent())
        parent->resized();
}
