/*
 * Buffers the bytes of a reply and steps a bracket and string tracker over them until the first
 * value closes. The scan position and the nesting survive between appends, so a value may be split
 * at any byte. Once it is complete, parse reads the framed range and hasTrailingBytes looks behind
 * it; reset has to come before the next reply.
 */
#include "ReplyAssembler.h"

#include "JsonInput.h"

namespace
{
bool isJsonWhiteSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
} // namespace

void ReplyAssembler::reset()
{
    buffer.clear();
    scanned = valueStart = valueEnd = 0;
    nesting = {};
    started = false;
    progress = Progress::incomplete;
}

ReplyAssembler::Progress ReplyAssembler::append (const char* data, size_t numBytes)
{
    // Both failures last until reset, and bytes that arrive after them are not stored.
    if (progress == Progress::malformed || progress == Progress::tooLarge)
        return progress;

    buffer.append (data, numBytes);

    if (progress == Progress::incomplete)
    {
        progress = scan();
        // Tested only after the scan, so a value that ends within the piece crossing the limit
        // still counts as complete.
        if (progress == Progress::incomplete && buffer.size() > maxReplyBytes)
            progress = Progress::tooLarge;
    }
    return progress;
}

ReplyAssembler::Progress ReplyAssembler::scan()
{
    const auto size = buffer.size();
    for (; scanned < size; ++scanned)
    {
        const char c = buffer[scanned];

        if (! started)
        {
            if (isJsonWhiteSpace (c))
                continue;

            // A reply is an object; an array or a string can be framed too and
            // is answered as "not a reply object". Anything else has no end
            // that could be found.
            if (c != '{' && c != '[' && c != '"')
                return Progress::malformed;

            started = true;
            valueStart = scanned;
        }

        nesting.step (c);
        if (nesting.depth == 0 && ! nesting.inString)
        {
            // One past the last byte of the value: for {"a":1} the closing brace is at 6 and
            // valueEnd becomes 7.
            valueEnd = ++scanned;
            return Progress::complete;
        }
    }
    return Progress::incomplete;
}

bool ReplyAssembler::hasTrailingBytes() const
{
    if (progress != Progress::complete)
        return false;

    for (size_t i = valueEnd; i < buffer.size(); ++i)
        if (! isJsonWhiteSpace (buffer[i]))
            return true;
    return false;
}

juce::Result ReplyAssembler::parse (juce::var& result) const
{
    result = juce::var();
    if (progress != Progress::complete)
        return juce::Result::fail ("The reply is not complete.");
    return jsonInput::parse (buffer.data() + valueStart, valueEnd - valueStart, result);
}
