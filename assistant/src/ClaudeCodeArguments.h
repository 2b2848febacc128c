// The argument list of one Claude Code run: print mode streaming JSON lines,
// the instructions from a file, no built-in tools, and of all MCP servers
// only Tessiva's, allowed without asking.
#pragma once

#include <juce_core/juce_core.h>

// The fixed head: the program and its first 15 arguments.
juce::StringArray claudeCodeArguments (const juce::String& executable, const juce::String& systemFile, const juce::String& mcpFile);

// The prompt without its leading white space and then without its leading
// dashes, so that it can never be read as an option.
juce::String promptArgument (const juce::String& prompt);

// A model id or a session id as Claude Code takes one: letters, digits, "-",
// "_", "." and ":", at most 200 characters, never a leading "-". A session
// id comes from a saved chat, which a shared set brings from anyone.
bool isRunIdentifier (const juce::String& value);

// The whole list: the head, "--model=<id>" and "--resume=<id>" when given,
// the prompt last.
juce::StringArray claudeCodeRunArguments (const juce::String& executable, const juce::String& systemFile, const juce::String& mcpFile,
                                          const juce::String& model, const juce::String& resume, const juce::String& prompt);
