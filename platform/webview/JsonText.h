// Strict JSON text of a framework value, for everything the native side sends
// to a page. The framework's own writer puts out U+0007 as "\a" and an
// undefined value as "undefined", neither of which is JSON; here every value
// that has no JSON form (undefined, binary data, methods, other objects,
// non-finite numbers) is written as null, and U+2028 and U+2029 are escaped so
// the text is also a valid script literal.
#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace jsonText
{
// The value as JSON text, UTF-8.
std::string fromVar (const juce::var& value);

// The text as a quoted JSON string (and script string literal), UTF-8.
std::string quoted (const std::string& utf8);
} // namespace jsonText
