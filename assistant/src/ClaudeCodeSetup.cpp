#include "ClaudeCodeSetup.h"

#include <unistd.h>

namespace
{
// Claude Code's configuration also keeps its caches and per-project state;
// this leaves room for a long history while refusing what no real one is.
constexpr juce::int64 maxConfigBytes = 64 * 1024 * 1024;
// The framework's reader recurses once per level: far deeper text would
// overflow the stack.
constexpr int maxConfigDepth = 256;

bool isRunnableFile (const juce::File& file)
{
    return file.existsAsFile() && ::access (file.getFullPathName().toRawUTF8(), X_OK) == 0;
}

bool nestingWithin (const juce::MemoryBlock& text, int maxDepth)
{
    int depth = 0;
    bool inString = false, escaped = false;
    const auto* bytes = static_cast<const char*> (text.getData());
    for (size_t i = 0; i < text.getSize(); ++i)
    {
        const char c = bytes[i];
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if ((c == '{' || c == '[') && ++depth > maxDepth)
            return false;
        else if (c == '}' || c == ']')
            --depth;
    }
    return true;
}

juce::var parseBoundedJsonFile (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > maxConfigBytes)
        return {};
    juce::MemoryBlock text;
    if (! file.loadFileAsData (text) || (juce::int64) text.getSize() > maxConfigBytes
        || ! juce::CharPointer_UTF8::isValidString (static_cast<const char*> (text.getData()), (int) text.getSize())
        || ! nestingWithin (text, maxConfigDepth))
        return {};
    juce::var parsed;
    if (juce::JSON::parse (juce::String::fromUTF8 (static_cast<const char*> (text.getData()), (int) text.getSize()), parsed).failed())
        return {};
    return parsed;
}
} // namespace

juce::String findClaudeExecutable()
{
    juce::Array<juce::File> candidates;
    candidates.add (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/bin/claude"));

    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    for (const auto& piece : juce::StringArray::fromTokens (path, ":", {}))
        if (piece.startsWithChar ('/')) // an empty or relative piece would mean the current folder
            candidates.add (juce::File (piece).getChildFile ("claude"));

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
    const auto entry = config.getProperty ("mcpServers", {}).getProperty ("tessiva", {});
    return entry.isObject() ? entry : juce::var();
}

juce::var claudeCodeStatus()
{
    const auto path = findClaudeExecutable();
    auto* status = new juce::DynamicObject();
    juce::var result (status);
    status->setProperty ("found", path.isNotEmpty() && juce::File (path).existsAsFile());
    status->setProperty ("path", path);
    status->setProperty ("mcp", readMcpServerConfig().isObject());
    return result;
}
