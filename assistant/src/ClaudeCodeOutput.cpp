/*
 * Collects raw bytes in pending until a line feed arrives and only then decodes them, so a
 * character split between two pieces is whole again by the time it is read. append emits completed
 * lines, finish the unended rest; both go through emit, which resets the state for the next line.
 */
#include "ClaudeCodeOutput.h"

#include <algorithm>

namespace
{
// Length of the valid UTF-8 sequence at data[i], or 0 when there is none.
size_t validSequenceAt (const unsigned char* data, size_t size, size_t i)
{
    const auto lead = data[i];
    // 0x80 to 0xc1 and 0xf5 upwards cannot start a valid sequence, hence the gaps between the
    // ranges.
    size_t length = lead < 0x80 ? 1 : (lead >= 0xc2 && lead <= 0xdf) ? 2 : (lead >= 0xe0 && lead <= 0xef) ? 3
                                  : (lead >= 0xf0 && lead <= 0xf4) ? 4 : 0;
    if (length == 0 || i + length > size)
        return 0;
    if (! juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (data + i), (int) length))
        return 0;
    return length;
}
} // namespace

juce::String textFromUtf8 (const char* data, size_t numBytes)
{
    // Valid text, the usual case, is converted without the byte-by-byte copy.
    if (juce::CharPointer_UTF8::isValidString (data, (int) numBytes))
        return juce::String::fromUTF8 (data, (int) numBytes);

    const auto* bytes = reinterpret_cast<const unsigned char*> (data);
    std::string clean;
    clean.reserve (numBytes + 16);
    for (size_t i = 0; i < numBytes;)
    {
        if (const auto length = validSequenceAt (bytes, numBytes, i))
        {
            clean.append (data + i, length);
            i += length;
        }
        else
        {
            // Only one byte is skipped, so a good character right after a broken one survives: e2
            // 82 41 gives two U+FFFD and then "A".
            clean.append ("\xef\xbf\xbd");
            ++i;
        }
    }
    return juce::String::fromUTF8 (clean.data(), (int) clean.size());
}

void ClaudeCodeOutput::append (const char* data, size_t numBytes, const LineSink& onLine)
{
    const auto* end = data + numBytes;
    while (data < end)
    {
        const auto* feed = std::find (data, end, '\n');
        if (! overlong)
        {
            // pending never grows past maxLineBytes, so this cannot wrap below zero. A line that
            // fills it exactly is not yet overlong; the next byte before the line feed makes it
            // so.
            const auto room = maxLineBytes - pending.size();
            const auto length = (size_t) (feed - data);
            pending.append (data, std::min (length, room));
            overlong = length > room;
        }
        // No line feed in the rest: the part stays in pending for the next append or for finish.
        if (feed == end)
            return;
        emit (onLine);
        data = feed + 1;
    }
}

void ClaudeCodeOutput::finish (const LineSink& onLine)
{
    if (! pending.empty())
        emit (onLine);
}

void ClaudeCodeOutput::emit (const LineSink& onLine)
{
    // An overlong line is handed on as well, cut to its first maxLineBytes bytes.
    const auto line = textFromUtf8 (pending.data(), pending.size()).trimEnd();
    pending.clear();
    overlong = false;
    if (line.isNotEmpty())
        onLine (line);
}
