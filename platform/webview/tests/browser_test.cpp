// The web view for real: a WebKitGTK helper under the X server, showing a
// fixture page from a test provider, with the real page-side library.
#include "MessageThreadHarness.h"
#include "WebBrowserComponent.h"
#include "WebComboBoxParameterAttachment.h"
#include "WebSliderParameterAttachment.h"
#include "WebToggleButtonParameterAttachment.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <csignal>
#include <mutex>
#include <sys/stat.h>

namespace
{
// Used as the page to load, as the one address the fixture browser accepts, and as the prefix of
// the addresses it must refuse. It is worked out during static initialisation, before main has
// started the framework, so the call may not depend on a running message loop.
const juce::String root = WebBrowserComponent::getResourceProviderRoot();

// The folder must be an absolute path. A file that can't be read gives an empty string and no
// error, so a wrong folder shows up later, as a page that never calls ready.
juce::String readFile (const char* folder, const char* name)
{
    return juce::File (folder).getChildFile (name).loadFileAsString();
}

// Parameters for the relays, owned as a host owns them.
class FixtureProcessor : public juce::AudioProcessor
{
public:
    FixtureProcessor()
    {
        // addParameter hands ownership to the processor. The raw pointers stay valid as long as it
        // lives, so the fixture keeps it alive longer than the attachments that refer to these
        // parameters.
        addParameter (gain = new juce::AudioParameterFloat ("gain", "Gain", -24.0f, 24.0f, 0.0f));
        addParameter (power = new juce::AudioParameterBool ("power", "Power", false));
        // The tests use indices into this list: index 1 is B, index 2 is C and index 3 is D. The
        // relay test also expects the page to see four choices.
        addParameter (mode = new juce::AudioParameterChoice ("mode", "Mode", juce::StringArray { "A", "B", "C", "D" }, 0));
    }
    const juce::String getName() const override { return "fixture"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioParameterFloat* gain;
    juce::AudioParameterBool* power;
    juce::AudioParameterChoice* mode;
};

// What the native side saw; touched on the message thread only, except the
// request log, which the provider writes on the layer's reading thread.
struct Seen
{
    // Goes up once for each ready call. A test that expects the page to load again waits for 2,
    // since SetUp has already waited for the first.
    int ready = 0;
    std::vector<juce::var> reports;
    // Holds whole argument lists, where reports and records hold first arguments, so a call
    // without arguments can be told from a call with one empty argument.
    std::vector<juce::Array<juce::var>> echoes;
    std::vector<juce::var> records;
    // The unanswered completion of the latest hold call, null until one arrives. Tests take it out
    // with std::exchange, so a later wait for a non-null value can only be met by a new call.
    NativeFunctionCompletion held;
    std::vector<juce::String> asked, finished;

    // Guards the request log alone. The other members need no lock because they are reached
    // through the message thread.
    std::mutex requestLock;
    std::vector<juce::String> requested;

    // Gives the first match in order of arrival, or a void var when there is none. A test that
    // runs one scenario twice has to clear the reports in between, or it reads the old answer
    // again.
    juce::var reportFor (const juce::String& scenario) const
    {
        for (const auto& r : reports)
            if (r["scenario"].toString() == scenario)
                return r;
        return {};
    }
};

class FixtureBrowser : public WebBrowserComponent
{
public:
    FixtureBrowser (const Options& options, Seen& s) : WebBrowserComponent (options), seen (s) {}

    // Like the editor: the root alone loads.
    bool pageAboutToLoad (const juce::String& url) override
    {
        // Logged before the decision, so refused addresses appear here too. An address that is
        // missing from the log was never put to this method.
        seen.asked.push_back (url);
        return url == root;
    }
    void pageFinishedLoading (const juce::String& url) override { seen.finished.push_back (url); }

