// live-bridge.json: the bridge's port and the configured Remote Scripts folder.
//
//     {
//       "port": 9879,
//       "scriptDir": ""
//     }
//
// Multi-line, two-space indent, CR LF line ends; an empty "scriptDir" means the
// default folder. The bridge keeps the values; this reads and writes the file.
#pragma once

#include <juce_core/juce_core.h>

struct BridgeSettings
{
    static constexpr int defaultPort = 9879;
    static constexpr int minPort = 1024;
    static constexpr int maxPort = 65535;

    /** live-bridge.json in the user's application-data folder, under Morvenix/Tessiva. */
    static juce::File getSettingsFile();

    /** A value as a port: converted to an integer (null and non-numbers give 0), then clamped. */
    static int toPort (const juce::var& value);

    /** A configured folder must be a full path: a relative one would land
        wherever the program happens to run. */
    static bool isUsableScriptDir (const juce::String& path);

    /** The file's object; void when the file is missing, unreadable or not a JSON object. */
    static juce::var read (const juce::File& file);

    /** Writes the file through a temporary file; the previous file stays when that fails. */
    static bool write (const juce::File& file, int port, const juce::File& scriptDir);
};
