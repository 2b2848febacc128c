/*
 * Keeps the bridge's port and script folder in a small JSON file under the user's application-data
 * folder. read checks the size and shape of the file but not its values, which callers put through
 * toPort and isUsableScriptDir. write builds the text and leaves the swap onto the old file to
 * FileReplacer.
 */
#include "BridgeSettings.h"

#include "FileReplacer.h"
#include "JsonInput.h"

#include <cmath>

juce::File BridgeSettings::getSettingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Morvenix")
        .getChildFile ("Tessiva")
        .getChildFile ("live-bridge.json");
}

int BridgeSettings::toPort (const juce::var& value)
{
    // A value that matches no branch stays 0 and is clamped to 1024, as 80 would be; 70000 becomes
    // 65535.
    double n = 0.0;
    if (value.isString())
        n = (double) value.toString().getLargeIntValue();
    else if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
        n = static_cast<double> (value); // clamped first: a huge number must not wrap into range

    if (! std::isfinite (n))
        n = 0.0;
    return (int) juce::jlimit ((double) minPort, (double) maxPort, n);
}

bool BridgeSettings::isUsableScriptDir (const juce::String& path)
{
    return juce::File::isAbsolutePath (path);
}

juce::var BridgeSettings::read (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};

    // The size is tested before loading, so an oversized file is not read into memory.
    juce::MemoryBlock bytes;
    juce::var parsed;
    if (file.getSize() > (juce::int64) jsonInput::maxBytes || ! file.loadFileAsData (bytes)
        || jsonInput::parse (static_cast<const char*> (bytes.getData()), bytes.getSize(), parsed).failed()
        || ! parsed.isObject())
        return {};
    return parsed;
}

bool BridgeSettings::write (const juce::File& file, int port, const juce::File& scriptDir)
{
    // The juce::var made from this pointer below takes ownership, so nothing deletes it here.
    auto* object = new juce::DynamicObject();
    object->setProperty ("port", port);
    object->setProperty ("scriptDir", scriptDir == juce::File() ? juce::String() : scriptDir.getFullPathName());

    // The framework's own line ends vary with its settings; the file always has CR LF.
    const auto text = juce::JSON::toString (juce::var (object), false, 15)
                          .replace ("\r\n", "\n")
                          .replace ("\n", "\r\n");

    if (! file.getParentDirectory().createDirectory())
        return false;

    const auto bytes = text.toStdString();
    return FileReplacer::replace (file, bytes.data(), bytes.size());
}
