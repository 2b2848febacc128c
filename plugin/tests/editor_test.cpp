// The editor with its real web view and page under the X server: the reveal,
// the navigations it allows, its size limits, the native-function table, the
// parameter relays, the tick that pauses with the window and the Claude Code
// run it ends when it goes.
#include "EditorSize.h"
#include "MessageThreadHarness.h"
#include "fake_claude.h"
#include "native/NativeFunctionTable.h"
#include "temporary_home.h"
#include "TessivaAudioProcessor.h"
#include "TessivaAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <csignal>

namespace
{
// Fixture that puts a real processor, its editor and a native desktop window together for each
// test. The test body runs off the message thread, so everything that touches JUCE objects goes
// through onMessageThread, and waitUntil polls from outside while that thread keeps serving timers
// and web view callbacks. A test may close the window and editor itself, as TearDown accepts
// pointers that are already empty.
class EditorTest : public ::testing::Test
{
protected:
    // The snapshot functions write into the editor's snapshot folder under HOME.
    TemporaryHome home;

    void SetUp() override
    {
        // A skip here leaves all three pointers null. GoogleTest then passes over the test body
        // but still calls TearDown.
        if (! haveDisplay())
            GTEST_SKIP() << "No X display: the editor's web view runs under Xvfb (./test.sh starts one).";
        onMessageThread ([this] {
            processor = std::make_unique<TessivaAudioProcessor>();
            // createEditor hands ownership to the caller, so the unique_ptr is what deletes the
            // editor.
            editor.reset (static_cast<TessivaAudioProcessorEditor*> (processor->createEditor()));
            window = std::make_unique<juce::DocumentWindow> ("editor test", juce::Colours::black, 0);
            window->setUsingNativeTitleBar (true);
            // Non-owned, because the editor member does the deleting; an owning window would
            // delete it a second time. The true makes the window take its size from the editor,
            // not the other way round.
            window->setContentNonOwned (editor.get(), true);
            window->setVisible (true);
        });
    }

    void TearDown() override
    {
        // The reverse of construction: the window points at the editor and the editor refers to
        // its processor, so each goes before what it uses. For tests that closed the editor
        // themselves the first two resets do nothing.
        onMessageThread ([this] {
            window.reset();
            editor.reset();
            processor.reset();
        });
    }

    // True once the browser has its full size, whether the page load or the fallback timer brought
    // that about. It doesn't prove that the page is there.
    bool revealed()
    {
        return waitUntil ([this] { return editor->browser.revealed; }, 10000);
    }

    std::unique_ptr<TessivaAudioProcessor> processor;
    std::unique_ptr<TessivaAudioProcessorEditor> editor;
    std::unique_ptr<juce::DocumentWindow> window;
};
} // namespace

TEST_F (EditorTest, KeepsTheWebViewAtOnePixelUntilThePageHasLoaded)
{
    // One block on the message thread, so no load callback can slip in between these checks. The
    // resize to 1000 x 800 shows that laying out the editor doesn't reveal the browser early.
    onMessageThread ([this] {
        const auto first = editorSize::first (editorSize::primaryUsableArea()); // 1180 x 980 where it fits
        EXPECT_EQ (editor->getWidth(), first.x);
        EXPECT_EQ (editor->getHeight(), first.y);
        EXPECT_EQ (editor->browser.getBounds(), juce::Rectangle<int> (0, 0, 1, 1));
        editor->setSize (1000, 800);
        EXPECT_EQ (editor->browser.getBounds(), juce::Rectangle<int> (0, 0, 1, 1));
    });
    ASSERT_TRUE (revealed());
    onMessageThread ([this] {
        EXPECT_EQ (editor->browser.getBounds(), editor->getLocalBounds());
        editor->setSize (1300, 1000);
        EXPECT_EQ (editor->browser.getBounds(), juce::Rectangle<int> (0, 0, 1300, 1000));
        // A later load changes nothing.
        editor->browser.pageFinishedLoading (WebBrowserComponent::getResourceProviderRoot());
    });
    // Time for anything the repeated load notice might have set off later, so that the last check
    // sees the settled bounds.
    juce::Thread::sleep (300);
    onMessageThread ([this] { EXPECT_EQ (editor->browser.getBounds(), editor->getLocalBounds()); });
}

