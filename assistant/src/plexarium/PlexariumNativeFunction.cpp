/*
 * Serves the page's requests on the exchange folders. The arguments become named options; these
 * pick a folder, then a file in it, and the action runs on that file. Each path through the
 * handler completes the call once, with an object whose ok property tells success from failure.
 */
#include "PlexariumNativeFunction.h"

#include "PlexariumFiles.h"
#include "native/NativeOptions.h"

namespace
{
// An absent option reads as an empty string, so a call without an action or file ends in one of
// the refusals below.
juce::String textOf (const NativeOptions& options, const char* key)
{
    const auto* value = options.find (key);
    return value != nullptr ? value->toString() : juce::String();
}

juce::var okAnswer (const char* key = nullptr, const juce::var& value = {})
{
    auto* answer = new juce::DynamicObject();
    answer->setProperty ("ok", true);
    if (key != nullptr)
        answer->setProperty (key, value);
    return juce::var (answer);
}
} // namespace

void replyWithError (NativeFunctionCompletion& complete, const juce::String& error)
{
    auto* answer = new juce::DynamicObject();
    answer->setProperty ("ok", false);
    answer->setProperty ("error", error);
    complete (juce::var (answer));
}

void handlePlexarium (const juce::Array<juce::var>& args, NativeFunctionCompletion complete)
{
    const NativeOptions options (args);
    const auto action = textOf (options, "action");
    const auto folder = plexarium::exchangeFolder (textOf (options, "folder"));
    if (! folder)
        return replyWithError (complete, "No such Plexarium folder");

    if (action == "list")
    {
        juce::Array<juce::var> files;
        for (const auto& name : plexarium::listFiles (*folder))
            files.add (name);
        return complete (okAnswer ("files", files));
    }

    // Listing needs no file name, so it is answered above; every other action, even an unknown
    // one, must first name an acceptable file.
    const auto file = textOf (options, "file");
    if (! plexarium::isExchangeFileName (file))
        return replyWithError (complete, "Not a Plexarium file name");
    const auto target = folder->getChildFile (file);

    if (action == "read")
    {
        const auto read = plexarium::readFile (target);
        if (read.outcome == plexarium::ReadOutcome::failed)
            return replyWithError (complete, "Could not read " + file);
        // An outcome that is neither failed nor text still answers ok, but with a void value in
        // place of a string.
        return complete (okAnswer ("text", read.outcome == plexarium::ReadOutcome::text ? juce::var (read.text) : juce::var()));
    }
    if (action == "write")
    {
        if (! plexarium::writeFile (target, textOf (options, "text")))
            return replyWithError (complete, "Could not write " + file);
        return complete (okAnswer());
    }
    if (action == "remove")
    {
        plexarium::removeFile (target);
        return complete (okAnswer());
    }
    replyWithError (complete, "Unknown action: " + action);
}
