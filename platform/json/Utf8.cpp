/*
 * Checks UTF-8 in one pass: ASCII is skipped in blocks or singly, and sequenceLength vets each
 * longer sequence and says how far to advance.
 */
#include "Utf8.h"

#include <cstdint>
#include <cstring>

namespace utf8
{
std::size_t sequenceLength (const unsigned char* text, std::size_t available) noexcept
{
    const auto c = text[0];
    // Leads c0 and c1 could only begin overlong forms, f5 and above would pass U+10FFFF, and 80 to
    // bf only continue a sequence.
    const std::size_t length = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
    if (length == 0 || length > available)
        return 0;
    // The second byte's range depends on the lead byte.
    const auto second = text[1];
    // For ed a0 bc, a surrogate, the upper limit is 9f, so a0 is refused.
    const unsigned char low = c == 0xe0 ? 0xa0 : c == 0xf0 ? 0x90 : 0x80;
    const unsigned char high = c == 0xed ? 0x9f : c == 0xf4 ? 0x8f : 0xbf;
    if (second < low || second > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((text[i] & 0xc0) != 0x80)
            return 0;
    return length;
}

bool isWellFormed (const char* text, std::size_t numBytes) noexcept
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (text);
    for (std::size_t i = 0; i < numBytes;)
    {
        // Runs of ASCII, most of any JSON text, eight bytes at a time.
        std::uint64_t word;
        // The mask tests the top bit of all eight bytes at once; memcpy allows any alignment.
        if (i + 8 <= numBytes && (std::memcpy (&word, bytes + i, 8), (word & 0x8080808080808080ull) == 0))
        {
            i += 8;
            continue;
        }
        if (bytes[i] < 0x80)
        {
            ++i;
            continue;
        }
        const auto length = sequenceLength (bytes + i, numBytes - i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}
} // namespace utf8
