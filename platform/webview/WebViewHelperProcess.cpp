/*
 * Runs the web-view helper as a child process and exchanges frames with it over a socket pair.
 * After start, a reader thread splits incoming bytes and hands each frame to the frame handler,
 * while a writer thread sends what send has queued, so callers do not wait for the socket. stop
 * ends the process first, then both threads, and closes the descriptor last.
 */
#include "WebViewHelperProcess.h"

#include "SpawnSetup.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
constexpr std::size_t maxQueuedBytes = 64u * 1024u * 1024u;
constexpr int killWaitMs = 2000;

std::vector<std::string> helperEnvironment()
{
    std::vector<std::string> env;
    // An inherited GDK_BACKEND is left out so that the entry added below is the one the helper
    // finds.
    for (char** e = environ; e != nullptr && *e != nullptr; ++e)
        if (std::strncmp (*e, "GDK_BACKEND=", 12) != 0)
            env.emplace_back (*e);
    env.emplace_back ("GDK_BACKEND=x11"); // GtkPlug exists only on X11
    return env;
}
} // namespace

WebViewHelperProcess::WebViewHelperProcess (std::function<void (WebViewHelperProcess&, WebViewFrame)> onFrame, std::function<void()> onGone)
    : frameHandler (std::move (onFrame)), goneHandler (std::move (onGone))
{
}

WebViewHelperProcess::~WebViewHelperProcess()
{
    stop (1000);
}