    // Refers to the fixture's own record, which is declared before the browser and so is destroyed
    // after it.
    Seen& seen;
};

// Gives each test its own processor, browser and helper, with all counts at zero. Test bodies run
// on the harness's test thread, so they reach components through onMessageThread, ask the page to
// act with run, and read its answer with awaitReport.
class WebViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping here leaves out the test body but not TearDown, which then finds empty pointers
        // and lists and has nothing to do.
        if (! haveDisplay())
            GTEST_SKIP() << "No X display: the web view runs under Xvfb (./test.sh starts one).";
        onMessageThread ([this] { build(); });
        // The ready call proves the whole path at once: the helper started, the provider served
        // the page, its script ran and a native function was reached. The assertion is fatal, so
        // no test body runs against a page that never came up.
        ASSERT_TRUE (waitUntil ([this] { return seen.ready >= 1; }, 20000)) << "the fixture page never called ready";
    }

    void TearDown() override
    {
        // Taken down in order of dependence: the attachments refer to the relays, the window holds
        // the browser without owning it, and the browser was built from the relays' options. Tests
        // that have already reset the window and browser can still pass through here, as a second
        // reset does nothing.
        onMessageThread ([this] {
            attachments.clear();
            window.reset();
            browser.reset();
            relays.clear();
        });
    }

