/*
 * Picks the page's request by its "action" text, runs the matching callback from the editor or
 * opens a dump folder, and completes the call once on each path. An option that is absent reads as
 * empty text, which openDumpFolder refuses as a folder.
 */
#include "DebugHandler.h"

#include "FolderOpener.h"
#include "SafeRelativePath.h"
#include "native/NativeOptions.h"

namespace
{
// A page trace is one line of bounded length.
constexpr int pageTraceMaxLength = 2000;
constexpr int dirMaxLength = 4096;

juce::String textOption (const NativeOptions& options, const char* key)
{
    const auto* value = options.find (key);
    return value != nullptr ? value->toString() : juce::String();
}

juce::String oneLine (const juce::String& text)
{
    // Cut first, then each CR or LF becomes one space, so the length cannot grow past 2000:
    // "a\r\nb" turns into "a  b".
    return text.substring (0, pageTraceMaxLength).replaceCharacters ("\r\n", "  ");
}
} // namespace

namespace native
{
bool openDumpFolder (const juce::File& debugFolder, const juce::String& dir)
{
    // Tested before the juce::File is made, since its constructor expects an absolute path.
    if (dir.isEmpty() || dir.length() > dirMaxLength || ! juce::File::isAbsolutePath (dir))
        return false;
    const juce::File folder (dir);
    if (! folder.isDirectory() || ! liesInsideFolder (realPathOf (debugFolder), folder, false))
        return false;
    // The desktop's opener cannot select an item: the folder itself opens.
    return openFolderInFileBrowser (folder);
}

void handleDebug (const juce::Array<juce::var>& args, NativeFunctionCompletion complete, const DebugActions& actions)
{
    const NativeOptions options (args);
    const auto action = textOption (options, "action");

    if (action == "trace")
    {
        if (actions.addTrace)
            actions.addTrace ("page    " + oneLine (textOption (options, "line")));
        return complete (true);
    }
    // With no dump callback set, the call falls through to the unknown-action answer.
    if (action == "dump" && actions.dump)
    {
        const auto* page = options.find ("page");
        return complete (actions.dump (page != nullptr ? *page : juce::var()));
    }
    if (action == "open")
    {
        // The result is dropped: the page gets true after a refusal too.
        openDumpFolder (actions.debugFolder, textOption (options, "dir"));
        return complete (true);
    }
    complete ("Unknown action: " + action);
}
} // namespace native
