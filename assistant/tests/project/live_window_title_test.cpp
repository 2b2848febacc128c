// Live's title read from real top-level windows of this process, as the
// plug-in finds it inside Live (needs a display: Xvfb). The tests run beside
// the message loop.
#include "LiveSetLocator.h"
#include "MessageThreadHarness.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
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
    onMessageThread ([] {
        EXPECT_EQ (findLiveWindowTitle(), "");

        const juce::String title ("*Night Drive [Night Drive Project]* - Ableton Live 12 Suite");
        LiveWindow hidden ("Hidden - Ableton Live 12 Suite", false);
        LiveWindow other ("Tessiva");
        LiveWindow live (title + juce::String::repeatedString ("x", 2000));

        const auto found = findLiveWindowTitle();
        EXPECT_EQ (found.length(), 1022);
        EXPECT_TRUE (found.startsWith (title));
        const auto parsed = parseLiveWindowTitle (found);
        EXPECT_EQ (parsed.name, "Night Drive");
        EXPECT_EQ (parsed.project, "Night Drive Project");

        live.setVisible (false);
        EXPECT_EQ (findLiveWindowTitle(), "");
    });
}