    // Needs the relays to exist already, because their options are merged in at the end. The
    // callbacks capture this, so the fixture has to outlive the browser built from the result.
    WebBrowserComponent::Options options()
    {
        // The frame and popup pages are really served, so when the frames test finds no request
        // for them, the reason is that they were blocked and not that they were missing.
        files = {
            { "/", { "text/html", readFile (TESSIVA_FIXTURE_DIR, "index.html") } },
            { "/fixture.js", { "text/javascript", readFile (TESSIVA_FIXTURE_DIR, "fixture.js") } },
            { "/index2.js", { "text/javascript", readFile (TESSIVA_PAGE_LIBRARY_DIR, "index2.js") } },
            { "/frame.html", { "text/html", readFile (TESSIVA_FIXTURE_DIR, "frame.html") } },
            { "/popup.html", { "text/html", readFile (TESSIVA_FIXTURE_DIR, "frame.html") } },
        };
        // Runs on the reading thread. It looks at files without a lock because that map is filled
        // before the browser exists and is left alone afterwards.
        auto provider = [this] (const juce::String& path) -> std::optional<WebBrowserComponent::Resource> {
            {
                // The lock covers only the log entry, which is made before the lookup, so paths
                // that are not found are logged as well.
                std::lock_guard<std::mutex> lock (seen.requestLock);
                seen.requested.push_back (path);
            }
            const auto found = files.find (path);
            // No resource means not found: the fetches test expects status 404 for such a path,
            // not the root page in its place.
            if (found == files.end())
                return std::nullopt;
            WebBrowserComponent::Resource r;
            // The string becomes UTF-8 here, so the size below counts bytes and not characters.
            const auto text = found->second.second.toStdString();
            r.data.resize (text.size());
            std::memcpy (r.data.data(), text.data(), text.size());
            r.mimeType = found->second.first;
            return r;
        };

        auto o = WebBrowserComponent::Options {}.withNativeIntegrationEnabled();
        // Read while the options are built, so a derived fixture has to change keepLoaded before
        // it calls SetUp.
        if (keepLoaded)
            o = o.withKeepPageLoadedWhenBrowserIsHidden();
        // The user data folder is named under the temporary directory, yet the private-folder test
        // expects its last two parts under the user cache and nothing under the temporary
        // directory.
        o = o.withInitialisationData ("fixtureVersion", "1.2.3")
                     .withResourceProvider (provider)
                     .withWinWebView2Options (WebBrowserComponent::Options::WinWebView2 {}
                                                  .withUserDataFolder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                                                                           .getChildFile ("Morvenix")
                                                                           .getChildFile ("WebViewTest"))
                                                  .withBackgroundColour (juce::Colour (0xff0b1033))
                                                  .withBuiltInErrorPageDisabled())
                     .withNativeFunction ("ready", [this] (const juce::Array<juce::var>&, NativeFunctionCompletion done) {
                         ++seen.ready;
                         done (true);
                     })
                     .withNativeFunction ("report", [this] (const juce::Array<juce::var>& args, NativeFunctionCompletion done) {
                         // Indexing a juce::Array past its end gives a default value, so a report
                         // without arguments is stored as a void var.
                         seen.reports.push_back (args[0]);
                         done (true);
                     })
                     .withNativeFunction ("echo", [this] (const juce::Array<juce::var>& args, NativeFunctionCompletion done) {
                         seen.echoes.push_back (args);
                         // Answers with the argument list itself, so a call with 5 gets back an
                         // array holding 5, and the page can compare what returns with what it
                         // sent.
                         done (juce::var (args));
                         done ("a second answer"); // must never reach the page
                     })
                     .withNativeFunction ("record", [this] (const juce::Array<juce::var>& args, NativeFunctionCompletion done) {
                         // The frames test expects this list to stay empty: an entry would mean
                         // that a frame, popup or forged message got through.
                         seen.records.push_back (args[0]);
                         done (true);
                     })
                     .withNativeFunction ("hold", [this] (const juce::Array<juce::var>&, NativeFunctionCompletion done) {
                         // Keeps the completion without calling it, so the page's call stays
                         // pending until a test answers it, possibly after that page or the whole
                         // browser is gone.
                         seen.held = std::move (done);
                     });
        // The with... functions return a changed copy, so the result must be assigned back or the
        // relay's part is lost.
        for (auto& relay : relays)
            o = o.withOptionsFrom (*relay);
        return o;
    }

    // Must run on the message thread. The relays come first because options() reads them, the
    // attachments follow once the browser exists, and the page is loaded last, into a window that
    // is already visible.
    void build()
    {
        relays.clear();
        // The order is fixed: the attachments below pick their relays by position, 0 for gain, 1
        // for power and 2 for mode.
        relays.push_back (std::make_unique<WebSliderRelay> ("gain"));
        relays.push_back (std::make_unique<WebToggleButtonRelay> ("power"));
        relays.push_back (std::make_unique<WebComboBoxRelay> ("mode"));
        browser = std::make_unique<FixtureBrowser> (options(), seen);
        attachments.push_back (std::make_shared<WebSliderParameterAttachment> (*processor.gain, relay<WebSliderRelay> (0), nullptr));
        attachments.push_back (std::make_shared<WebToggleButtonParameterAttachment> (*processor.power, relay<WebToggleButtonRelay> (1), nullptr));
        attachments.push_back (std::make_shared<WebComboBoxParameterAttachment> (*processor.mode, relay<WebComboBoxRelay> (2), nullptr));

        window = std::make_unique<juce::DocumentWindow> ("web-view fixture", juce::Colours::black, 0);
        window->setUsingNativeTitleBar (true);
        // The browser stays owned by its unique_ptr, so the window must be destroyed first. The
        // false keeps the window from taking its size from the content; the next line sets it.
        window->setContentNonOwned (browser.get(), false);
        window->setSize (640, 480);
        window->setVisible (true);
        browser->goToURL (root);
    }

    template <typename Relay>
    Relay& relay (int index)
    {
        // The cast is unchecked: index and type must agree with the order in which build filled
        // the list.
        return *static_cast<Relay*> (relays[(size_t) index].get());
    }

    // Sends the scenario to the page as an event and returns without waiting for it to act.
    // Results come back through the page's report call, which awaitReport waits for.
    void run (const juce::String& scenario, juce::var args = {})
    {
        onMessageThread ([&] {
            auto* o = new juce::DynamicObject();
            o->setProperty ("scenario", scenario);
            o->setProperty ("args", args);
            browser->emitEventIfBrowserIsVisible ("fixture.run", juce::var (o));
        });
    }

    // Returns a void var when time runs out, so callers that need an answer check isObject first.
    // A report already in the list is returned at once, even if it came from an earlier run of the
    // same scenario.
    juce::var awaitReport (const juce::String& scenario, int timeoutMs = 10000)
    {
        juce::var found;
        // The lambda writes found on the message thread, but each poll blocks this thread until it
        // has finished, so the two never touch it together.
        waitUntil ([&] {
            found = seen.reportFor (scenario);
            return ! found.isVoid();
        }, timeoutMs);
        return found;
    }

    bool keepLoaded = true;
    // Members are destroyed in reverse order, so even without TearDown the window goes before the
    // browser, the attachments before the relays, and the processor outlives them all.
    FixtureProcessor processor;
    Seen seen;
    std::map<juce::String, std::pair<juce::String, juce::String>> files;
    std::vector<std::unique_ptr<WebRelay>> relays;
    std::unique_ptr<FixtureBrowser> browser;
    // The attachments have unrelated types. A shared_ptr<void> remembers how to delete what it was
    // made with, so one list can own them all.
    std::vector<std::shared_ptr<void>> attachments;
    std::unique_ptr<juce::DocumentWindow> window;
};
} // namespace

