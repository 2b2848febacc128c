// Pictures of plain X windows made here: what the screen shows of them, only
// the part on the screen, and nothing (never an X error that ends the
// program) for a window that is not viewable or not there.
#include "WindowPicture.h"

#include <gtest/gtest.h>

// After the test framework: Xlib defines names such as None and Bool.
#include "mapped_window.h"

namespace
{
struct XWindowTest : ::testing::Test
{
    Display* display = nullptr;
    Window window = 0;

    void SetUp() override
    {
        display = XOpenDisplay (nullptr);
        if (display == nullptr)
            GTEST_SKIP() << "No X display: window pictures are taken under Xvfb (./test.sh starts one).";
        // Xlib's own handler stays in place: an error here would end the test program.
        XSetErrorHandler (nullptr);
    }

    void TearDown() override
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    // A mapped window filled with the colour once the server shows it.
    void show (int x, int y, unsigned width, unsigned height, unsigned long rgb)
    {
        window = mapShownWindow (display, x, y, width, height);
        GC gc = XCreateGC (display, window, 0, nullptr);
        XSetForeground (display, gc, rgb);
        XFillRectangle (display, window, gc, 0, 0, width, height);
        XFreeGC (display, gc);
        XSync (display, False);
    }
};
} // namespace

TEST_F (XWindowTest, ThePictureIsWhatTheScreenShows)
{
    show (40, 30, 210, 130, 0x2a6f3c);
    const auto picture = pictureOfXWindow (window);
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 210, 130));
    for (const auto& at : { juce::Point<int> (0, 0), juce::Point<int> (105, 65), juce::Point<int> (209, 129) })
        EXPECT_EQ (picture.getPixelAt (at.x, at.y).getARGB(), 0xff2a6f3cu) << at.toString();
}

TEST_F (XWindowTest, OnlyThePartOnTheScreenIsTaken)
{
    const int screenWidth = DisplayWidth (display, DefaultScreen (display));
    show (-60, 20, 200, 100, 0x123456);
    EXPECT_EQ (pictureOfXWindow (window).getBounds(), juce::Rectangle<int> (0, 0, 140, 100));
    XMoveWindow (display, window, screenWidth - 50, 20);
    XSync (display, False);
    EXPECT_EQ (pictureOfXWindow (window).getBounds(), juce::Rectangle<int> (0, 0, 50, 100));
    XMoveWindow (display, window, screenWidth + 10, 20);
    XSync (display, False);
    EXPECT_FALSE (pictureOfXWindow (window).isValid()) << "wholly off the screen";
}

TEST_F (XWindowTest, NoPictureOfAWindowThatIsNotViewable)
{
    show (10, 10, 50, 40, 0xffffff);
    XUnmapWindow (display, window);
    XSync (display, False);
    EXPECT_FALSE (pictureOfXWindow (window).isValid());
    XDestroyWindow (display, window);
    XSync (display, False);
    EXPECT_FALSE (pictureOfXWindow (window).isValid()) << "a window that is gone";
    EXPECT_FALSE (pictureOfXWindow (0).isValid());
    // Still here, and the connection still works.
    EXPECT_NE (XDefaultRootWindow (display), 0u);
}
