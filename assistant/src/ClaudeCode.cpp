#include "ClaudeCode.h"

#include "ClaudeCodeArguments.h"
#include "ClaudeCodeOutput.h"
#include "ClaudeCodeSetup.h"

namespace
{
constexpr int readWaitMs = 50;
constexpr int endedOutputWaitMs = 20;
// What a process that has exited can have left in the pipe is bounded by the
// pipe's size; this only stops a writer outside the group that never ends.
constexpr size_t maxDrainBytes = 4u * 1024u * 1024u;
// Linux takes no single argument longer than this (its terminating zero
// included), and the prompt travels as one.
constexpr size_t maxArgumentBytes = 32u * 4096u;

juce::String optionText (const juce::var& options, const char* key)
{
    return options.getProperty (key, {}).toString();
}

void deliverClaudeCodeEvent (const std::shared_ptr<std::atomic<bool>>& alive, const ClaudeCode::EventSink& onEvent,
                             const juce::var& payload)
{
    if (alive->load() && onEvent)
        onEvent (payload);
}
} // namespace

ClaudeCode::ClaudeCode (EventSink sink)
    : juce::Thread ("Claude Code"), onEvent (std::move (sink)), alive (std::make_shared<std::atomic<bool>> (true))
{
}

ClaudeCode::~ClaudeCode()
{
    alive->exchange (false);
    if (child != nullptr && child->isStarted())
        child->signalTermination();
    signalThreadShouldExit();
    stopThread (stopThreadWaitMs);
    child.reset();
}

juce::var ClaudeCode::getStatus()
{
    return claudeCodeStatus();
}

juce::String ClaudeCode::notInstalledSentence()
{
    return "Claude Code is not installed (https://docs.anthropic.com/en/docs/claude-code), or not where it usually is.";
}

juce::String ClaudeCode::noMcpServerSentence()
{
    return "Claude Code does not have Tessiva's MCP server yet: add it with claude mcp add (see Tessiva's README).";
}

juce::String ClaudeCode::start (const juce::var& options)
{
    // The reader has posted its end and is on its way out: let it go rather
    // than refuse a turn the page may rightly start now.
    if (isThreadRunning() && ! (endPosted.load() && waitForThreadToExit (stopThreadWaitMs)))
        return "A reply is already running.";

    const auto exe = findClaudeExecutable();
    if (exe.isEmpty() || ! juce::File (exe).existsAsFile())
        return notInstalledSentence();

    const auto entry = readMcpServerConfig();
    if (! entry.isObject())
        return noMcpServerSentence();

    for (const auto& [key, what] : { std::pair { "model", "model" }, std::pair { "resume", "saved session" } })
        if (const auto value = optionText (options, key); value.isNotEmpty() && ! isRunIdentifier (value))
            return "Claude Code was not started: the " + juce::String (what) + " is not an id it takes.";

    if (promptArgument (optionText (options, "prompt")).getNumBytesAsUTF8() + 1 > maxArgumentBytes)
        return "This message is too long for Claude Code: shorten it and send it again.";

    if (! files.write (optionText (options, "system"), entry))
        return "Could not write the assistant's instructions to " + ClaudeCodeFiles::folder().getFullPathName();

    const auto arguments = claudeCodeRunArguments (exe, files.systemFile().getFullPathName(), files.mcpFile().getFullPathName(),
                                                   optionText (options, "model"), optionText (options, "resume"),
                                                   optionText (options, "prompt"));
    id = optionText (options, "id");

    child = std::make_unique<ChildProcess>();
    juce::String error;
    if (! child->start (arguments, ClaudeCodeFiles::folder(), error))
    {
        child.reset();
        return "Claude Code would not start.";
    }

    stopRequested = false;
    endPosted = false;
    startThread (juce::Thread::Priority::low);
    return {};
}

void ClaudeCode::stop()
{
    if (child != nullptr && child->isRunning())
    {
        stopRequested = true;
        child->signalTermination();
    }
}

void ClaudeCode::run()
{
    ClaudeCodeOutput output;
    const auto sink = [this] (const juce::String& line) { postLine (line); };
    char buffer[readBufferBytes];

    while (! threadShouldExit() && ! stopRequested)
    {
        const int n = child->readOutput (buffer, (int) sizeof (buffer), readWaitMs);
        if (n > 0)
            output.append (buffer, (size_t) n, sink);
        // Checked after output too: what Claude Code left behind may go on
        // writing after it has exited.
        if (n < 0 || ! child->isRunning())
            break;
        if (n == 0 && child->isOutputAtEnd())
            child->waitForExit (endedOutputWaitMs);
    }

    // Ends what is left of the group: Claude Code itself when it was stopped,
    // else whatever it left behind holding the pipe.
    child->terminate (terminateGraceMs);
    for (size_t drained = 0; drained < maxDrainBytes;)
    {
        const int n = child->readOutput (buffer, (int) sizeof (buffer), 0);
        if (n <= 0)
            break;
        output.append (buffer, (size_t) n, sink);
        drained += (size_t) n;
    }
    output.finish (sink);

    // A stopped run ends with 0 whatever the signal made of its status.
    const int code = stopRequested || threadShouldExit() ? 0 : child->getExitCode();
    auto* end = new juce::DynamicObject();
    juce::var payload (end);
    end->setProperty ("id", id);
    end->setProperty ("done", true);
    end->setProperty ("code", code);
    endPosted = true; // before the post: the page may start the next run as soon as it has the end
    post (payload);
}

void ClaudeCode::postLine (const juce::String& line)
{
    if (line.isEmpty())
        return;
    auto* event = new juce::DynamicObject();
    juce::var payload (event);
    event->setProperty ("id", id);
    event->setProperty ("line", line);
    post (payload);
}

void ClaudeCode::post (juce::var payload)
{
    juce::MessageManager::callAsync ([flag = alive, sink = onEvent, payload = std::move (payload)]
                                     { deliverClaudeCodeEvent (flag, sink, payload); });
}