// Checks both ends of the same calls: the page compares each answer with what it sent, and the
// native log shows what arrived. The echo handler answers twice on purpose, so a count of 1 for
// each call shows that the second answer was dropped.
TEST_F (WebViewTest, EveryArgumentShapeArrivesAndIsAnsweredExactlyOnce)
{
    run ("shapes");
    const auto r = awaitReport ("shapes");
    ASSERT_TRUE (r.isObject());
    for (const auto& outcome : *r["outcomes"].getArray())
        EXPECT_TRUE ((bool) outcome["same"]) << outcome["label"].toString() << " came back different";
    for (const auto& count : *r["answerCounts"].getArray())
        EXPECT_EQ ((int) count, 1);

    const auto echoes = onMessageThread ([this] { return seen.echoes; });
    // The indices below follow the order in which the fixture page makes its calls, so a new shape
    // in the page's list shifts them.
    ASSERT_EQ (echoes.size(), 13u);
    // An empty argument list, unlike calls 10 and 11 below, whose first argument reads as void.
    EXPECT_EQ (echoes[0].size(), 0);
    EXPECT_TRUE (echoes[1][0].isObject());
    EXPECT_EQ (echoes[1][0]["b"].toString(), "two");
    EXPECT_EQ ((int) echoes[2][0], 5);
    // Mixes quotes with backslashes and ends in a backslash, which would swallow the closing quote
    // if the text were put into a string literal without escaping.
    EXPECT_EQ (echoes[5][0].toString(), juce::String::fromUTF8 ("q \" ' \\ \\\" end \\"));
    // U+2028 and U+2029 count as line ends in older JavaScript string literals, and control
    // character 7 has to be escaped in JSON. The literal is split before b because b is a hex
    // digit and would be read as part of the escape.
    EXPECT_EQ (echoes[6][0].toString(), juce::String::fromUTF8 ("a\xe2\x80\xa8" "b\xe2\x80\xa9" "c\a" "d"));
    // Characters above U+FFFF take four bytes in UTF-8 but a surrogate pair in the page's strings,
    // so they show whether the conversion keeps pairs together.
    EXPECT_EQ (echoes[7][0].toString(), juce::String::fromUTF8 ("\xf0\x9f\x8e\xb9\xf0\x9f\x8e\x9b\xef\xb8\x8f \xc3\xbcn\xc3\xaf"));
    // 1 << 20 is 1,048,576 characters, which must arrive as one argument without being cut.
    EXPECT_EQ (echoes[8][0].toString().length(), 1 << 20);
    EXPECT_EQ (echoes[9].size(), 3);
    EXPECT_TRUE (echoes[10][0].isVoid());
    EXPECT_TRUE (echoes[11][0].isVoid());
}

TEST_F (WebViewTest, HostileCallsAreAnsweredAndNeverReachTheHandlerUnbounded)
{
    run ("hostile");
    // Waits longer than the usual ten seconds because one of the calls carries more than 64 MB.
    const auto r = awaitReport ("hostile", 60000);
    ASSERT_TRUE (r.isObject()) << "the page never reported: a call was left unanswered or the application died";

    EXPECT_FALSE ((bool) r["deep"]["ok"]);
    EXPECT_EQ (r["deep"]["error"].toString(), "The page's call was refused: its arguments are nested more than 256 levels deep.");
    // Half of a surrogate pair has no valid UTF-8 form, so each of the two in the text must arrive
    // as the replacement character U+FFFD.
    const auto replacement = juce::String::fromUTF8 ("half \xef\xbf\xbd alone \xef\xbf\xbd");
    EXPECT_EQ (r["lone"][0].toString(), replacement);
    EXPECT_TRUE (r["unserialisable"].isVoid()) << juce::JSON::toString (r["unserialisable"]);
    EXPECT_EQ (r["nul"]["error"].toString(), "The page's call was refused: its arguments hold text that cannot be read here.")
        << juce::JSON::toString (r["nul"]);
    // The message is cut to 200 characters so that a failure doesn't print the huge value.
    EXPECT_EQ (r["huge"]["error"].toString(), "The page's call was refused: its arguments are larger than 64 MB.")
        << juce::JSON::toString (r["huge"]).substring (0, 200);
    // An ordinary call after the refused ones still gets its answer, so a refusal must not break
    // the channel.
    EXPECT_EQ (r["after"][0].toString(), "still here");

    // The deep call and the cyclic one never reached the handler.
    const auto echoes = onMessageThread ([this] { return seen.echoes; });
    // Two calls reach the handler: the one with the lone surrogates and the ordinary one at the
    // end. The oversized call and the one with unreadable text are missing too.
    ASSERT_EQ (echoes.size(), 2u);
    EXPECT_EQ (echoes[0][0].toString(), replacement);
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (echoes[0][0].toString().toRawUTF8(), -1));
}

