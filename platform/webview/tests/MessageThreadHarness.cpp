#include "MessageThreadHarness.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h> // after the test framework: it defines None

#include <cstdlib>
#include <thread>

namespace
{
Display* atomKeeper = nullptr;
}

bool waitUntil (std::function<bool()> condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    for (;;)
    {
        if (onMessageThread (condition))
            return true;
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::Thread::sleep (10);
    }
}

bool haveDisplay() { return atomKeeper != nullptr; }

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    if (testing::GTEST_FLAG (list_tests))
        return RUN_ALL_TESTS();

    // Each run keeps its web data in a cache folder of its own.
    const auto cache = juce::File::createTempFile ("-webview-cache");
    cache.createDirectory();
    setenv ("XDG_CACHE_HOME", cache.getFullPathName().toRawUTF8(), 1);

    // A bare X server has no window-manager atoms and the framework only looks
    // up atoms that already exist: make them, and hold them while tests run.
    if (std::getenv ("DISPLAY") != nullptr && (atomKeeper = XOpenDisplay (nullptr)) != nullptr)
    {
        for (const char* atom : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING", "WM_STATE",
                                  "_XEMBED", "_XEMBED_INFO" })
            XInternAtom (atomKeeper, atom, False);
        XSync (atomKeeper, False);
    }

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        std::thread tests ([&] {
            result = RUN_ALL_TESTS();
            juce::MessageManager::getInstance()->stopDispatchLoop();
        });
        juce::MessageManager::getInstance()->runDispatchLoop();
        tests.join();
    }
    if (atomKeeper != nullptr)
        XCloseDisplay (atomKeeper);
    cache.deleteRecursively();
    return result;
}
