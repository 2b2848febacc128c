// One run of the web-view helper executable: started with posix_spawn and its
// end of a socket pair as descriptor 3, in a process group of its own, with
// standard input from /dev/null and no other descriptor of ours. Frames are
// read and written on two threads of their own, so a helper that stops
// reading never blocks the caller.
#pragma once

#include "WebViewFrames.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <sys/types.h>
#include <thread>

class WebViewHelperProcess
{
public:
    // Both handlers run on the reader thread; onGone runs once, when the
    // helper has closed its end (it exited, crashed or was killed).
    WebViewHelperProcess (std::function<void (WebViewHelperProcess&, WebViewFrame)> onFrame, std::function<void()> onGone);

    // Ends the helper if it still runs: quit, a brief wait, then kill.
    ~WebViewHelperProcess();

    // Starts the executable; false with a sentence in error when it cannot.
    bool start (const juce::File& executable, juce::String& error);

    // Queues a frame; never blocks. Frames beyond a generous backlog are
    // dropped: a helper that far behind is hung and about to be replaced.
    void send (WebViewFrame frame);

    // Asks the helper to quit, waits up to waitMs for it to exit, then kills
    // its process group; 0 kills at once. A helper that outlasts its kill is
    // reaped in the background, so no call waits on a process that is dying.
    void stop (int waitMs);

    // Kills the helper's process group at once.
    void kill();

    pid_t getProcessId() const { return pid; }

private:
    void readLoop();
    void writeLoop();
    bool reap (int waitMs);

    std::function<void (WebViewHelperProcess&, WebViewFrame)> frameHandler;
    std::function<void()> goneHandler;

    int fd = -1;
    pid_t pid = -1;
    bool reaped = false;
    std::atomic<bool> stopping { false };

    std::mutex queueLock;
    std::condition_variable queueSignal;
    std::deque<std::string> queue;
    std::size_t queuedBytes = 0;

    std::thread reader, writer;
};