TEST_F (WebViewTest, EventsArriveInOrderWithTheirTextIntact)
{
    constexpr int count = 300;
    onMessageThread ([this] {
        // All 300 events leave in one message-thread call, ahead of the scenario that asks about
        // them. The sequence number shows a swap or a gap that the count alone would miss.
        for (int i = 0; i < count; ++i)
        {
            auto* o = new juce::DynamicObject();
            o->setProperty ("seq", i);
            o->setProperty ("text", juce::String::fromUTF8 ("\a \xe2\x80\xa8 \" \\ \xf0\x9f\x8e\xb9"));
            browser->emitEventIfBrowserIsVisible ("tick", juce::var (o));
        }
    });
    auto* args = new juce::DynamicObject();
    args->setProperty ("count", count);
    run ("events", juce::var (args));
    const auto r = awaitReport ("events");
    EXPECT_EQ ((int) r["received"], count);
    EXPECT_TRUE ((bool) r["inOrder"]);
    EXPECT_TRUE ((bool) r["textOk"]);
}

TEST_F (WebViewTest, AnAnswerForAPageThatReloadedIsDropped)
{
    run ("hold");
    ASSERT_TRUE (waitUntil ([this] { return seen.held != nullptr; }, 5000));
    // Emptying held matters as much as keeping the old completion: otherwise the wait after the
    // reload would be met by the old page's call.
    const auto staleAnswer = onMessageThread ([this] { return std::exchange (seen.held, nullptr); });

    run ("reload");
    ASSERT_TRUE (waitUntil ([this] { return seen.ready >= 2; }, 10000));
    run ("hold"); // the new page waits under the same call id the old one used
    ASSERT_TRUE (waitUntil ([this] { return seen.held != nullptr; }, 5000));

    // The old page's answer arrives late, from another thread.
    std::thread ([staleAnswer] { staleAnswer ("stale"); }).join();
    // A dropped answer leaves nothing to wait for, so the test allows time for a wrongly delivered
    // one to arrive before it asks the page.
    juce::Thread::sleep (300);
    run ("held");
    const auto r = awaitReport ("held");
    EXPECT_EQ (r["heldResult"].toString(), "unanswered");
    for (const auto& result : *r["answerResults"].getArray())
        EXPECT_NE (result.toString(), "stale");

    // The current page's own answer still goes through.
    onMessageThread ([this] { seen.held ("fresh"); });
    seen.reports.clear();
    run ("held");
    EXPECT_EQ (awaitReport ("held")["heldResult"].toString(), "fresh");
}

TEST_F (WebViewTest, FramesWindowsAndForgedMessagesCannotReachTheNativeSide)
{
    run ("frames");
    const auto r = awaitReport ("frames");
    ASSERT_TRUE (r.isObject());
    EXPECT_FALSE ((bool) r["popupOpened"]);
    EXPECT_FALSE ((bool) r["frameHasBackend"]);
    EXPECT_TRUE (onMessageThread ([this] { return seen.records; }).empty()) << "a frame, window or forged message called a native function";
    // This log is written on the reading thread, so it is read under its lock and not through the
    // message thread.
    std::lock_guard<std::mutex> lock (seen.requestLock);
    for (const auto& path : seen.requested)
        EXPECT_TRUE (path != "/frame.html" && path != "/popup.html") << path << " was loaded";
    // The single request is the first load. A second one would mean that a frame had loaded the
    // root as well.
    EXPECT_EQ (std::count (seen.requested.begin(), seen.requested.end(), "/"), 1) << "the root was loaded into a frame";
}

