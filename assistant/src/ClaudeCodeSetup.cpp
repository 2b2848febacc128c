#include "ClaudeCodeSetup.h"

#include "JsonInput.h"
#include "ProgramPath.h"

namespace
{
// Claude Code's configuration is outside input: read within the bounds of
// all such text (size, UTF-8, nesting), or not at all.
juce::var parseBoundedJsonFile (const juce::File& file)
{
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
    if (const auto local = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/bin/claude");
        isRunnableFile (local))
        return local.getFullPathName();
    const auto found = findProgramOnPath ("claude");
    return found == juce::File() ? juce::String() : found.getFullPathName();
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
