// Whether the producer's Claude Code is there and set up for Tessiva: where
// its program is, and the "tessiva" MCP server entry of its configuration.
#pragma once

#include <juce_core/juce_core.h>

// The first of ~/.local/bin/claude and "claude" in each absolute folder of
// PATH that is a file this user may run; its full path, or "" when none is.
juce::String findClaudeExecutable();

// mcpServers.tessiva of ~/.claude.json when it is an object, else void. A
// missing, oversized, badly encoded, too deeply nested or unreadable file
// counts as one without the entry.
juce::var readMcpServerConfig();

// {found, path, mcp}, looked up afresh.
juce::var claudeCodeStatus();
