// Reading JSON that comes from outside the process: page messages, Live's
// replies, stored files.
//
// The framework's reader recurses once per nesting level, so a value nested a
// hundred thousand levels deep overflows the stack before it could fail. Here
// the text is first bounded by size, checked as UTF-8 and its nesting counted
// without recursion; only then is it parsed. Escaped surrogate pairs become
// their characters and a lone escaped half becomes U+FFFD, so what is read
// can always be sent on as valid UTF-8.
#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <string>

namespace jsonInput
{
// Deeper than any real payload; far below what the framework's reader survives.
constexpr int maxDepth = 256;

// More than any real payload (a whole Live set included).
constexpr std::size_t maxBytes = 64u * 1024u * 1024u;

// Follows the strings and brackets of JSON text byte by byte, without
// decoding it: structural characters are ASCII and never occur inside a UTF-8
// sequence.
struct Nesting
{
    int depth = 0;
    bool inString = false, escaped = false;

    // The depth after c (an opening bracket counts at once).
    int step (char c) noexcept
    {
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
        else if (c == '{' || c == '[')
            ++depth;
        else if (c == '}' || c == ']')
            --depth;
        return depth;
    }
};

// Parses one JSON object, array or string; a failure carries a sentence and leaves result void.
juce::Result parse (const char* text, std::size_t numBytes, juce::var& result);
juce::Result parse (const std::string& text, juce::var& result);

// True when a failure of parse was for nesting alone.
bool isTooDeep (const juce::Result& failure);

// The text with every array or object nested deeper than depth written as
// null, so that what surrounds it (the id of a call) can still be read.
std::string pruned (const char* text, std::size_t numBytes, int depth = maxDepth);
} // namespace jsonInput
