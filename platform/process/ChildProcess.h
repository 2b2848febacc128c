// A child program run from an argument vector, never through a shell. Its
// standard input is /dev/null, its standard output and error share one pipe
// that the caller reads, it leads a process group of its own and inherits no
// other descriptor of ours. The framework's child process drops empty
// arguments, hands down standard input and every open descriptor, and can only
// SIGKILL the one process; this one ends the whole group and keeps the exit
// code once it is known.
//
// One thread reads the output while another may signal or terminate the
// process; everything else belongs to the thread that owns the object.
#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>
#include <sys/types.h>

class ChildProcess
{
public:
    ChildProcess() = default;

    // A group still running is terminated (briefly); the pipe is closed.
    ~ChildProcess();

    // arguments[0] is the program's path, used as it stands (no PATH search).
    // workingDirectory: where it runs; an empty file keeps the caller's. False
    // with the system's reason in error when the program could not be started
    // (missing, not executable, not a program).
    bool start (const juce::StringArray& arguments, const juce::File& workingDirectory, juce::String& error);

    bool isStarted() const noexcept { return pid > 0; }
    pid_t getProcessId() const noexcept { return pid; }

    // Waits up to timeoutMs for output and returns as soon as any has arrived:
    // the number of bytes read, 0 when none came in time or the output has
    // ended (every writer closed it), -1 when there is no pipe or it failed.
    int readOutput (void* destination, int maxBytes, int timeoutMs);

    // Every process holding the pipe has closed it.
    bool isOutputAtEnd() const noexcept { return outputEnded.load(); }

    // The started process has not exited yet. Its group stays reserved until
    // terminate or getExitCode collects it, so signals never reach a stranger.
    bool isRunning();

    // Waits up to timeoutMs for the process to exit; true when it has.
    bool waitForExit (int timeoutMs);

    // Sends SIGTERM to the whole group and returns at once.
    void signalTermination();

    // Ends the group: SIGTERM, up to graceMs for the process to exit, then
    // SIGKILL to whatever of the group is left, and the process collected.
    // Also after the process has exited on its own, for what it left behind.
    void terminate (int graceMs);

    // The exit status once the process has exited (collecting it then), kept
    // for later calls: the code it exited with, 128 + the signal that ended
    // it, -1 while it still runs, 0 when nothing was started.
    int getExitCode();

private:
    bool collect(); // with lock held; true once collected

    pid_t pid = -1;
    int outputFd = -1;
    int exitFd = -1; // readable when the process has exited
    std::atomic<bool> outputEnded { false };

    std::mutex lock; // guards the fields below and every signal to the group
    bool exited = false, collected = false;
    int exitCode = -1;

    JUCE_DECLARE_NON_COPYABLE (ChildProcess)
};