TEST_F (EditorTest, RevealsAfterTheFallbackWhenThePageNeverLoads)
{
    // Hold the helper before it can load anything.
    const int helper = onMessageThread ([this] {
        // SIGSTOP can't be caught or ignored: the helper stays alive but runs nothing, so no load
        // notice can come from it and only the fallback is left to reveal the browser.
        const int pid = editor->browser.getHelperProcessId();
        ::kill (pid, SIGSTOP);
        return pid;
    });
    ASSERT_GT (helper, 0);
    // Not revealed(), whose 10 seconds would also let a much later fallback pass; here it has 4.
    ASSERT_TRUE (waitUntil ([this] { return editor->browser.revealed; }, 4000)) << "no reveal while the page could not load";
    onMessageThread ([this] { EXPECT_EQ (editor->browser.getBounds(), editor->getLocalBounds()); });
    ::kill (helper, SIGCONT);
}

// Asks the navigation hook directly, without loading anything. The match is on the whole string: a
// query, a fragment, a path below the root or a missing last character is enough to be refused.
TEST_F (EditorTest, LoadsOnlyTheRootAddress)
{
    const auto root = WebBrowserComponent::getResourceProviderRoot();
    const std::pair<juce::String, bool> cases[] = {
        { root, true },
        { root + "?x", false },
        { root + "#top", false },
        { root + "index.html", false },
        { root + "assets/index.js", false },
        { "https://example.org/", false },
        { root.dropLastCharacters (1), false },
    };
    onMessageThread ([&] {
        for (const auto& [url, loads] : cases)
            EXPECT_EQ (editor->browser.pageAboutToLoad (url), loads) << url;
    });
}

TEST_F (EditorTest, KeepsItsSizeWithinItsLimits)
{
    onMessageThread ([this] {
        auto* constrainer = editor->getConstrainer();
        ASSERT_NE (constrainer, nullptr);
        // The four flags are top, left, bottom and right, so this acts like a drag of the bottom
        // right corner. 800 x 600 is raised to 900 x 700, and 3000 x 2000 below is cut to 2400 x
        // 1800.
        constrainer->setBoundsForComponent (editor.get(), { 0, 0, 800, 600 }, false, false, true, true);
        EXPECT_EQ (editor->getWidth(), 900);
        EXPECT_EQ (editor->getHeight(), 700);
        constrainer->setBoundsForComponent (editor.get(), { 0, 0, 3000, 2000 }, false, false, true, true);
        EXPECT_EQ (editor->getWidth(), 2400);
        EXPECT_EQ (editor->getHeight(), 1800);
        EXPECT_TRUE (editor->isResizable());
    });
}

// Order matters as well as names: the Claude Code test below picks its function by index 15.
TEST_F (EditorTest, RegistersTheTwentyNativeFunctionsInOrder)
{
    const char* names[] = { "tessivaGetInfo",    "tessivaSetScope",      "tessivaSetAnalyser",     "tessivaGetPeers",
                            "tessivaSetReference", "tessivaSnapshots",   "tessivaSnapshotCapture", "tessivaSimSnapshots",
                            "tessivaSnapshotDelete", "tessivaSnapshotRename", "tessivaSetName",    "tessivaSettings",
                            "morvProject",       "tessivaPlexarium",     "morvChat",               "morvClaudeCode",
                            "tessivaDebug",      "tessivaLive",          "tessivaResetStats",      "tessivaKeyCapture" };
    onMessageThread ([&] {
        const auto table = native::makeNativeFunctionTable (editor->nativeContext);
        // Fatal on a mismatch, as the loop indexes names with the table's size.
        ASSERT_EQ (table.size(), 20u);
        for (size_t i = 0; i < table.size(); ++i)
        {
            EXPECT_EQ (table[i].name, names[i]);
            int answers = 0;
            juce::var answer;
            // A string where an object is expected: each function must still answer, exactly once
            // and before the call returns, since the count is read straight after it.
            table[i].function ({ juce::var ("not an object") }, [&] (const juce::var& v) {
                ++answers;
                answer = v;
            });
            EXPECT_EQ (answers, 1) << names[i];
            if (! juce::StringArray { "tessivaGetInfo", "tessivaSetScope", "tessivaSetAnalyser", "tessivaGetPeers",
                                      "tessivaSetName", "tessivaResetStats", "tessivaKeyCapture", "tessivaLive",
                                      "morvClaudeCode", "morvChat", "morvProject", "tessivaSettings", "tessivaSetReference",
                                      "tessivaSnapshots", "tessivaSimSnapshots", "tessivaSnapshotDelete",
                                      "tessivaSnapshotRename", "tessivaDebug", "tessivaPlexarium", "tessivaSnapshotCapture" }.contains (names[i]))
            {
                EXPECT_FALSE ((bool) answer["ok"]) << names[i];
                EXPECT_EQ (answer["error"].toString(), juce::String (names[i]) + " is not available in this version of Tessiva yet.");
            }
            // The string argument has no action to read, so the text ends after the colon with
            // nothing named.
            if (juce::String (names[i]) == "tessivaDebug")
                EXPECT_EQ (answer, juce::var ("Unknown action: "));
            if (juce::String (names[i]) == "morvChat")
                EXPECT_EQ (answer, juce::var ("")) << "a fresh instance holds no chat";
            if (juce::String (names[i]) == "morvClaudeCode")
                EXPECT_EQ (juce::JSON::toString (answer, true), "{\"ok\": false, \"error\": \"Unknown action: \"}");
        }
    });
}

