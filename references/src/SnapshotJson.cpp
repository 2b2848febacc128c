/*
 * Converts a snapshot to JSON and back. For writing, snapshotToJson builds an object with the
 * arrays as Base64 text, and snapshotFileText prints that object member by member, choosing the
 * form by each value's type. Reading is lenient: a member that is missing or unusable falls back
 * to a default or to empty, and only the final isValidSnapshot decides whether the record counts.
 * The target is overwritten along the way, so after a false result from a JSON object its contents
 * must not be used.
 */
#include "SnapshotJson.h"

#include "events/FloatsBase64.h"
#include "JsonText.h"
#include "SnapshotArrays.h"
#include "native/NativeOptions.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace
{
juce::String base64Of (const std::vector<float>& values)
{
    return floatsToBase64 (values.data(), values.size());
}

// A finite number of the member, else nothing (missing, NaN, infinite, not a number).
std::optional<double> finiteMember (juce::DynamicObject& object, const juce::Identifier& key)
{
    const auto* value = object.getProperties().getVarPointer (key);
    // A var can also hold a native function, which is treated here as absent.
    if (value == nullptr || value->isMethod())
        return std::nullopt;
    const auto number = numberOf (*value);
    return number && std::isfinite (*number) ? number : std::nullopt;
}

float figure (juce::DynamicObject& object, const juce::Identifier& key, float fallback)
{
    constexpr double largest = std::numeric_limits<float>::max();
    const auto number = finiteMember (object, key);
    // Converting a double outside the float range is undefined, so 1e300 becomes the largest float
    // instead.
    return number ? (float) juce::jlimit (-largest, largest, *number) : fallback;
}

juce::String text (juce::DynamicObject& object, const juce::Identifier& key)
{
    // A missing member gives a void var, which textOfValue turns into empty text.
    return textOfValue (object.getProperty (key));
}

// At most 15 decimal places, trailing zeros dropped: a float widened to a
// double reads back as the same float.
void appendNumber (std::string& out, double value)
{
    if (! std::isfinite (value))
    {
        out += "null";
        return;
    }
    // Room for the longest case: a sign, 309 digits, the point and 15 decimals make 326
    // characters, so the conversion cannot run out of space.
    char buffer[400];
    const auto end = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::fixed, 15).ptr;
    std::string number (buffer, end);
    if (number.find ('.') != std::string::npos)
    {
        // 0.500000000000000 becomes 0.5; a whole number such as 48000 loses its point as well.
        number.erase (number.find_last_not_of ('0') + 1);
        if (number.back() == '.')
            number.pop_back();
    }
    // A negative value too small for 15 decimals shrinks to "-0" and is written as plain 0.
    out += number == "-0" ? "0" : number;
}
} // namespace

// Only text and numbers have a text form here; booleans, arrays, objects and void give empty text.
juce::String textOfValue (const juce::var& value)
{
    if (value.isString() || value.isInt() || value.isInt64() || value.isDouble())
        return value.toString();
    return {};
}

bool isValidSnapshot (const Snapshot& s)
{
    // The space arrays are not tested, so a record without them is still valid. A NaN sample rate
    // fails its comparison.
    return s.name.isNotEmpty() && s.spectrum.size() >= 3 && s.block > 0 && s.sampleRate > 0.0;
}

juce::var snapshotToJson (const Snapshot& s)
{
    auto* object = new juce::DynamicObject();
    juce::var result (object);
    object->setProperty ("name", s.name);
    object->setProperty ("created", s.created);
    object->setProperty ("sampleRate", s.sampleRate);
    // Kept as an int, which snapshotFileText writes without going through appendNumber.
    object->setProperty ("block", s.block);
    object->setProperty ("spectrum", base64Of (s.spectrum));
    object->setProperty ("spaceL", base64Of (s.spaceL));
    object->setProperty ("spaceR", base64Of (s.spaceR));
    object->setProperty ("lufsI", (double) s.lufsI);
    object->setProperty ("lufsS", (double) s.lufsS);
    object->setProperty ("lra", (double) s.lra);
    object->setProperty ("truePeak", (double) s.truePeak);
    object->setProperty ("rms", (double) s.rms);
    object->setProperty ("peak", (double) s.peak);
    object->setProperty ("correlation", (double) s.correlation);
    object->setProperty ("source", s.source);
    return result;
}

bool snapshotFromJson (const juce::var& value, Snapshot& into)
{
    auto* object = value.getDynamicObject();
    if (object == nullptr)
        return false;

    const Snapshot defaults;
    into.name = text (*object, "name");
    into.created = text (*object, "created");
    into.source = text (*object, "source");
    into.sampleRate = finiteMember (*object, "sampleRate").value_or (defaults.sampleRate);
    // Past any real FFT size, and never past what an int holds.
    const auto block = finiteMember (*object, "block");
    // The lower limit of -1 keeps a negative size negative, so it fails the block > 0 test; 0.5 is
    // cut to 0 and fails as well.
    into.block = block ? (int) juce::jlimit (-1.0, (double) (1 << 30), *block) : defaults.block;
    // Damaged Base64 gives an empty array. For the spectrum that makes the record invalid; for the
    // space arrays it does not.
    into.spectrum = base64ToFloats (text (*object, "spectrum"));
    into.spaceL = base64ToFloats (text (*object, "spaceL"));
    into.spaceR = base64ToFloats (text (*object, "spaceR"));
    into.lufsI = figure (*object, "lufsI", defaults.lufsI);
    into.lufsS = figure (*object, "lufsS", defaults.lufsS);
    into.lra = figure (*object, "lra", defaults.lra);
    into.truePeak = figure (*object, "truePeak", defaults.truePeak);
    into.rms = figure (*object, "rms", defaults.rms);
    into.peak = figure (*object, "peak", defaults.peak);
    into.correlation = figure (*object, "correlation", defaults.correlation);
    return isValidSnapshot (into);
}

std::string snapshotFileText (const Snapshot& snapshot)
{
    // The framework's writer would put a control character such as U+0007 out
    // as "\a", which no JSON reader takes: strings go through the strict
    // writer, numbers through the decimal limit above.
    const auto json = snapshotToJson (snapshot);
    std::string out = "{";
    bool first = true;
    // Properties keep the order in which they were set, so the file's order is that of
    // snapshotToJson.
    for (const auto& member : json.getDynamicObject()->getProperties())
    {
        // The comma goes before each later member, so none is left after the last.
        out += first ? "\r\n  " : ",\r\n  ";
        first = false;
        out += jsonText::quoted (member.name.toString().toStdString());
        out += ": ";
        // Anything that is neither a double nor an int is written as quoted text. A boolean or
        // 64-bit member added to snapshotToJson would need its own branch to come out unquoted.
        if (member.value.isDouble())
            appendNumber (out, (double) member.value);
        else if (member.value.isInt())
            out += std::to_string ((int) member.value);
        else
            out += jsonText::quoted (member.value.toString().toStdString());
    }
    out += "\r\n}";
    return out;
}

juce::String snapshotCreatedNow()
{
    // Local time with its UTC offset, in the ISO 8601 form with separators.
    return juce::Time::getCurrentTime().toISO8601 (true);
}
