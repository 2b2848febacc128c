// The files one runner hands to Claude Code: its instructions and its MCP
// configuration, which can carry tokens and decides what Claude Code starts.
// They live in "morvenix-claude" in the user's runtime folder (else the cache
// folder), private to the user, never in the shared temporary folder, and
// bear this runner's own names so that two editors never use each other's.
// Claude Code runs in that folder too: it reads project settings and hooks
// from where it runs.
#pragma once

#include <juce_core/juce_core.h>

class ClaudeCodeFiles
{
public:
    ClaudeCodeFiles();

    // Removes this runner's files.
    ~ClaudeCodeFiles();

    static juce::File folder();

    // The files of the last write.
    juce::File systemFile() const { return systemTxt; }
    juce::File mcpFile() const { return mcpJson; }

    // Makes the folder private (0700, ours) and writes the instructions and
    // {mcpServers: {tessiva: entry}}, each 0600 with CR LF line ends. False
    // when the folder cannot be made private or a write failed.
    bool write (const juce::String& system, const juce::var& entry);

private:
    juce::String tag;
    juce::File systemTxt, mcpJson;

    JUCE_DECLARE_NON_COPYABLE (ClaudeCodeFiles)
};
