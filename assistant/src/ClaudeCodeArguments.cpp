/*
 * Builds the argument list of a run as separate strings: the fixed head first, then the optional
 * pairs, then the prompt as the one positional argument. The prompt passes through promptArgument
 * on its way in.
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
    // White space goes first, since it could hide the dashes: "  --help me" becomes "help me". For
    // "- -x" the result is " -x", which still does not begin with a dash.
    auto text = prompt.trimStart();
    int dashes = 0;
    // Stops at the terminating null at the latest, so a prompt of dashes alone gives "".
    while (text[dashes] == '-')
        ++dashes;
    return text.substring (dashes);
}

juce::StringArray claudeCodeRunArguments (const juce::String& executable, const juce::String& systemFile, const juce::String& mcpFile,
                                          const juce::String& model, const juce::String& resume, const juce::String& prompt)
{
    auto arguments = claudeCodeArguments (executable, systemFile, mcpFile);
    if (model.isNotEmpty())
        arguments.add ("--model"), arguments.add (model);
    if (resume.isNotEmpty())
        arguments.add ("--resume"), arguments.add (resume);
    arguments.add (promptArgument (prompt));
    return arguments;
}
