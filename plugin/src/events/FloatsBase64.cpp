/*
 * Encodes in two passes: floats to bytes, then three bytes at a time to four characters, with a
 * padded group for any remainder. Null or empty input gives an empty string.
 */
#include "FloatsBase64.h"

#include <cstdint>
#include <cstring>
#include <vector>

juce::String floatsToBase64 (const float* values, size_t count)
{
    if (values == nullptr || count == 0)
        return {};

    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

    // The bytes in little-endian order whatever the machine's own order is.
    const size_t byteCount = count * 4;
    std::vector<uint8_t> bytes (byteCount);
    for (size_t i = 0; i < count; ++i)
    {
        uint32_t bits = 0;
        // Copies the bit pattern; reading the float through an integer pointer would be undefined
        // behaviour.
        std::memcpy (&bits, values + i, sizeof bits);
        bytes[i * 4] = (uint8_t) bits;
        bytes[i * 4 + 1] = (uint8_t) (bits >> 8);
        bytes[i * 4 + 2] = (uint8_t) (bits >> 16);
        bytes[i * 4 + 3] = (uint8_t) (bits >> 24);
    }

    // Rounds up to whole groups: 2 floats are 8 bytes and need (8 + 2) / 3 * 4 = 12 characters.
    std::vector<char> text ((byteCount + 2) / 3 * 4);
    char* out = text.data();
    size_t i = 0;
    for (; i + 3 <= byteCount; i += 3)
    {
        const uint32_t group = (uint32_t) bytes[i] << 16 | (uint32_t) bytes[i + 1] << 8 | bytes[i + 2];
        *out++ = alphabet[(group >> 18) & 63];
        *out++ = alphabet[(group >> 12) & 63];
        *out++ = alphabet[(group >> 6) & 63];
        *out++ = alphabet[group & 63];
    }
    // One or two bytes remain: a single float leaves 1 and ends in "==", two floats leave 2 and
    // end in "=".
    if (const size_t left = byteCount - i; left > 0)
    {
        const uint32_t group = (uint32_t) bytes[i] << 16 | (left > 1 ? (uint32_t) bytes[i + 1] << 8 : 0u);
        *out++ = alphabet[(group >> 18) & 63];
        *out++ = alphabet[(group >> 12) & 63];
        *out++ = left > 1 ? alphabet[(group >> 6) & 63] : '=';
        *out++ = '=';
    }
    // Same-type pointers: the framework copies the text in one go.
    return juce::String (juce::CharPointer_UTF8 (text.data()), juce::CharPointer_UTF8 (out));
}
