/*
 * Parses JSON text in stages: size, UTF-8 form and nesting are checked before the recursive
 * framework reader sees it. One bracket counter serves both the depth check and pruned. After a
 * failure, isTooDeep tells a caller whether nesting was the cause, and pruned can then cut the
 * same text down to a depth that parses.
 */
#include "JsonInput.h"

#include "JsonSurrogates.h"
#include "Utf8.h"

#include <cstring>

namespace
{
const char* const tooDeep = "The JSON text is nested more than 256 levels deep.";

bool nestsTooDeep (const char* text, std::size_t size)
{
    jsonInput::Nesting nesting;
    for (std::size_t i = 0; i < size; ++i)
        if (nesting.step (text[i]) > jsonInput::maxDepth)
            return true;
    return false;
}
} // namespace

namespace jsonInput
{
juce::Result parse (const char* text, std::size_t numBytes, juce::var& result)
{
    // Cleared first, so the early returns below leave result void.
    result = juce::var();
    if (numBytes >= 3 && std::memcmp (text, "\xef\xbb\xbf", 3) == 0)
    {
        text += 3; // a byte-order mark that an editor put before a stored file
        numBytes -= 3;
    }
    if (numBytes > maxBytes)
        return juce::Result::fail ("The JSON text is larger than " + juce::String ((juce::int64) (maxBytes / (1024 * 1024)))
                                   + " MB.");
    if (! utf8::isWellFormed (text, numBytes))
        return juce::Result::fail ("The JSON text is not valid UTF-8.");
    if (nestsTooDeep (text, numBytes))
        return juce::Result::fail (tooDeep);

    // The framework reads each half of an escaped surrogate pair as a character of its own.
    std::string combined;
    if (JsonSurrogates::present (text, numBytes))
    {
        combined = JsonSurrogates::combine (text, numBytes);
        text = combined.data();
        numBytes = combined.size();
    }

    // The size limit above keeps numBytes within int.
    const auto decoded = juce::String::fromUTF8 (text, (int) numBytes);
    auto start = decoded.getCharPointer().findEndOfWhitespace();
    // JSON::parse takes only an object or array at the top, so a string is read here; start ends
    // up past its closing quote, where only whitespace may follow.
    if (*start == '"')
    {
        const auto parsed = juce::JSON::parseQuotedString (start, result);
        if (parsed.failed() || ! start.findEndOfWhitespace().isEmpty())
        {
            result = juce::var();
            return parsed.failed() ? parsed : juce::Result::fail ("Text came after the JSON string.");
        }
        return parsed;
    }
    const auto parsed = juce::JSON::parse (decoded, result);
    if (parsed.failed())
        result = juce::var();
    return parsed;
}

juce::Result parse (const std::string& text, juce::var& result)
{
    return parse (text.data(), text.size(), result);
}

bool isTooDeep (const juce::Result& failure)
{
    // Matched by its message, so no other failure may use the tooDeep sentence.
    return failure.getErrorMessage() == tooDeep;
}

std::string pruned (const char* text, std::size_t numBytes, int depth)
{
    std::string out;
    Nesting nesting;
    for (std::size_t i = 0; i < numBytes; ++i)
    {
        if (nesting.step (text[i]) <= depth)
        {
            out += text[i];
            continue;
        }
        // Skip the whole too-deep value; an unclosed one runs to the end.
        while (i + 1 < numBytes && nesting.step (text[i + 1]) > depth)
            ++i;
        // The loop's failing test has already stepped the closing bracket, so it is passed here
        // without a second step: at depth 1, [[1],2] becomes [null,2].
        ++i;
        out += "null";
    }
    return out;
}
} // namespace jsonInput
