/*
 * Writes the script embedded in the binary into a Remote Scripts folder and reads the version of
 * the carried and the installed copy with the same text search, so that the two can be compared.
 * Installing and looking up build their path from the same constants. Nothing is cached: a version
 * asked for after an install comes from the file now on disk.
 */
#include "ScriptInstaller.h"

#include "FileReplacer.h"
#include "LiveScriptAssets.h"

#include <cstring>

namespace
{
constexpr const char* scriptFolderName = "TessivaLive";
constexpr const char* scriptFileName = "__init__.py";
// Includes the opening quote, so the version begins right behind the marker.
constexpr const char* versionMarker = "BRIDGE_VERSION = \"";
} // namespace

juce::File ScriptInstaller::defaultScriptDir()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("Ableton")
        .getChildFile ("User Library")
        .getChildFile ("Remote Scripts");
}

juce::File ScriptInstaller::installedScriptFile (const juce::File& scriptDir)
{
    return scriptDir.getChildFile (scriptFolderName).getChildFile (scriptFileName);
}

const char* ScriptInstaller::findBundledScript (int& numBytes)
{
    // Cleared first, so a script that is not found leaves a count of 0 beside the null pointer.
    numBytes = 0;
    // The two resource lists run in parallel: the position of the file name gives the name to load
    // it by.
    for (int i = 0; i < LiveScriptAssets::namedResourceListSize; ++i)
        if (std::strcmp (LiveScriptAssets::originalFilenames[i], scriptFileName) == 0)
            return LiveScriptAssets::getNamedResource (LiveScriptAssets::namedResourceList[i], numBytes);
    return nullptr;
}

juce::String ScriptInstaller::parseBridgeVersion (const juce::String& text)
{
    const int marker = text.indexOf (versionMarker);
    if (marker < 0)
        return {};

    // A line BRIDGE_VERSION = "1.4" yields 1.4; the first marker in the text counts.
    const auto rest = text.substring (marker + (int) std::strlen (versionMarker));
    return rest.upToFirstOccurrenceOf ("\"", false, false).trim();
}

juce::String ScriptInstaller::bundledVersion()
{
    int numBytes = 0;
    const char* bytes = findBundledScript (numBytes);
    if (bytes == nullptr || numBytes <= 0)
        return {};
    return parseBridgeVersion (juce::String::fromUTF8 (bytes, numBytes));
}

juce::String ScriptInstaller::installedVersion (const juce::File& scriptDir)
{
    // A default File stands for no folder and reads as nothing installed.
    if (scriptDir == juce::File())
        return {};

    const auto file = installedScriptFile (scriptDir);
    if (! file.existsAsFile())
        return {};

    const auto version = parseBridgeVersion (file.loadFileAsString());
    return version.isEmpty() ? juce::String ("unknown") : version;
}

bool ScriptInstaller::install (const juce::File& scriptDir, juce::String& error)
{
    int numBytes = 0;
    const char* bytes = findBundledScript (numBytes);
    // Tested before the disk is touched, so a build without a script leaves no empty folder
    // behind.
    if (bytes == nullptr || numBytes <= 0)
    {
        error = "The bundled script is missing from this build.";
        return false;
    }

    const auto folder = scriptDir.getChildFile (scriptFolderName);
    // Creates missing parents too and succeeds when the folder exists, so a first install and an
    // update take the same path.
    const auto created = folder.createDirectory();
    if (created.failed())
    {
        error = "Could not create " + folder.getFullPathName() + ": " + created.getErrorMessage();
        return false;
    }

    const auto file = folder.getChildFile (scriptFileName);
    // A failed write returns before the compiled copies are removed.
    if (! FileReplacer::replace (file, bytes, (size_t) numBytes))
    {
        error = "Could not write " + file.getFullPathName();
        return false;
    }

    // No compiled copy of the old script may outlive it; a link is removed, never followed.
    folder.getChildFile ("__pycache__").deleteRecursively (false);
    // The outcome of that removal is not looked at; true means the script itself was written.
    return true;
}
