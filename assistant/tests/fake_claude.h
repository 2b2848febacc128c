// A fake claude of the tests' own, on PATH in a temporary HOME: it records its
// arguments, working folder, standard input, open descriptors and the files it
// was given, then plays the steps the test scripted. Its runs write into a
// private runtime folder of the test's own.
//
// Steps, a JSON array of arrays: ["out", text] and ["err", text] write and
// flush; ["hex", bytes] writes raw bytes; ["wait", gate] blocks until the test
// opens that gate; ["ignore-term"]; ["grandchild", ignoreTerm] leaves a process
// behind that holds the output open and writes its id to grandchild.pid;
// ["pause"] waits for a signal; ["exit", code].
#pragma once

#include "ClaudeCode.h"
#include "process_probe.h"
#include "temporary_home.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

class FakeClaude
{
public:
    FakeClaude();
    ~FakeClaude();

    juce::File home() const { return temporaryHome.folder(); }
    juce::File bin() const { return home().getChildFile ("bin"); }
    juce::File program() const { return bin().getChildFile ("claude"); }
    juce::File runtime() const { return home().getChildFile ("run"); }

    // The "tessiva" entry the fake's .claude.json holds.
    static juce::var mcpEntry();

    // Replaces ~/.claude.json.
    void writeClaudeJson (const juce::String& text) const;

    void script (const juce::String& stepsJson) const;

    // One record per run, oldest first.
    juce::Array<juce::var> records() const;

    // A gate for a ["wait", name] step, and opening it.
    void makeGate (const juce::String& name) const;
    void openGate (const juce::String& name) const;

    int grandchildPid() const;

private:
    TemporaryHome temporaryHome;
    std::vector<std::pair<std::string, std::unique_ptr<std::string>>> savedEnvironment;
};

// The payloads a runner delivered, in order.
struct EventLog
{
    std::vector<juce::var> events;

    bool ended() const;
    juce::StringArray lines() const;
};

// A sink that appends to the log, which it keeps alive.
ClaudeCode::EventSink recordInto (std::shared_ptr<EventLog> log);

// Runs posted calls until the condition holds; false after 30 s.
bool pumpUntil (const std::function<bool()>& done);

// A thread of this process bears the runner's name.
bool claudeCodeThreadPresent();

// No thread of this process bears the runner's name (a thread that has just
// finished may take a moment to leave the list; waits up to 20 s).
bool noClaudeCodeThreadSoon();
