/*
 * Looks in the user's home folder and PATH for the program and in the home folder for its
 * configuration. Nothing is cached, so each call reflects the disk at that moment. Every failure
 * ends as an empty string or a void var, and claudeCodeStatus turns these into its answer.
 */
#include "ClaudeCodeSetup.h"

#include "JsonInput.h"

#include <unistd.h>

namespace
{
bool isRunnableFile (const juce::File& file)
{
    // Both tests are needed: a folder can pass X_OK too, where the bit means it may be entered.
    return file.existsAsFile() && ::access (file.getFullPathName().toRawUTF8(), X_OK) == 0;
}

// Claude Code's configuration is outside input: read within the bounds of
// all such text (size, UTF-8, nesting), or not at all.
juce::var parseBoundedJsonFile (const juce::File& file)
{
    // The size is checked before loading, so a huge file is never read into memory.
    if (! file.existsAsFile() || file.getSize() > (juce::int64) jsonInput::maxBytes)
        return {};
    juce::MemoryBlock text;
    juce::var parsed;
    if (! file.loadFileAsData (text)
        || jsonInput::parse (static_cast<const char*> (text.getData()), text.getSize(), parsed).failed())
        return {};
    return parsed;
}
} // namespace

juce::String findClaudeExecutable()
{
    juce::Array<juce::File> candidates;
    candidates.add (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/bin/claude"));

    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    // A PATH of "/usr/bin::bin" adds only /usr/bin/claude.
    for (const auto& piece : juce::StringArray::fromTokens (path, ":", {}))
        if (piece.startsWithChar ('/')) // an empty or relative piece would mean the current folder
            candidates.add (juce::File (piece).getChildFile ("claude"));

    // Order decides: the copy in the home folder wins over PATH, and a file that may not be run is
    // passed over for the next.
    for (const auto& candidate : candidates)
        if (isRunnableFile (candidate))
            return candidate.getFullPathName();
    return {};
}

juce::var readMcpServerConfig()
{
    const auto config = parseBoundedJsonFile (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".claude.json"));
    if (! config.isObject())
        return {};
    // getProperty on a var that is no object gives the default, so a missing or odd "mcpServers"
    // needs no check of its own.
    const auto entry = config.getProperty ("mcpServers", {}).getProperty ("tessiva", {});
    return entry.isObject() ? entry : juce::var();
}

juce::var claudeCodeStatus()
{
    const auto path = findClaudeExecutable();
    // Owned by result from the next line on.
    auto* status = new juce::DynamicObject();
    juce::var result (status);
    status->setProperty ("found", path.isNotEmpty() && juce::File (path).existsAsFile());
    status->setProperty ("path", path);
    // Says only that an entry exists, not that its server works.
    status->setProperty ("mcp", readMcpServerConfig().isObject());
    return result;
}
