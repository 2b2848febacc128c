/*
 * Starts a program with posix_spawn as the leader of its own group and follows it to its exit
 * status. start leaves a pipe for readOutput and, where the system gives one, a pidfd for
 * waitForExit. Seeing the exit and collecting it are separate steps: isRunning only looks, while
 * terminate and getExitCode reap, after which no signal may go to the group's id. lock covers that
 * state and each kill, so one thread can signal while another reads or waits.
 */
#include "ChildProcess.h"

#include "SpawnSetup.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
constexpr int destructorGraceMs = 500;

juce::String systemError (int code)
{
    return juce::String (std::strerror (code));
}

// An exit with 3 gives 3; an end by SIGKILL gives 128 + 9 = 137.
int statusToCode (int status)
{
    if (WIFEXITED (status))
        return WEXITSTATUS (status);
    if (WIFSIGNALED (status))
        return 128 + WTERMSIG (status);
    return -1;
}
} // namespace

ChildProcess::~ChildProcess()
{
    if (isStarted())
    {
        // Read in a scope of its own, because terminate takes the same non-recursive mutex.
        bool done;
        {
            std::lock_guard<std::mutex> guard (lock);
            done = collected;
        }
        if (! done)
            terminate (destructorGraceMs);
    }
    if (outputFd >= 0)
        ::close (outputFd);
    if (exitFd >= 0)
        ::close (exitFd);
}

bool ChildProcess::start (const juce::StringArray& arguments, const juce::File& workingDirectory, juce::String& error)
{
    if (isStarted() || arguments.isEmpty())
    {
        error = isStarted() ? "The process has already been started." : "There is no program to start.";
        return false;
    }

    int ends[2];
    if (::pipe2 (ends, O_CLOEXEC) != 0)
    {
        error = "No pipe for the output: " + systemError (errno);
        return false;
    }
    // Kept above the standard descriptors so that the dup2 below always
    // makes a fresh descriptor without close-on-exec.
    const int writeEnd = ::fcntl (ends[1], F_DUPFD_CLOEXEC, 10);
    ::close (ends[1]);
    if (writeEnd < 0)
    {
        error = "No pipe for the output: " + systemError (errno);
        ::close (ends[0]);
        return false;
    }

    SpawnSetup setup;
    // Order matters: both copies are made before closefrom shuts 3 and above, the original write
    // end included.
    posix_spawn_file_actions_adddup2 (&setup.actions, writeEnd, 1);
    posix_spawn_file_actions_adddup2 (&setup.actions, writeEnd, 2);
    posix_spawn_file_actions_addclosefrom_np (&setup.actions, 3);
    const auto directory = workingDirectory.getFullPathName().toStdString();
    if (workingDirectory != juce::File())
        posix_spawn_file_actions_addchdir_np (&setup.actions, directory.c_str());

    std::vector<std::string> words;
    for (const auto& argument : arguments)
        words.push_back (argument.toStdString());
    // Filled only once words is complete, since a growing vector moves its strings and would leave
    // these pointers dangling.
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back (word.data());
    argv.push_back (nullptr);

    pid_t started = -1;
    // Our write end is closed right after this, whatever the result; held open, it would keep
    // readOutput from ever seeing the end.
    const int result = ::posix_spawn (&started, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);
    ::close (writeEnd);

    if (result != 0)
    {
        ::close (ends[0]);
        // posix_spawn returns its error code instead of setting errno.
        error = systemError (result);
        return false;
    }

    pid = started;
    outputFd = ends[0];
    ::fcntl (outputFd, F_SETFL, ::fcntl (outputFd, F_GETFL) | O_NONBLOCK);
    exitFd = (int) ::syscall (SYS_pidfd_open, pid, 0); // without it, waiting falls back to short sleeps
    return true;
}

int ChildProcess::readOutput (void* destination, int maxBytes, int timeoutMs)
{
    if (outputFd < 0 || maxBytes <= 0)
        return -1;
    if (outputEnded)
        return 0;

    pollfd p { outputFd, POLLIN, 0 };
    // A hang-up wakes poll as well; the read then returns 0 and marks the end.
    const int ready = ::poll (&p, 1, juce::jmax (0, timeoutMs));
    if (ready == 0 || (ready < 0 && errno == EINTR))
        return 0;
    if (ready < 0)
        return -1;

    const auto n = ::read (outputFd, destination, (size_t) maxBytes);
    if (n > 0)
        return (int) n;
    if (n == 0)
    {
        outputEnded = true;
        return 0;
    }
    return (errno == EAGAIN || errno == EINTR) ? 0 : -1;
}

bool ChildProcess::isRunning()
{
    if (! isStarted())
        return false;
    std::lock_guard<std::mutex> guard (lock);
    if (exited)
        return false;

    // WNOWAIT leaves the process unreaped: its id, and so its group's, cannot
    // be given to another process while we may still signal the group.
    siginfo_t info {};
    // With WNOHANG a child still running also gives 0, but si_pid then stays zero, so both are
    // tested.
    const int r = ::waitid (P_PID, (id_t) pid, &info, WEXITED | WNOHANG | WNOWAIT);
    if (r == 0 && info.si_pid == pid)
        exited = true;
    else if (r != 0 && errno == ECHILD) // collected behind our back: nothing left to signal
        exited = collected = true;
    return ! exited;
}

bool ChildProcess::waitForExit (int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
    for (;;)
    {
        // Asked before the clock, so a timeout of 0 still gets one real check.
        if (! isRunning())
            return true;
        const auto now = juce::Time::getMillisecondCounter();
        if (now >= deadline)
            return false;
        const int remaining = (int) (deadline - now);
        if (exitFd >= 0)
        {
            pollfd p { exitFd, POLLIN, 0 };
            ::poll (&p, 1, remaining);
        }
        else
        {
            juce::Thread::sleep (juce::jmin (5, remaining));
        }
    }
}

void ChildProcess::signalTermination()
{
    if (! isStarted())
        return;
    // Held over both the test and the kill, so the process cannot be reaped, and its id reused, in
    // between.
    std::lock_guard<std::mutex> guard (lock);
    if (! collected)
        ::kill (-pid, SIGTERM);
}

void ChildProcess::terminate (int graceMs)
{
    if (! isStarted())
        return;
    signalTermination();
    // The result does not matter: the group is killed below either way, since the leader may have
    // left others behind. lock must be free here, as isRunning takes it.
    waitForExit (graceMs);

    std::lock_guard<std::mutex> guard (lock);
    if (collected)
        return;
    ::kill (-pid, SIGKILL); // whatever of the group did not end on SIGTERM
    int status = 0;
    pid_t r;
    do
        r = ::waitpid (pid, &status, 0);
    while (r < 0 && errno == EINTR);
    exited = collected = true;
    // A leader that had already exited keeps its own status, which SIGKILL cannot change.
    if (r == pid)
        exitCode = statusToCode (status);
}

bool ChildProcess::collect()
{
    if (collected)
        return true;
    int status = 0;
    const auto r = ::waitpid (pid, &status, WNOHANG);
    if (r == pid)
        exitCode = statusToCode (status);
    else if (! (r < 0 && errno == ECHILD))
        return false;
    // Also reached on ECHILD, where no status can be had and exitCode stays as it was.
    exited = collected = true;
    return true;
}

int ChildProcess::getExitCode()
{
    if (! isStarted())
        return 0;
    std::lock_guard<std::mutex> guard (lock);
    collect();
    return collected ? exitCode : -1;
}
