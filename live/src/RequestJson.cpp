/*
 * Builds the request by appending to a single string: write picks the form of a value, and arrays
 * and objects call it again for what they contain. Property names and texts both pass through
 * writeString, which escapes line breaks and everything outside ASCII, so the request stays on one
 * line and its bytes are valid UTF-8.
 */
#include "RequestJson.h"

#include <cmath>

namespace
{
void writeEscape (std::string& out, uint32_t unit)
{
    static const char* const hex = "0123456789abcdef";
    const char escape[] = { '\\', 'u', hex[(unit >> 12) & 15], hex[(unit >> 8) & 15],
                            hex[(unit >> 4) & 15], hex[unit & 15] };
    out.append (escape, sizeof (escape));
}

void writeObject (std::string& out, juce::DynamicObject& object)
{
    const auto& properties = object.getProperties();
    out += '{';
    for (int i = 0; i < properties.size(); ++i)
    {
        if (i > 0)
            out += ", ";
        RequestJson::writeString (out, properties.getName (i).toString());
        out += ": ";
        RequestJson::write (out, properties.getValueAt (i));
    }
    out += '}';
}
} // namespace

std::string RequestJson::build (const juce::String& type, const juce::var& params)
{
    std::string out;
    out += "{\"type\": ";
    writeString (out, type);
    out += ", \"params\": ";
    // Void params, arrays and plain values give no dynamic object here, so the receiver finds an
    // object under "params" in every case.
    if (auto* object = params.getDynamicObject())
        writeObject (out, *object);
    else
        out += "{}";
    out += '}';
    return out;
}

void RequestJson::write (std::string& out, const juce::var& value)
{
    // Numbers go out as the var prints them, except NaN and the infinities: JSON has no text for
    // those, so they become null.
    if (value.isString())
        writeString (out, value.toString());
    else if (value.isBool())
        out += static_cast<bool> (value) ? "true" : "false";
    else if (value.isInt() || value.isInt64())
        out += value.toString().toStdString();
    else if (value.isDouble())
        out += std::isfinite (static_cast<double> (value)) ? value.toString().toStdString() : "null";
    else if (auto* array = value.getArray())
    {
        out += '[';
        for (int i = 0; i < array->size(); ++i)
        {
            if (i > 0)
                out += ", ";
            write (out, array->getReference (i));
        }
        out += ']';
    }
    else if (auto* object = value.getDynamicObject())
        writeObject (out, *object);
    else
        out += "null"; // void, undefined, binary data, methods, other objects
}

void RequestJson::writeString (std::string& out, const juce::String& text)
{
    out += '"';
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        // Advances by whole characters, not bytes, so c is a full code point and may lie above
        // 0xffff.
        const auto c = (uint32_t) p.getAndAdvance();
        switch (c)
        {
            case '"':  out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            default:
                // Printable ASCII goes out unchanged; the remaining control characters and 127 are
                // escaped below.
                if (c >= 32 && c < 127)
                    out += (char) c;
                else if (c >= 0x10000)
                {
                    writeEscape (out, 0xd800 + ((c - 0x10000) >> 10));
                    writeEscape (out, 0xdc00 + ((c - 0x10000) & 0x3ff));
                }
                else
                    writeEscape (out, c);
                break;
        }
    }
    out += '"';
}
