// The fake Live host (tests/fake_live/fake_live_host.py) as a child process:
// started without a shell on an ephemeral port, driven through its control
// port, and stopped for certain when this object goes.
#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

class FakeLiveProcess
{
public:
    /** python3 along PATH; empty when there is none. */
    static juce::File findPython();

    FakeLiveProcess() = default;
    ~FakeLiveProcess();

    /** Starts the host with the set fixture (the host's own default when empty)
        and waits until it listens. False with a sentence in error otherwise. */
    bool start (const juce::File& setFile, juce::String& error, double tickMs = 100.0);

    int scriptPort() const noexcept  { return livePort; }
    bool isRunning() const noexcept  { return pid >= 0; }

    /** One control op ({"op": ..., ...}); its one-line answer, void when none came. */
    juce::var control (const juce::var& message, int timeoutMs = 15000);
    static juce::var opMessage (const juce::String& op);

    /** Asks the host to quit and waits for it: its exit code (3 when Live's
        objects were used off the main thread), -1 when it had to be killed. */
    int quit();

    /** What the host wrote on its standard error so far. */
    juce::String errorOutput() const;

private:
    bool readAnnouncement (juce::String& error);
    int waitForExit (int timeoutMs);
    void kill();

    pid_t pid = -1;
    int stdoutFd = -1;
    int controlFd = -1;
    int livePort = 0, controlPort = 0;
    juce::File stderrFile;
    juce::String pendingOutput;

    JUCE_DECLARE_NON_COPYABLE (FakeLiveProcess)
};