TEST_F (WebViewTest, UnknownPathsAnswerNotFoundAndPagesCarryTheFramePolicy)
{
    run ("fetches");
    const auto r = awaitReport ("fetches");
    EXPECT_EQ ((int) r["statuses"]["/fixture.js"]["status"], 200);
    EXPECT_EQ (r["statuses"]["/fixture.js"]["type"].toString(), "text/javascript");
    EXPECT_EQ ((int) r["statuses"]["/missing.js"]["status"], 404);
    EXPECT_EQ ((int) r["statuses"]["/assets/missing.css"]["status"], 404);
    // Pages get some web features only in a secure context, and a custom scheme counts as one only
    // if it is registered that way.
    EXPECT_TRUE ((bool) r["secure"]) << "the provider's scheme must be a secure context";
    EXPECT_TRUE (r["policy"].toString().contains ("frame-src 'none'") && r["policy"].toString().contains ("object-src 'none'"))
        << r["policy"].toString();
}

TEST_F (WebViewTest, OnlyTheRootLoadsAsAPage)
{
    auto navigate = [this] (const juce::String& url) {
        auto* args = new juce::DynamicObject();
        args->setProperty ("url", url);
        run ("navigate", juce::var (args));
    };
    // Waits until pageAboutToLoad has seen exactly this address once. The address is captured by
    // value and compared in full.
    auto asked = [this] (const juce::String& url) {
        return waitUntil ([this, url] { return std::count (seen.asked.begin(), seen.asked.end(), url) == 1; }, 5000);
    };
    // One at a time: a new navigation cancels one that is still being decided.
    navigate ("https://example.invalid/");
    // This address should never reach pageAboutToLoad, so there is no call to wait for; the pause
    // lets its refusal finish before the next navigation.
    juce::Thread::sleep (500);
    navigate (root + "other.html");
    EXPECT_TRUE (asked (root + "other.html"));
    // Even a query string makes the address differ from the root, and the fixture browser compares
    // the two exactly.
    navigate (root + "?x");
    EXPECT_TRUE (asked (root + "?x"));

    run ("fetches"); // the fixture page is still there to answer
    EXPECT_TRUE (awaitReport ("fetches").isObject());
    onMessageThread ([this] {
        EXPECT_EQ (std::count (seen.asked.begin(), seen.asked.end(), "https://example.invalid/"), 0)
            << "outside the root is refused unasked";
        // Still 1 from SetUp: a page loaded anew would have called ready again.
        EXPECT_EQ (seen.ready, 1) << "a refused address was loaded";
    });
}

