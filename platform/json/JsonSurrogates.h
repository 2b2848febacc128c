// Escaped surrogate pairs in JSON text, made readable for the framework.
//
// Python's JSON writer escapes every character beyond the Basic Multilingual
// Plane (an emoji in a track name) as a pair of "\ud83c\udfb9" escapes. The
// framework's reader turns each half into a character of its own, which is
// not valid UTF-8, so the name would reach the page garbled. Here each pair
// becomes the character's own UTF-8 bytes before the text is parsed, and a
// lone half becomes U+FFFD.
#pragma once

#include <cstddef>
#include <string>

struct JsonSurrogates
{
    /** True when the text holds a "\u" escape of a surrogate half. */
    static bool present (const char* text, size_t numBytes);

    /** The text with every escaped surrogate written as UTF-8; all else as it was. */
    static std::string combine (const char* text, size_t numBytes);
};