bool WebViewHelperProcess::start (const juce::File& executable, juce::String& error)
{
    if (! executable.existsAsFile())
    {
        error = "The web-view helper " + executable.getFullPathName().quoted() + " is missing: the page cannot be shown.";
        return false;
    }

    int ends[2];
    if (::socketpair (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
    {
        error = juce::String ("Cannot make the web-view helper's channel: ") + juce::String (std::strerror (errno));
        return false;
    }
    // The child's end goes to descriptor 3; keep the source above it so the
    // dup2 always clears close-on-exec.
    const int childEnd = ::fcntl (ends[1], F_DUPFD_CLOEXEC, 10);
    ::close (ends[1]);
    fd = ends[0];

    SpawnSetup setup;
    posix_spawn_file_actions_adddup2 (&setup.actions, childEnd, 3);
    // Must follow the dup2: the source descriptor is 10 or higher, and closing it first would
    // leave nothing to copy. It also keeps the host's other open descriptors out of the helper.
    posix_spawn_file_actions_addclosefrom_np (&setup.actions, 4);

    const auto path = executable.getFullPathName().toStdString();
    char* argv[] = { const_cast<char*> (path.c_str()), nullptr };
    auto env = helperEnvironment();
    // These pointers lead into the strings of env, which must stay unchanged until posix_spawn
    // returns.
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back (e.data());
    envp.push_back (nullptr);

    const int result = ::posix_spawn (&pid, path.c_str(), &setup.actions, &setup.attributes, argv, envp.data());
    ::close (childEnd);

    // posix_spawn returns its error number instead of setting errno, hence strerror (result)
    // below.
    if (result != 0)
    {
        pid = -1;
        ::close (fd);
        fd = -1;
        error = "Cannot start the web-view helper " + executable.getFullPathName().quoted() + ": " + juce::String (std::strerror (result));
        return false;
    }

    reader = std::thread ([this] { readLoop(); });
    writer = std::thread ([this] { writeLoop(); });
    return true;
}

void WebViewHelperProcess::send (WebViewFrame frame)
{
    if (fd < 0)
        return;
    auto bytes = frame.encode();
    {
        std::lock_guard<std::mutex> lock (queueLock);
        // A frame that would take the queue past the limit is dropped, so a helper that stops
        // reading can neither block the caller nor use up memory: with 60 MiB waiting, a 5 MiB
        // frame is lost. quit is exempt, as stop relies on it.
        if (queuedBytes + bytes.size() > maxQueuedBytes && frame.type != WebViewFrameType::quit)
            return;
        queuedBytes += bytes.size();
        queue.push_back (std::move (bytes));
    }
    queueSignal.notify_one();
}

void WebViewHelperProcess::readLoop()
{
    WebViewFrameSplitter splitter;
    std::vector<char> buffer (1 << 16);
    while (! stopping)
    {
        pollfd p { fd, POLLIN, 0 };
        // The timeout lets the loop look at stopping about ten times a second even when the helper
        // is silent.
        const int ready = ::poll (&p, 1, 100);
        if (ready == 0 || (ready < 0 && errno == EINTR))
            continue;
        const auto n = ready > 0 ? ::recv (fd, buffer.data(), buffer.size(), 0) : -1;
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the helper closed its end; a negative count is a socket or poll error.
        if (n <= 0)
            break;
        splitter.append (buffer.data(), (std::size_t) n);
        while (auto frame = splitter.next())
            frameHandler (*this, std::move (*frame));
        if (splitter.broken())
            break;
    }
    // Reached after a closed channel, an error or a broken stream. Both handlers run on this
    // thread, so they must not call stop or destroy this object directly: the thread would be
    // joining itself.
    if (! stopping)
        goneHandler();
}

void WebViewHelperProcess::writeLoop()
{
    for (;;)
    {
        std::string bytes;
        {
            std::unique_lock<std::mutex> lock (queueLock);
            queueSignal.wait (lock, [this] { return stopping || ! queue.empty(); });
            // The wait ends with an empty queue only when stopping; frames still queued at that
            // point are written until one fails.
            if (queue.empty())
                return;
            bytes = std::move (queue.front());
            queue.pop_front();
            queuedBytes -= bytes.size();
        }
        // Written outside the lock, so a slow helper does not hold up send.
        if (! writeWholeFrame (fd, bytes))
            return;
    }
}

bool WebViewHelperProcess::reap (int waitMs)
{
    if (pid <= 0 || reaped)
        return true;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) waitMs;
    for (;;)
    {
        int status = 0;
        const auto r = ::waitpid (pid, &status, WNOHANG);
        // ECHILD means there is no such child left to wait for, which also counts as reaped.
        if (r == pid || (r < 0 && errno == ECHILD))
        {
            reaped = true;
            return true;
        }
        // Tested after waitpid, so a wait of 0 still checks the process once.
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;
        juce::Thread::sleep (5);
    }
}

void WebViewHelperProcess::kill()
{
    // The negative id signals the process group led by the helper, including its children there.
    // Once reaped, the id may belong to another process, so it is not used again.
    if (pid > 0 && ! reaped)
        ::kill (-pid, SIGKILL);
}

void WebViewHelperProcess::stop (int waitMs)
{
    if (pid > 0 && ! reaped)
    {
        // The quit frame needs the writer thread, which is why stopping is set only after the
        // process has been dealt with. A wait of 0 skips the request and goes on to the kill
        // unless the process has already ended.
        if (waitMs > 0)
            send (WebViewFrame { WebViewFrameType::quit, {} });
        if (! reap (waitMs))
        {
            kill();
            if (! reap (killWaitMs))
            {
                // A starved machine can take seconds to end a killed process.
                std::thread ([child = pid] { ::waitpid (child, nullptr, 0); }).detach();
                // The detached thread now collects the process, so later calls must leave its id
                // alone.
                reaped = true;
            }
        }
    }
    stopping = true;
    queueSignal.notify_all();
    if (fd >= 0)
        ::shutdown (fd, SHUT_RDWR); // wakes a writer blocked on a full channel
    if (reader.joinable())
        reader.join();
    if (writer.joinable())
        writer.join();
    // Closed only after both threads are joined; otherwise the number could be reused while one of
    // them still reads or writes it.
    if (fd >= 0)
        ::close (fd);
    // Makes later sends do nothing and lets the destructor call stop again after an explicit stop.
    fd = -1;
}
