// Claude Code's joined output cut into lines: bytes may stop anywhere, even
// inside a character, and the last line may lack its line feed. A line loses
// its trailing white space (a carriage return included); lines left empty
// are not handed on.
#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <string>

class ClaudeCodeOutput
{
public:
    using LineSink = std::function<void (const juce::String&)>;

    // No real line comes near this; beyond it the rest of the line is dropped
    // so that a program that never ends a line cannot fill the memory.
    static constexpr size_t maxLineBytes = 16u * 1024u * 1024u;

    // Hands on every line the bytes complete.
    void append (const char* data, size_t numBytes, const LineSink& onLine);

    // Hands on what is left after the last line feed.
    void finish (const LineSink& onLine);

private:
    void emit (const LineSink& onLine);

    std::string pending;
    bool overlong = false;
};

// The bytes as text; a byte that is not part of valid UTF-8 becomes U+FFFD.
juce::String textFromUtf8 (const char* data, size_t numBytes);
