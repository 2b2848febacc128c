// Live's title read from real top-level windows of this process, as the
// plug-in finds it inside Live, and morvProject's title and locate on it
// (needs a display: Xvfb). The tests run beside the message loop.
#include "LiveSetLocator.h"
#include "MessageThreadHarness.h"
#include "ProjectNativeFunction.h"
#include "TessivaAudioProcessor.h"
#include "temporary_home.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// A JUCE document window puts itself on the desktop when it is built, so each instance is a real
// top-level window whose title can be read back from the display.
struct LiveWindow : juce::DocumentWindow
{
    explicit LiveWindow (const juce::String& title, bool visible = true) : DocumentWindow (title, juce::Colours::black, 0)
    {
        setBounds (0, 0, 300, 200);
        setVisible (visible);
    }
};
} // namespace

TEST (LiveWindowOnScreen, TheFirstVisibleWindowWithLivesNameIsRead)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";
    // JUCE windows have to be created, changed and destroyed on the message thread, so their whole
    // life lies inside this call.
    onMessageThread ([] {
        EXPECT_EQ (findLiveWindowTitle(), "");

        const juce::String title ("*Night Drive [Night Drive Project]* - Ableton Live 12 Suite");
        LiveWindow hidden ("Hidden - Ableton Live 12 Suite", false);
        LiveWindow other ("Tessiva");
        // The long tail makes the title more than 2000 characters. What is read back stops at
        // 1022, and the parser still finds name and project because it ignores what follows Live's
        // name.
        LiveWindow live (title + juce::String::repeatedString ("x", 2000));

        const auto found = findLiveWindowTitle();
        EXPECT_EQ (found.length(), 1022);
        EXPECT_TRUE (found.startsWith (title));
        const auto parsed = parseLiveWindowTitle (found);
        EXPECT_EQ (parsed.name, "Night Drive");
        EXPECT_EQ (parsed.project, "Night Drive Project");

        // The hidden window still bears Live's name and the other one is visible without it.
        // Neither meets both conditions, so nothing is found.
        live.setVisible (false);
        EXPECT_EQ (findLiveWindowTitle(), "");
    });
}

TEST (LiveWindowOnScreen, MorvProjectAnswersTheRawTitleAndLocatesTheSetFromIt)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";
    TemporaryHome home;
    const auto als = home.folder().getChildFile ("Music/Night Drive Project/Night Drive.als");
    ASSERT_TRUE (als.create().wasOk());
    const auto log = home.folder().getChildFile (".config/Ableton/Live 12.1/Preferences/Log.txt");
    ASSERT_TRUE (log.create().wasOk());
    // The line has no time stamp in front, so an entry is recognised by its "Loading document"
    // text and the quoted path.
    ASSERT_TRUE (log.replaceWithText ("info: Loading document \"" + als.getFullPathName() + "\"\n"));

    onMessageThread ([&] {
        const juce::String title ("*Night Drive [Night Drive Project]* - Ableton Live 12 Suite");
        LiveWindow live (title);
        auto processor = std::make_unique<TessivaAudioProcessor>();
        juce::Component owner;
        const ProjectNativeFunction morvProject (processor->parameters, owner);
        // Returns the answer straight after the call, so it serves only actions that answer before
        // they return, as title and locate do here. Choose answers later, once its dialog closes,
        // and needs another way to wait.
        auto ask = [&] (const char* action)
        {
            auto* options = new juce::DynamicObject();
            options->setProperty ("action", action);
            juce::var answer;
            morvProject ({ juce::var (options) }, [&] (const juce::var& v) { answer = v; });
            return answer;
        };

        // The title comes back unparsed, with its stars and brackets.
        EXPECT_EQ (ask ("title").toString(), title);
        EXPECT_EQ (juce::JSON::toString (ask ("locate"), true),
                   "{\"name\": \"Night Drive\", \"project\": \"Night Drive Project\", \"als\": " + juce::JSON::toString (als.getFullPathName())
                       + ", \"folder\": " + juce::JSON::toString (als.getParentDirectory().getFullPathName())
                       + ", \"how\": \"log\", \"unsaved\": false}");
        // Locating also stores the path in the plug-in's state under this key.
        EXPECT_EQ (processor->parameters.state.getProperty (projectAlsKey).toString(), als.getFullPathName());
    });
}

// Drives the dialog from the test's own thread: each touch of it is handed to the message thread,
// and waits with a limit stand between, because the dialog opens and closes only while messages
// run.
TEST (LiveWindowOnScreen, ChooseShowsTheSetDialogAndACancelAnswersUnknown)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";
    TemporaryHome home;
    auto processor = onMessageThread ([] { return std::make_unique<TessivaAudioProcessor>(); });
    auto owner = std::make_unique<juce::Component>();
    std::vector<juce::var> answers;
    auto morvProject = std::make_unique<ProjectNativeFunction> (processor->parameters, *owner);
    // Finds the dialogs among the desktop's top-level components, as the function under test hands
    // out no pointer to them.
    auto dialogs = []
    {
        std::vector<juce::FileChooserDialogBox*> found;
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::Desktop::getInstance().getComponent (i)))
                found.push_back (box);
        return found;
    };
    // The callback writes into answers by reference, so that vector has to outlive every open
    // dialog.
    auto choose = [&]
    {
        auto* options = new juce::DynamicObject();
        options->setProperty ("action", "choose");
        (*morvProject) ({ juce::var (options) }, [&] (const juce::var& v) { answers.push_back (v); });
    };

    onMessageThread (choose);
    ASSERT_TRUE (waitUntil ([&] { return dialogs().size() == 1; }, 10000));
    EXPECT_EQ (onMessageThread ([&] { return dialogs().front()->getName(); }), "Where is this set saved?");

    // A second choose replaces the first dialog, whose call is never answered.
    onMessageThread (choose);
    ASSERT_TRUE (waitUntil ([&] { return dialogs().size() == 1; }, 10000));
    // Ending the modal state with 0 is what a cancel does.
    onMessageThread ([&] { dialogs().front()->exitModalState (0); });
    ASSERT_TRUE (waitUntil ([&] { return ! answers.empty(); }, 10000));
    onMessageThread ([&] {
        ASSERT_EQ (answers.size(), 1u);
        EXPECT_EQ (answers[0]["how"].toString(), "unknown");
        EXPECT_EQ (answers[0]["als"].toString(), "");
        // A cancelled choice leaves the stored path empty.
        EXPECT_EQ (processor->parameters.state.getProperty (projectAlsKey).toString(), "");
        // The function holds on to the owner and the processor's parameters, so it goes first and
        // they follow, all on the message thread.
        morvProject.reset();
        owner.reset();
        processor.reset();
    });
}