TEST_F (EditorTest, ClosingTheEditorMidCaptureSavesNothing)
{
    ASSERT_TRUE (revealed());
    juce::File folder;
    onMessageThread ([&] {
        // Copied out now, because the folder is examined after the editor has gone.
        folder = editor->snapshots.folder;
        auto* options = new juce::DynamicObject();
        options->setProperty ("seconds", 2);
        options->setProperty ("name", "Unfinished");
        handleSnapshotCapture ({ juce::var (options) }, [] (const juce::var&) {}, editor->capture, editor->captureContext);
    });
    // Closing before the capture is under way would leave the folder empty as well and prove
    // nothing.
    ASSERT_TRUE (waitUntil ([&] { return editor->capture.capturing; }, 10000));
    onMessageThread ([this] {
        window.reset();
        editor.reset();
    });
    EXPECT_FALSE (folder.getChildFile ("Unfinished.json").exists());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 0);
}

TEST_F (EditorTest, ClosingTheEditorMidRunEndsClaudeCodeAndWhatItStarted)
{
    std::unique_ptr<FakeClaude> fake;
    onMessageThread ([&] {
        fake = std::make_unique<FakeClaude>();
        fake->script (R"([["ignore-term"], ["grandchild", true], ["out", "started\n"], ["pause"]])");
    });

    juce::var status, answer;
    onMessageThread ([&] {
        const auto table = native::makeNativeFunctionTable (editor->nativeContext);
        const auto& claudeCode = table[15];
        ASSERT_EQ (claudeCode.name, "morvClaudeCode");
        auto* options = new juce::DynamicObject();
        // The var takes a counted reference to the object and keeps the raw options pointer valid,
        // so the same object serves for status first and then, with its action changed, for run.
        juce::var run (options);
        options->setProperty ("action", "status");
        claudeCode.function ({ run }, [&] (const juce::var& v) { status = v; });
        EXPECT_EQ (editor->claudeCode, nullptr) << "status makes no runner";
        options->setProperty ("action", "run");
        options->setProperty ("id", "cc-editor");
        options->setProperty ("prompt", "Hello");
        claudeCode.function ({ run }, [&] (const juce::var& v) { answer = v; });
        // The table is gone when this block ends while the run goes on: what keeps it alive hangs
        // on the editor, not on the function that started it.
        EXPECT_NE (editor->claudeCode, nullptr);
    });
    EXPECT_TRUE ((bool) status["found"]);
    EXPECT_TRUE ((bool) status["mcp"]);
    ASSERT_EQ (juce::JSON::toString (answer, true), "{\"ok\": true, \"error\": \"\"}");
    // Both processes must exist before the editor closes, or their absence afterwards would mean
    // nothing. The thread check below serves the same end.
    ASSERT_TRUE (waitUntil ([&] { return fake->grandchildPid() != 0; }, 30000));
    // Both ids are copied while the run is alive, for the checks after the close.
    const int pid = fake->records()[0]["pid"];
    const int grandchild = fake->grandchildPid();
    ASSERT_TRUE (claudeCodeThreadPresent());

    onMessageThread ([this] {
        window.reset();
        editor.reset();
    });
    EXPECT_TRUE (noClaudeCodeThreadSoon());
    EXPECT_TRUE (processGoneSoon (pid));
    EXPECT_TRUE (processGoneSoon (grandchild));
    onMessageThread ([&] { fake.reset(); });
}

