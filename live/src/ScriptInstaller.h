// The Remote Script the plug-in carries, its version, and its installation
// as Remote Scripts/TessivaLive/__init__.py in Live's User Library.
#pragma once

#include <juce_core/juce_core.h>

struct ScriptInstaller
{
    /** Documents/Ableton/User Library/Remote Scripts. */
    static juce::File defaultScriptDir();

    /** The installed script inside a Remote Scripts folder. */
    static juce::File installedScriptFile (const juce::File& scriptDir);

    /** The carried script's bytes and their count; null and 0 when this build carries none. */
    static const char* findBundledScript (int& numBytes);

    /** The version a script text declares in its BRIDGE_VERSION line, or the empty text. */
    static juce::String parseBridgeVersion (const juce::String& text);

    /** The carried script's version; empty when none is carried. */
    static juce::String bundledVersion();

    /** Empty when no script is installed, "unknown" when it declares no version, else its version. */
    static juce::String installedVersion (const juce::File& scriptDir);

    /** Installs the carried script into scriptDir; false with a sentence in error. */
    static bool install (const juce::File& scriptDir, juce::String& error);
};
