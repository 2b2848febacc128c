// One editor's link to the producer's Claude Code: starts one run at a time
// as a child process, streams every line it prints to the page as a
// morvClaudeCode event {id, line} and ends each run with {id, done, code}.
// Destroying the runner ends a running Claude Code and everything it started
// in its process group; no event of it is delivered afterwards.
//
// Message thread, but for run() and the posting it does on the reader thread.
#pragma once

#include "ChildProcess.h"
#include "ClaudeCodeFiles.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

class ClaudeCode : public juce::Thread
{
public:
    using EventSink = std::function<void (const juce::var&)>;

    // How long Claude Code may take to end on SIGTERM before its group is killed.
    static constexpr int terminateGraceMs = 1000;
    static constexpr int stopThreadWaitMs = 3000;
    static constexpr int readBufferBytes = 8192;

    // onEvent: where payloads go, on the message thread.
    explicit ClaudeCode (EventSink onEvent);
    ~ClaudeCode() override;

    // {found, path, mcp}.
    static juce::var getStatus();

    // Starts a run with the page's {id, prompt, system, model, resume}: "" when
    // it has started, else the sentence saying why not.
    juce::String start (const juce::var& options);

    // Ends the running Claude Code, if any; its run then ends as any other,
    // with code 0.
    void stop();

    static juce::String notInstalledSentence();
    static juce::String noMcpServerSentence();

private:
    void run() override;
    void postLine (const juce::String& line);
    void post (juce::var payload);

    EventSink onEvent;
    std::shared_ptr<std::atomic<bool>> alive;
    std::unique_ptr<ChildProcess> child;
    juce::String id;

    ClaudeCodeFiles files;
    std::atomic<bool> stopRequested { false };
    std::atomic<bool> endPosted { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClaudeCode)
};