TEST_F (WebViewTest, RelaysMoveParametersBothWays)
{
    onMessageThread ([this] {
        // The host side takes values from 0 to 1. With a range of -24 to 24, 3 becomes (3 + 24) /
        // 48 = 0.5625, and the page must see 3 again.
        processor.gain->setValueNotifyingHost (processor.gain->convertTo0to1 (3.0f));
        *processor.mode = 1;
    });
    juce::Thread::sleep (100); // attachments pass host changes on asynchronously
    run ("relays");
    const auto r = awaitReport ("relays");
    ASSERT_TRUE (r.isObject());
    EXPECT_FLOAT_EQ ((float) (double) r["initial"]["gain"], 3.0f);
    EXPECT_EQ ((int) r["initial"]["gainRange"][0], -24);
    EXPECT_FALSE ((bool) r["initial"]["power"]);
    EXPECT_EQ ((int) r["initial"]["mode"], 1);
    EXPECT_EQ (r["initial"]["choices"].size(), 4);
    EXPECT_EQ (r["names"][0].toString(), "gain");

    // In this scenario the page itself moves all three controls, to -6, on and index 2. None of
    // these equals what the native side held before, so the values must have come from the page.
    EXPECT_TRUE (waitUntil ([this] { return processor.gain->get() == -6.0f && processor.power->get() && processor.mode->getIndex() == 2; }, 5000))
        << "gain " << processor.gain->get() << " power " << processor.power->get() << " mode " << processor.mode->getIndex();

    // A change on the native side reaches the page.
    onMessageThread ([this] {
        processor.gain->setValueNotifyingHost (processor.gain->convertTo0to1 (12.0f));
        processor.power->setValueNotifyingHost (0.0f);
        *processor.mode = 3;
    });
    juce::var echo;
    // Changes reach the page asynchronously and nothing signals their arrival, so the page is
    // asked again, up to 20 times. Reports are cleared each round, or awaitReport would return the
    // first, outdated one. If the values never settle, the checks below fail on the last echo.
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        juce::Thread::sleep (100);
        onMessageThread ([this] { seen.reports.clear(); });
        run ("relayEcho");
        echo = awaitReport ("relayEcho");
        if ((double) echo["gain"] == 12.0 && (int) echo["mode"] == 3 && ! (bool) echo["power"])
            break;
    }
    EXPECT_DOUBLE_EQ ((double) echo["gain"], 12.0);
    // 12 lies at (12 + 24) / 48 = 0.75 of the range.
    EXPECT_NEAR ((double) echo["normalised"], 0.75, 1e-6);
    EXPECT_FALSE ((bool) echo["power"]);
    EXPECT_EQ ((int) echo["mode"], 3);
}

TEST_F (WebViewTest, AKilledHelperIsReplacedAndThePageComesBack)
{
    const int first = onMessageThread ([this] { return browser->getHelperProcessId(); });
    // Must hold before the kill below: the browser gives -1 when no helper runs, and kill treats 0
    // and -1 as groups of processes, not as one.
    ASSERT_GT (first, 0);
    ::kill (first, SIGKILL);
    ASSERT_TRUE (waitUntil ([this] { return seen.ready >= 2; }, 20000)) << "no page after the helper died";
    const int second = onMessageThread ([this] { return browser->getHelperProcessId(); });
    EXPECT_NE (second, first);
    run ("fetches");
    EXPECT_TRUE (awaitReport ("fetches").isObject());
}

// A stopped process keeps its end of the channel open, so unlike a killed one it gives no sign of
// having ended; it has to be noticed by its silence. Hence the longer wait for the replacement.
TEST_F (WebViewTest, AStoppedHelperIsReplacedAndNeverHoldsUpClosing)
{
    const int first = onMessageThread ([this] { return browser->getHelperProcessId(); });
    ::kill (first, SIGSTOP);
    ASSERT_TRUE (waitUntil ([this] { return seen.ready >= 2; }, 30000)) << "a hung helper was not replaced";
    // Signal 0 sends nothing and only asks whether the process exists. One that has ended but was
    // not yet waited for still counts, so a failure here means the helper was reaped too.
    EXPECT_NE (::kill (first, 0), 0) << "the hung helper is still there";

    // Closing while the new helper hangs too still returns.
    const int second = onMessageThread ([this] { return browser->getHelperProcessId(); });
    ::kill (second, SIGSTOP);
    // onMessageThread returns only when the lambda has finished, so a destructor that waited for
    // ever on the hung helper would stop the test here.
    onMessageThread ([this] {
        window.reset();
        browser.reset();
    });
    EXPECT_NE (::kill (second, 0), 0) << "closing left the hung helper behind";
}