TEST_F (EditorTest, ThePageMovesParametersThroughTheirRelays)
{
    // As the page-side library sends them, one relay of each kind and both
    // groups. Only the page itself may send them: under load the fallback can
    // reveal the browser before the page has loaded, and a script run then is
    // lost with the navigation. So the script acts only inside the loaded
    // page, and goes again until it has been there (the values are the same
    // each time).
    const auto script = R"js(
        if (document.readyState === 'complete' && location.href === ')js" + WebBrowserComponent::getResourceProviderRoot() + R"js(') {
            const b = window.__JUCE__.backend;
            b.emitEvent('__juce__slideroutput.gain', { eventType: 'valueChanged', value: -3 });
            b.emitEvent('__juce__togglelisten.air', { eventType: 'valueChanged', value: true });
            b.emitEvent('__juce__comboBoxtrouble.cut', { eventType: 'valueChanged', value: 1 });
            b.emitEvent('__juce__togglesimulate', { eventType: 'valueChanged', value: true });
        })js";
    // getValue answers 0 to 1; the conversion gives plain units, so the -3 sent to output.gain can
    // be compared as -3.
    auto plain = [this] (const char* id) {
        auto* p = processor->parameters.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    };
    int tries = 0;
    EXPECT_TRUE (waitUntil ([&] {
        // Sends the script on polls 0, 10, 20 and so on. Its events arrive later, so the values
        // usually show on a following poll.
        if (tries++ % 10 == 0)
            editor->browser.evaluateJavascript (script);
        return plain ("output.gain") == -3.0f && plain ("listen.air") == 1.0f && plain ("trouble.cut") == 1.0f;
    }, 20000)) << plain ("output.gain") << " " << plain ("listen.air") << " " << plain ("trouble.cut");
    // Simulate is sent last in the script, so it could still be on its way when the other three
    // have arrived. Without the pause a 0 might only mean too early.
    juce::Thread::sleep (200);
    EXPECT_EQ (plain ("simulate"), 0.0f) << "the page must not reach simulate";
}

TEST_F (EditorTest, TheFirstSizeFitsTheScreen)
{
    // The expected size comes from the function that editor_size_test.cpp checks against fixed
    // numbers; this test shows that the editor opens with it on the actual display.
    onMessageThread ([this] {
        const auto expected = editorSize::first (editorSize::primaryUsableArea());
        EXPECT_EQ (editor->getWidth(), expected.x);
        EXPECT_EQ (editor->getHeight(), expected.y);
    });
}

TEST_F (EditorTest, ClosingTheEditorEndsItsHelper)
{
    const int helper = onMessageThread ([this] { return editor->browser.getHelperProcessId(); });
    // Needed for the last check: kill with id 0 addresses the caller's own process group and would
    // succeed.
    ASSERT_GT (helper, 0);
    onMessageThread ([this] {
        window.reset();
        editor.reset();
    });
    // Signal 0 delivers nothing and only asks whether the process exists. One that has exited but
    // not been waited for still counts, so the helper must be ended and reaped by the time the
    // editor's destructor returns.
    EXPECT_NE (::kill (helper, 0), 0);
}

TEST_F (EditorTest, TheTickRunsOnlyWhileTheWindowIsShowing)
{
    ASSERT_TRUE (revealed());
    // Read on the message thread, where waitUntil runs its condition.
    auto ticks = [this] { return editor->events.spectrum.spectrumTick; };
    ASSERT_TRUE (waitUntil ([&] { return ticks() > 2; }, 5000)) << "spectrum events while the window shows";

    // Hiding and reading share one call on the message thread, so no tick can fall between them
    // and the count is exact.
    const int hidden = onMessageThread ([&] {
        window->setVisible (false);
        return ticks();
    });
    // Room for about twelve ticks of 33 ms, several spectrum events' worth if the tick were still
    // running.
    juce::Thread::sleep (400);
    EXPECT_EQ (onMessageThread (ticks), hidden) << "no spectrum work while the window is hidden";

    onMessageThread ([this] { window->setVisible (true); });
    EXPECT_TRUE (waitUntil ([&] { return ticks() > hidden; }, 5000)) << "the tick picks up again";
}
