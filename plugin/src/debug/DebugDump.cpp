#include "DebugDump.h"

#include "FileReplacer.h"
#include "LiveBridge.h"
#include "PeerRegistry.h"
#include "SnapshotStore.h"
#include "TessivaAudioProcessor.h"

namespace
{
// Every line end made CR LF, whatever the text had.
bool replaceWithCrLfText (const juce::File& file, const juce::String& text)
{
    const auto bytes = text.replace ("\r\n", "\n").replace ("\n", "\r\n").toStdString();
    return FileReplacer::replace (file, bytes.data(), bytes.size());
}

// Replaced whole, so a second dump within the same second leaves no old bytes.
// The picture is opaque: written without its alpha, a quarter less to pack.
bool writePng (const juce::File& file, const juce::Image& picture)
{
    juce::MemoryOutputStream png (16384);
    if (! juce::PNGImageFormat().writeImageToStream (picture.convertedToFormat (juce::Image::RGB), png))
        return false;
    return FileReplacer::replace (file, png.getData(), png.getDataSize());
}
} // namespace

namespace debugDump
{
juce::File debugFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Morvenix")
        .getChildFile ("Tessiva")
        .getChildFile ("debug");
}

juce::String folderName (const juce::Time& now, const juce::String& instanceName)
{
    return now.formatted ("%Y%m%d-%H%M%S") + "-" + legalSnapshotName (instanceName);
}

juce::String traceText (const TraceLines& editorLines, const juce::StringArray& bridgeLines)
{
    juce::StringArray lines;
    for (const auto& line : editorLines)
        lines.add ("editor  " + line);
    for (const auto& line : bridgeLines)
        lines.add ("bridge  " + line);
    lines.sort (false);
    return lines.isEmpty() ? juce::String() : lines.joinIntoString ("\n") + "\n";
}

juce::var write (const DebugDumpSources& sources, const juce::var& page, const juce::File& root, const juce::Time& now,
                 const std::function<void (const juce::String&)>& addTrace)
{
    auto& processor = sources.state.processor;
    const auto folder = root.getChildFile (folderName (now, PeerRegistry::getInstance().getInstanceName (processor.registrySlot)));
    auto* answer = new juce::DynamicObject();
    juce::var result (answer);

    if (const auto made = folder.createDirectory(); made.failed())
    {
        answer->setProperty ("ok", false);
        answer->setProperty ("error", "Could not create " + folder.getFullPathName() + ": " + made.getErrorMessage());
        return result;
    }

    juce::Array<juce::var> files;
    const auto picture = sources.windowPicture ? sources.windowPicture() : juce::Image();
    const auto screenshot = folder.getChildFile ("screenshot.png");
    if (! picture.isValid())
        screenshot.deleteFile(); // a picture an earlier dump of this second left is not this dump's
    else if (writePng (screenshot, picture))
        files.add ("screenshot.png");

    const auto state = debugStateObject (sources.state, page);
    if (replaceWithCrLfText (folder.getChildFile ("state.json"), juce::JSON::toString (state, false, 15)))
        files.add ("state.json");

    // getTrace copies the bridge's lines under its information lock; the
    // files are written after it is released.
    const auto bridgeLines = sources.state.bridge != nullptr ? sources.state.bridge->getTrace() : juce::StringArray();
    if (replaceWithCrLfText (folder.getChildFile ("trace.txt"), traceText (sources.editorTrace, bridgeLines)))
        files.add ("trace.txt");

    if (addTrace)
        addTrace ("debug dump -> " + folder.getFullPathName());

    answer->setProperty ("ok", true);
    answer->setProperty ("dir", folder.getFullPathName());
    answer->setProperty ("files", files);
    answer->setProperty ("screenshot", picture.isValid());
    return result;
}
} // namespace debugDump
