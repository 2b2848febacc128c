/*
 * Reads typed options out of a call's first argument. Each getter looks its key up through find,
 * so a missing argument, a missing key and a method all end as an empty result; the number getters
 * then convert what was found and clamp it to the caller's range.
 */
#include "NativeOptions.h"

#include <cmath>

NativeOptions::NativeOptions (const juce::Array<juce::var>& args)
{
    // The pointer is borrowed: the caller's arguments must keep the object alive while this reader
    // is in use.
    if (! args.isEmpty() && args.getReference (0).isObject())
        object = args.getReference (0).getDynamicObject();
}

const juce::var* NativeOptions::find (const juce::Identifier& key) const
{
    if (object == nullptr)
        return nullptr;
    const auto* value = object->getProperties().getVarPointer (key);
    return value != nullptr && ! value->isMethod() ? value : nullptr;
}

std::optional<int> NativeOptions::getInt (const juce::Identifier& key, int lo, int hi) const
{
    const auto* value = find (key);
    return value != nullptr ? clampedInt (*value, lo, hi) : std::nullopt;
}

std::optional<double> NativeOptions::getDouble (const juce::Identifier& key, double lo, double hi) const
{
    const auto* value = find (key);
    if (value == nullptr)
        return std::nullopt;
    const auto number = numberOf (*value);
    return number ? std::optional<double> (juce::jlimit (lo, hi, *number)) : std::nullopt;
}

std::optional<bool> NativeOptions::getBool (const juce::Identifier& key) const
{
    const auto* value = find (key);
    return value != nullptr ? std::optional<bool> ((bool) *value) : std::nullopt;
}

std::optional<double> numberOf (const juce::var& value)
{
    // Strings go through the double reader, whose result cannot overflow.
    const double number = value.isInt64() ? (double) (juce::int64) value : (double) value;
    return std::isnan (number) ? std::nullopt : std::optional<double> (number);
}

std::optional<int> clampedInt (const juce::var& value, int lo, int hi)
{
    // Null and undefined count as 0 before the clamp, so a range of 1 to 8 turns null into 1.
    if (value.isInt() || value.isBool() || value.isVoid() || value.isUndefined())
        return juce::jlimit (lo, hi, (int) value);
    const auto number = numberOf (value);
    return number ? clampedInt (*number, lo, hi) : std::nullopt;
}

std::optional<int> clampedInt (double value, int lo, int hi)
{
    // NaN would pass through jlimit unchanged, and converting it to int is undefined.
    if (std::isnan (value))
        return std::nullopt;
    return (int) std::trunc (juce::jlimit ((double) lo, (double) hi, value));
}
