// The text of a Live command request: {"type": ..., "params": {...}} on one line.
//
// Written like the framework's single-line JSON (a blank after each colon and
// comma, non-ASCII characters as \u escapes, doubles as the framework prints
// them) but valid for every value, where the framework writes U+0007 as "\a"
// and undefined, binary or foreign values as text that is not JSON.
#pragma once

#include <juce_core/juce_core.h>

#include <string>

struct RequestJson
{
    /** The request text as UTF-8 bytes; params that are not an object go out as {}. */
    static std::string build (const juce::String& type, const juce::var& params);

    /** One value in the same single-line form. */
    static void write (std::string& out, const juce::var& value);

    static void writeString (std::string& out, const juce::String& text);
};
