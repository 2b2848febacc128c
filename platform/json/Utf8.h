// Well-formed UTF-8 as the Unicode standard defines it. The framework's own
// check lets surrogates through (its reading of a lone "\ud83c" escape),
// which a page's decoder then refuses.
#pragma once

#include <cstddef>

namespace utf8
{
// The length of the well-formed sequence at text, whose first byte is 0x80
// or above, or 0. Overlong forms, surrogates and code points beyond U+10FFFF
// are not well formed.
std::size_t sequenceLength (const unsigned char* text, std::size_t available) noexcept;

bool isWellFormed (const char* text, std::size_t numBytes) noexcept;
} // namespace utf8
