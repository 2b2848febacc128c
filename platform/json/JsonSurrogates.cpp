#include "JsonSurrogates.h"

#include <cstdint>

namespace
{
// The value of the four hexadecimal digits at text, or -1.
int hex4 (const char* text, size_t available)
{
    // Covers an escape cut off by the end of the text; the -1 then counts as neither half.
    if (available < 4)
        return -1;
    int value = 0;
    for (int i = 0; i < 4; ++i)
    {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

bool isHigh (int unit) { return unit >= 0xd800 && unit <= 0xdbff; }
bool isLow (int unit)  { return unit >= 0xdc00 && unit <= 0xdfff; }

void appendUtf8 (std::string& out, uint32_t c)
{
    if (c < 0x800)
    {
        out += (char) (0xc0 | (c >> 6));
    }
    else if (c < 0x10000)
    {
        out += (char) (0xe0 | (c >> 12));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
    }
    else
    {
        out += (char) (0xf0 | (c >> 18));
        out += (char) (0x80 | ((c >> 12) & 0x3f));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
    }
    out += (char) (0x80 | (c & 0x3f));
}
} // namespace

bool JsonSurrogates::present (const char* text, size_t numBytes)
{
    for (size_t i = 0; i + 2 < numBytes; ++i)
    {
        if (text[i] != '\\')
            continue;
        // The halves lie in d800 to dfff, so the first digit rules out other escapes cheaply.
        if (text[i + 1] == 'u' && (text[i + 2] == 'd' || text[i + 2] == 'D'))
        {
            const int unit = hex4 (text + i + 2, numBytes - i - 2);
            if (isHigh (unit) || isLow (unit))
                return true;
        }
        ++i; // the escaped character is never the start of another escape
    }
    return false;
}

std::string JsonSurrogates::combine (const char* text, size_t numBytes)
{
    std::string out;
    // Enough for the whole result: the twelve bytes of a pair shrink to four, the six of a lone
    // half to three.
    out.reserve (numBytes);
    for (size_t i = 0; i < numBytes; ++i)
    {
        if (text[i] != '\\' || i + 1 >= numBytes)
        {
            out += text[i];
            continue;
        }

        const int unit = text[i + 1] == 'u' ? hex4 (text + i + 2, numBytes - i - 2) : -1;
        if (! isHigh (unit) && ! isLow (unit))
        {
            // Any other escape, "\\" included, stays as it was.
            out.append (text + i, 2);
            ++i;
            continue;
        }

        const bool paired = isHigh (unit) && i + 7 < numBytes && text[i + 6] == '\\' && text[i + 7] == 'u'
                         && isLow (hex4 (text + i + 8, numBytes - i - 8));
        if (paired)
        {
            const int low = hex4 (text + i + 8, numBytes - i - 8);
            appendUtf8 (out, 0x10000u + ((uint32_t) (unit - 0xd800) << 10) + (uint32_t) (low - 0xdc00));
            // Eleven here and one from the loop pass the pair's twelve characters.
            i += 11;
        }
        else
        {
            appendUtf8 (out, 0xfffd);
            // Passes this half's six characters alone, so an escape after it is judged on its own.
            i += 5;
        }
    }
    return out;
}
