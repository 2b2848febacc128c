// The first argument of a native call, read the one way every handler reads
// it: only when it is an object, only the keys a handler knows, each only when
// present and not a method; numbers are clamped, never rejected.
#pragma once

#include <juce_core/juce_core.h>

#include <optional>

class NativeOptions
{
public:
    explicit NativeOptions (const juce::Array<juce::var>& args);

    // The first argument was an object.
    bool isObject() const { return object != nullptr; }

    // The value under key, or null when the object lacks it (or holds a method there).
    const juce::var* find (const juce::Identifier& key) const;

    std::optional<int> getInt (const juce::Identifier& key, int lo, int hi) const;
    std::optional<double> getDouble (const juce::Identifier& key, double lo, double hi) const;
    std::optional<bool> getBool (const juce::Identifier& key) const;

private:
    juce::DynamicObject* object = nullptr;
};

// The framework's number rules, made safe for values out of range: a number
// is truncated toward zero after clamping, so 1e12 clamps to hi instead of
// overflowing; NaN gives nothing.
std::optional<double> numberOf (const juce::var& value);
std::optional<int> clampedInt (const juce::var& value, int lo, int hi);
std::optional<int> clampedInt (double value, int lo, int hi);
