/*
 * Runs a Python host script as a child process and drives it through a loopback socket. start()
 * spawns it with its output on a pipe and its errors in a temporary file, waits until it has
 * announced two ports and "ready", then connects to the control port. From then on control()
 * exchanges one line of JSON for another. Ending the child goes through pid: whichever of
 * waitForExit() and kill() collects it sets pid to -1, which turns later calls of quit() and
 * kill() into no-ops. The destructor kills a child still running before it releases the
 * descriptors and the log.
 */
#include "fake_live_process.h"

#include "ReplyAssembler.h"
#include "RequestJson.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace
{
constexpr int startTimeoutMs = 30000;
constexpr int quitTimeoutMs = 10000;

juce::uint32 now()
{
    return juce::Time::getMillisecondCounter();
}

// Milliseconds left, and 0 once the deadline has passed. The subtraction is done in 64 bits
// because unsigned values would wrap: deadline 1000 at time 1200 gives -200, which becomes 0. A
// negative value must not reach poll(), which would wait without limit.
int remainingUntil (juce::uint32 deadline)
{
    return (int) juce::jmax<juce::int64> (0, (juce::int64) deadline - (juce::int64) now());
}

// Waits for fd to become readable; false when the deadline passed.
bool waitReadable (int fd, juce::uint32 deadline)
{
    for (;;)
    {
        pollfd entry { fd, POLLIN, 0 };
        // The time left is worked out afresh on each pass, so a signal that interrupts the wait
        // does not prolong it.
        const int n = ::poll (&entry, 1, remainingUntil (deadline));
        // A closed or failed descriptor also counts as ready. The read that follows then reports
        // the end.
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

// Returns a connected descriptor that the caller must close, or -1.
int connectLoopback (int port)
{
    const int fd = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons ((uint16_t) port);
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    if (::connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0)
    {
        ::close (fd);
        return -1;
    }
    return fd;
}

// The parent's environment with the host's own variables in place.
std::vector<std::string> childEnvironment()
{
    const std::vector<std::string> own { "TESSIVA_LIVE_PORT=0", "PYTHONDONTWRITEBYTECODE=1", "PYTHONUNBUFFERED=1" };
    std::vector<std::string> result;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
    {
        const std::string text (*entry);
        bool replaced = false;
        // Compares the name together with its "=", here 18 characters for TESSIVA_LIVE_PORT=. A
        // longer name such as TESSIVA_LIVE_PORTS= is therefore not taken for it.
        for (const auto& mine : own)
            replaced = replaced || text.compare (0, mine.find ('=') + 1, mine, 0, mine.find ('=') + 1) == 0;
        if (! replaced)
            result.push_back (text);
    }
    result.insert (result.end(), own.begin(), own.end());
    return result;
}

// Makes the null-terminated array that posix_spawn expects. The pointers lead into the strings, so
// the vector passed in must stay alive and unchanged while they are used.
std::vector<char*> pointersTo (std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (auto& s : strings)
        pointers.push_back (s.data());
    pointers.push_back (nullptr);
    return pointers;
}
} // namespace

// Searches PATH in order and returns the first python3 that is a file this user may execute, or an
// empty File. Empty PATH entries are skipped.
juce::File FakeLiveProcess::findPython()
{
    const char* path = std::getenv ("PATH");
    for (const auto& folder : juce::StringArray::fromTokens (path != nullptr ? path : "", ":", ""))
    {
        const juce::File candidate (juce::File (folder).getChildFile ("python3"));
        if (folder.isNotEmpty() && candidate.existsAsFile() && ::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate;
    }
    return {};
}

FakeLiveProcess::~FakeLiveProcess()
{
    kill();
    if (stdoutFd >= 0)
        ::close (stdoutFd);
    if (controlFd >= 0)
        ::close (controlFd);
    stderrFile.deleteFile();
}

bool FakeLiveProcess::start (const juce::File& setFile, juce::String& error, double tickMs)
{
    const auto python = findPython();
    if (python == juce::File())
    {
        error = "python3 is not installed, so the fake Live cannot run.";
        return false;
    }

    const auto host = juce::File (TESSIVA_FAKE_LIVE_DIR).getChildFile ("fake_live_host.py");
    stderrFile = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("tessiva-fake-live", ".log", false);

    int output[2] = { -1, -1 };
    const int errorFd = ::open (stderrFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // When the log cannot be opened, pipe2() is not called, so on this path the log's descriptor
    // is the one thing that may need closing.
    if (errorFd < 0 || ::pipe2 (output, O_CLOEXEC) != 0)
    {
        if (errorFd >= 0)
            ::close (errorFd);
        error = "Could not make the fake Live's pipes.";
        return false;
    }

    std::vector<std::string> arguments { python.getFullPathName().toStdString(), "-B", host.getFullPathName().toStdString(),
                                         "--tick-ms", juce::String (tickMs).toStdString() };
    if (setFile != juce::File())
    {
        arguments.push_back ("--set");
        arguments.push_back (setFile.getFullPathName().toStdString());
    }
    // Kept in named variables because argv and envp point into them until the spawn has returned.
    auto environment = childEnvironment();
    auto argv = pointersTo (arguments);
    auto envp = pointersTo (environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
    // The copies made as descriptors 1 and 2 survive the exec. The originals are marked
    // close-on-exec and vanish from the child.
    posix_spawn_file_actions_adddup2 (&actions, output[1], 1);
    posix_spawn_file_actions_adddup2 (&actions, errorFd, 2);

    // Its own process group, so that a kill reaches everything it started.
    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    sigset_t none;
    sigemptyset (&none);
    // The child starts with no signals blocked instead of inheriting the mask of the thread that
    // calls start().
    posix_spawnattr_setsigmask (&attributes, &none);
    // Group 0 means a new group whose id is the child's own pid; kill() depends on this when it
    // signals -pid.
    posix_spawnattr_setpgroup (&attributes, 0);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);

    const int spawned = ::posix_spawn (&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy (&actions);
    posix_spawnattr_destroy (&attributes);
    ::close (output[1]);
    ::close (errorFd);
    // The parent's write end is closed by now, so read() reports the end of the stream once the
    // child's side is gone, and a host that dies early is noticed before the time-out.
    stdoutFd = output[0];

    // posix_spawn returns the error number instead of setting errno. pid has no meaningful value
    // after a failure and is reset so that kill() leaves it alone.
    if (spawned != 0)
    {
        pid = -1;
        error = "Could not start " + python.getFullPathName() + ": " + juce::String (std::strerror (spawned));
        return false;
    }

    if (! readAnnouncement (error))
    {
        // Adds what the host wrote to its error log, for example a Python traceback, to the reason
        // given by readAnnouncement().
        error << " " << errorOutput();
        kill();
        return false;
    }

    controlFd = connectLoopback (controlPort);
    if (controlFd < 0)
    {
        error = "The fake Live's control port " + juce::String (controlPort) + " refused the connection.";
        kill();
        return false;
    }
    return true;
}

// Reads until the line "ready". The inner loop takes the complete lines out of pendingOutput, and
// an unfinished one stays there for the next chunk: "rea" followed by "dy" and a newline still
// makes one line. The two ports may come in either order but must precede "ready".
bool FakeLiveProcess::readAnnouncement (juce::String& error)
{
    const auto deadline = now() + (juce::uint32) startTimeoutMs;
    for (;;)
    {
        for (;;)
        {
            const int end = pendingOutput.indexOfChar ('\n');
            if (end < 0)
                break;
            const auto line = pendingOutput.substring (0, end).trim();
            pendingOutput = pendingOutput.substring (end + 1);
            if (line.startsWith ("TESSIVA_LIVE_PORT="))
                livePort = line.fromFirstOccurrenceOf ("=", false, false).getIntValue();
            else if (line.startsWith ("TESSIVA_FAKE_CONTROL_PORT="))
                controlPort = line.fromFirstOccurrenceOf ("=", false, false).getIntValue();
            else if (line == "ready")
            {
                if (livePort > 0 && controlPort > 0)
                    return true;
                error = "The fake Live said it was ready without naming its ports.";
                return false;
            }
        }

        if (! waitReadable (stdoutFd, deadline))
        {
            error = "The fake Live did not get ready within " + juce::String (startTimeoutMs / 1000) + " s.";
            return false;
        }
        char chunk[512];
        const auto n = ::read (stdoutFd, chunk, sizeof (chunk));
        if (n <= 0)
        {
            error = "The fake Live ended before it was ready.";
            return false;
        }
        pendingOutput += juce::String::fromUTF8 (chunk, (int) n);
    }
}

juce::var FakeLiveProcess::opMessage (const juce::String& op)
{
    auto* message = new juce::DynamicObject();
    message->setProperty ("op", op);
    return juce::var (message);
}

// Sends the message as one line and waits for one line back. A void var stands for each kind of
// failure: no connection, a failed send, a time-out, a closed socket or an answer that does not
// parse.
juce::var FakeLiveProcess::control (const juce::var& message, int timeoutMs)
{
    if (controlFd < 0)
        return {};

    std::string line;
    RequestJson::write (line, message);
    line += '\n';
    // send() may take just part of the line, so the loop goes on from where it stopped.
    // MSG_NOSIGNAL makes a vanished host an error return instead of a SIGPIPE that would end the
    // test process.
    for (size_t sent = 0; sent < line.size();)
    {
        const auto n = ::send (controlFd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return {};
        sent += (size_t) n;
    }

    std::string answer;
    // The clock starts after the message has been sent, so timeoutMs covers the answer alone.
    const auto deadline = now() + (juce::uint32) timeoutMs;
    while (answer.find ('\n') == std::string::npos)
    {
        if (! waitReadable (controlFd, deadline))
            return {};
        char chunk[4096];
        const auto n = ::recv (controlFd, chunk, sizeof (chunk), 0);
        if (n <= 0)
            return {};
        answer.append (chunk, (size_t) n);
    }

    // The reader the bridge uses: Python escapes emoji as surrogate pairs.
    ReplyAssembler reply;
    juce::var parsed;
    // The line break marks the end of the answer and is not handed to the reader.
    reply.append (answer.data(), answer.find ('\n'));
    return reply.parse (parsed) ? parsed : juce::var();
}

// Asks the host to end and returns its exit code. The result is -1 when there is no child, when a
// signal ended it, or when it outlasted the time-out and had to be killed.
int FakeLiveProcess::quit()
{
    if (pid < 0)
        return -1;
    control (opMessage ("quit"));
    const int code = waitForExit (quitTimeoutMs);
    // waitForExit() also returns -1 for a child it has already collected. pid is -1 then, and
    // kill() does nothing.
    if (code == -1)
        kill();
    return code;
}

// Looks for the child's end every 10 ms. The check comes before the deadline test, so a time-out
// of 0 still looks once. After a time-out pid is kept, and the child can still be waited for or
// killed.
int FakeLiveProcess::waitForExit (int timeoutMs)
{
    const auto deadline = now() + (juce::uint32) timeoutMs;
    for (;;)
    {
        int status = 0;
        const pid_t done = ::waitpid (pid, &status, WNOHANG);
        if (done == pid)
        {
            // Once collected, the number may be given to another process, so it must not be
            // signalled again.
            pid = -1;
            return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        }
        if (done < 0)
        {
            pid = -1; // not ours to wait for any more
            return -1;
        }
        if (remainingUntil (deadline) == 0)
            return -1;
        juce::Thread::sleep (10);
    }
}

void FakeLiveProcess::kill()
{
    if (pid < 0)
        return;
    ::kill (-pid, SIGKILL);
    // SIGKILL cannot be ignored, so this wait without a time limit is expected to be short. It
    // collects the child, which would otherwise stay behind as a zombie.
    int status = 0;
    ::waitpid (pid, &status, 0);
    pid = -1;
}

juce::String FakeLiveProcess::errorOutput() const
{
    return stderrFile.existsAsFile() ? stderrFile.loadFileAsString() : juce::String();
}
