/*
 * Builds the argument list of one run in two steps: a head that is the same but for its paths,
 * then the words that vary with the run. The ids are taken as they come, so ClaudeCode::start
 * passes them through isRunIdentifier first.
 */
#include "ClaudeCodeArguments.h"

juce::StringArray claudeCodeArguments (const juce::String& executable, const juce::String& systemFile, const juce::String& mcpFile)
{
    return { executable,
             "-p",
             "--output-format", "stream-json",
             "--verbose",
             "--system-prompt-file", systemFile,
             "--tools", "", // no built-in tool at all
             "--strict-mcp-config",
             "--mcp-config", mcpFile,
             "--allowedTools", "mcp__tessiva",
             "--setting-sources", "project" };
}

juce::String promptArgument (const juce::String& prompt)
{
    auto text = prompt.trimStart();
    int dashes = 0;
    // Indexing at the end gives the terminating zero, so a prompt of dashes only ends the loop and
    // becomes "". "  --help me" becomes "help me".
    while (text[dashes] == '-')
        ++dashes;
    return text.substring (dashes);
}

bool isRunIdentifier (const juce::String& value)
{
    // containsOnly is true for an empty string, so the first test is what refuses "".
    return value.isNotEmpty() && value.length() <= 200 && ! value.startsWithChar ('-')
           && value.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.:");
}

juce::StringArray claudeCodeRunArguments (const juce::String& executable, const juce::String& systemFile, const juce::String& mcpFile,
                                          const juce::String& model, const juce::String& resume, const juce::String& prompt)
{
    auto arguments = claudeCodeArguments (executable, systemFile, mcpFile);
    // One word each, so that no value can be read as an option of its own.
    if (model.isNotEmpty())
        arguments.add ("--model=" + model);
    if (resume.isNotEmpty())
        arguments.add ("--resume=" + resume);
    arguments.add (promptArgument (prompt));
    return arguments;
}
