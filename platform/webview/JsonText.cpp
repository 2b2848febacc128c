/*
 * Turns a value tree or a piece of UTF-8 into JSON text by appending to one growing std::string.
 * fromVar walks the tree through appendValue, which calls itself for array items and property
 * values and hands text to appendQuoted and doubles to appendNumber; quoted goes straight to
 * appendQuoted. Nothing is kept between calls, and nothing reports an error: what cannot be
 * written becomes null, and bytes that are not UTF-8 become U+FFFD.
 */
#include "JsonText.h"

#include "Utf8.h"

#include <charconv>
#include <cmath>

namespace
{
// Works on a byte count, not on a terminator. The switch sees just the bytes that plain rejects:
// quote, backslash, control characters and bytes from 0x80 up.
void appendQuoted (std::string& out, const char* text, std::size_t size)
{
    static const char* hex = "0123456789abcdef";
    // Most text needs no escape at all (the events' Base64 arrays are
    // hundreds of kilobytes a second): runs of it are copied whole.
    const auto plain = [] (unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; };
    out.push_back ('"');
    for (std::size_t i = 0; i < size; ++i)
    {
        if (plain ((unsigned char) text[i]))
        {
            std::size_t end = i + 1;
            while (end < size && plain ((unsigned char) text[end]))
                ++end;
            out.append (text + i, end - i);
            // Leaves i on the last byte copied, because the loop adds one: for abc and a newline,
            // end is 3, i becomes 2, and the next round starts at the newline.
            i = end - 1;
            continue;
        }
        const auto c = (unsigned char) text[i];
        switch (c)
        {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20)
                {
                    out += "\\u00";
                    out.push_back (hex[c >> 4]);
                    out.push_back (hex[c & 15]);
                }
                else if (const auto length = utf8::sequenceLength ((const unsigned char*) text + i, size - i); length == 0)
                {
                    // The page is always sent valid UTF-8: a surrogate half (the
                    // framework's reading of a lone "\\ud83c") becomes one U+FFFD,
                    // and so does every other byte that starts no character.
                    if (c == 0xed && i + 2 < size && ((unsigned char) text[i + 1] & 0xe0) == 0xa0
                        && ((unsigned char) text[i + 2] & 0xc0) == 0x80)
                        i += 2;
                    out += "\xef\xbf\xbd";
                }
                else if (c == 0xe2 && (unsigned char) text[i + 1] == 0x80
                         && ((unsigned char) text[i + 2] == 0xa8 || (unsigned char) text[i + 2] == 0xa9))
                {
                    // U+2028 and U+2029 end a line in older script engines.
                    out += (unsigned char) text[i + 2] == 0xa8 ? "\\u2028" : "\\u2029";
                    i += 2;
                }
                else
                {
                    out.append (text + i, length);
                    // The loop's own step covers the last byte: a two-byte character moves i by 1
                    // here and by 1 there.
                    i += length - 1;
                }
        }
    }
    out.push_back ('"');
}

void appendNumber (std::string& out, double value)
{
    // JSON has no form for infinity or NaN, while to_chars would write inf or nan.
    if (! std::isfinite (value))
    {
        out += "null";
        return;
    }
    char buffer[32];
    // Writes the shortest digits that read back as the same double, whatever the locale: 0.1 stays
    // 0.1 and 2.0 becomes 2. The longest such text has 24 characters, so 32 bytes hold it.
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value);
    out.append (buffer, result.ptr);
}

// Deeper than any real payload; stops a value that contains itself.
constexpr int maxDepth = 256;

// The outermost value has depth 0, so 257 nested levels are written and whatever lies at depth 257
// becomes null; the brackets around it still close, and the text stays valid JSON.
void appendValue (std::string& out, const juce::var& value, int depth = 0)
{
    if (depth > maxDepth)
        out += "null";
    else if (value.isBool())
        out += (bool) value ? "true" : "false";
    else if (value.isInt() || value.isInt64())
        out += std::to_string ((juce::int64) value);
    else if (value.isDouble())
        appendNumber (out, (double) value);
    else if (value.isString())
    {
        const auto text = value.toString().toRawUTF8();
        appendQuoted (out, text, std::strlen (text));
    }
    else if (const auto* array = value.getArray())
    {
        out.push_back ('[');
        for (int i = 0; i < array->size(); ++i)
        {
            if (i > 0)
                out.push_back (',');
            appendValue (out, array->getReference (i), depth + 1);
        }
        out.push_back (']');
    }
    else if (auto* object = value.getDynamicObject())
    {
        out.push_back ('{');
        bool first = true;
        for (const auto& property : object->getProperties())
        {
            if (! first)
                out.push_back (',');
            first = false;
            const auto name = property.name.toString().toRawUTF8();
            appendQuoted (out, name, std::strlen (name));
            out.push_back (':');
            appendValue (out, property.value, depth + 1);
        }
        out.push_back ('}');
    }
    else
    {
        out += "null"; // undefined, void, binary data, methods
    }
}
} // namespace

namespace jsonText
{
std::string fromVar (const juce::var& value)
{
    std::string out;
    appendValue (out, value);
    return out;
}

std::string quoted (const std::string& utf8)
{
    std::string out;
    out.reserve (utf8.size() + 16);
    appendQuoted (out, utf8.data(), utf8.size());
    return out;
}
} // namespace jsonText