TEST_F (WebViewTest, KeepsItsDataInAPrivateFolderUnderTheUserCache)
{
    const auto folder = WebBrowserComponent::getUserCacheFolder().getChildFile ("Morvenix/WebViewTest");
    ASSERT_TRUE (folder.isDirectory()) << folder.getFullPathName();
    struct stat info {};
    ASSERT_EQ (::stat (folder.getFullPathName().toRawUTF8(), &info), 0);
    // The mask leaves just the permission bits: read, write and search for the owner, nothing for
    // group or others.
    EXPECT_EQ (info.st_mode & 0777, 0700u);
    EXPECT_FALSE (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Morvenix/WebViewTest").exists());
}

TEST_F (WebViewTest, AnAnswerAfterTheWebViewIsGoneIsDropped)
{
    run ("hold");
    ASSERT_TRUE (waitUntil ([this] { return seen.held != nullptr; }, 5000));
    // Taking the completion and destroying the browser in one message-thread call leaves no moment
    // in which the answer could still find a live page.
    const auto pending = onMessageThread ([this] {
        auto held = std::exchange (seen.held, nullptr);
        window.reset();
        browser.reset();
        return held;
    });
    // The late answer is tried on the message thread and then on another thread, since a
    // completion may be called from either. Both must return without touching the destroyed
    // browser.
    onMessageThread ([&] { pending ("too late"); });
    std::thread ([&] { pending ("too late again"); }).join();
    EXPECT_TRUE (waitUntil ([] { return true; }, 100)); // the message loop still turns
}

class UnloadedWhenHiddenTest : public WebViewTest
{
protected:
    void SetUp() override
    {
        // Has to come before the base SetUp, which builds the browser and reads the flag on the
        // way.
        keepLoaded = false;
        WebViewTest::SetUp();
    }
};

TEST_F (UnloadedWhenHiddenTest, HidingEndsTheHelperAndShowingLoadsThePageAgain)
{
    const int first = onMessageThread ([this] { return browser->getHelperProcessId(); });
    onMessageThread ([this] { browser->setVisible (false); });
    // Checked straight after hiding, with no wait: the helper must already be ended and reaped
    // when setVisible returns.
    EXPECT_EQ (onMessageThread ([this] { return browser->getHelperProcessId(); }), -1);
    EXPECT_NE (::kill (first, 0), 0);
    onMessageThread ([this] { browser->setVisible (true); });
    EXPECT_TRUE (waitUntil ([this] { return seen.ready >= 2; }, 20000)) << "the page did not come back when shown";
}

// The helpers this process started that still run.
static std::vector<int> runningHelpers()
{
    // Reads the process table itself and not the browser's own record, so a helper the browser has
    // lost track of is still found.
    std::vector<int> found;
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        // Folders that are not processes have no such file and give an empty text, which fails the
        // name check below.
        const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
        // pid (name) state ppid ...
        const auto name = stat.fromFirstOccurrenceOf ("(", false, false).upToLastOccurrenceOf (")", false, false);
        // The name may hold spaces or brackets, so the fields are split only after the last
        // closing bracket. From "4711 (tessiva-webview) S 4200 ..." come the state S as rest[0]
        // and the parent 4200 as rest[1].
        const auto rest = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", "");
        // Linux cuts process names to 15 characters, which is exactly the length of
        // tessiva-webview, so a longer prefix would never match. Ended processes still waiting to
        // be reaped (state Z) and children of other processes are left out.
        if (name.startsWith ("tessiva-webview") && rest.size() > 2 && rest[0] != "Z" && rest[1].getIntValue() == (int) ::getpid())
            found.push_back (stat.getIntValue());
    }
    return found;
}

TEST_F (UnloadedWhenHiddenTest, QuickHidesAndShowsEndWithOneHelperAndThePageShown)
{
    // Collects seven process ids: the first helper's and one for each of the six shows. Only the
    // last may survive.
    std::vector<int> started { onMessageThread ([this] { return browser->getHelperProcessId(); }) };
    for (int i = 0; i < 6; ++i)
    {
        onMessageThread ([this] { browser->setVisible (false); });
        // The id is read in the same call that shows the browser, so it belongs to the helper
        // started by this very show.
        started.push_back (onMessageThread ([this] {
            browser->setVisible (true);
            return browser->getHelperProcessId();
        }));
    }
    // An earlier show's page could have raised the ready count before it was hidden again, so the
    // view must also be in place as the browser's one child.
    ASSERT_TRUE (waitUntil ([this] { return seen.ready >= 2 && browser->getNumChildComponents() == 1; }, 20000))
        << "the page did not come back after the last show";
    run ("fetches"); // answered by the page of the helper that runs now
    EXPECT_TRUE (awaitReport ("fetches").isObject());

    const auto last = started.back();
    EXPECT_EQ (onMessageThread ([this] { return browser->getHelperProcessId(); }), last);
    // Comparing whole lists demands exactly one running helper, so a leftover from any earlier
    // show fails the test.
    EXPECT_EQ (runningHelpers(), std::vector<int> { last });
}
