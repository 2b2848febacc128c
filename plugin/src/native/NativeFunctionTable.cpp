/*
 * Builds the table that links each function name the page may call to its handler. Every entry
 * starts as a placeholder that answers with an error, and bind() then replaces those whose handler
 * and editor state are at hand. Most handlers are thin lambdas that reach the state through a
 * pointer to the context, so the context must outlive the table.
 */
#include "NativeFunctionTable.h"

#include "AssistantSettingsFile.h"
#include "ClaudeCodeNativeFunction.h"
#include "LiveNativeFunction.h"
#include "PlexariumNativeFunction.h"
#include "ProjectNativeFunction.h"
#include "ReferenceHandlers.h"
#include "TessivaAudioProcessor.h"
#include "state/ChatStore.h"

namespace native
{
const std::array<const char*, kNativeFunctionCount>& nativeFunctionNames()
{
    // The array is built once, on first use. Its size is fixed by kNativeFunctionCount: a surplus
    // name does not compile, but too few would leave null pointers at the end, so change both
    // together.
    static const std::array<const char*, kNativeFunctionCount> names {
        "tessivaGetInfo", "tessivaSetScope", "tessivaSetAnalyser", "tessivaGetPeers",
        "tessivaSetReference", "tessivaSnapshots", "tessivaSnapshotCapture", "tessivaSimSnapshots",
        "tessivaSnapshotDelete", "tessivaSnapshotRename", "tessivaSetName", "tessivaSettings",
        "morvProject", "tessivaPlexarium", "morvChat", "morvClaudeCode",
        "tessivaDebug", "tessivaLive", "tessivaResetStats", "tessivaKeyCapture",
    };
    return names;
}

const char* versionInitialisationKey()
{
    return "tessivaVersion";
}

juce::String productVersion()
{
    // This is the same build-time macro handleGetInfo() reports, so the two versions agree.
    return JucePlugin_VersionString;
}

NativeFunction placeholderFunction (const juce::String& name)
{
    // The name is captured by value because the returned function outlives this call.
    return [name] (const juce::Array<juce::var>&, NativeFunctionCompletion complete)
    {
        auto answer = std::make_unique<juce::DynamicObject>();
        answer->setProperty ("ok", false);
        answer->setProperty ("error", name + " is not available in this version of Tessiva yet.");
        complete (juce::var (answer.release()));
    };
}

std::vector<NativeFunctionEntry> makeNativeFunctionTable (NativeCoreContext& context)
{
    using Args = const juce::Array<juce::var>&;
    // The lambdas copy this pointer, not the context, so the sample rate, engine and trace sink
    // are read afresh on each call.
    auto* c = &context;

    std::vector<NativeFunctionEntry> table;
    table.reserve ((size_t) kNativeFunctionCount);
    // Filling in all names first fixes the order and gives every function an answer, whichever
    // optional parts are absent; the order of the bind() calls below does not matter.
    for (const auto* name : nativeFunctionNames())
        table.push_back ({ name, placeholderFunction (name) });

    // Finds the entry by its name and replaces the function. A name that is not in the list
    // changes nothing and reports nothing, so a misspelt one leaves its placeholder in place.
    // Names must be unique, since the function is moved into the first match.
    auto bind = [&table] (const char* name, NativeFunction function)
    {
        for (auto& entry : table)
            if (entry.name == name)
                entry.function = std::move (function);
    };

    bind ("tessivaGetInfo", [c] (Args args, NativeFunctionCompletion done)
          { handleGetInfo (args, std::move (done), c->processor.wrapperType); });
    bind ("tessivaSetScope", [c] (Args args, NativeFunctionCompletion done)
          { handleSetScope (args, std::move (done), c->scopeSettings, c->processor.getSampleRate()); });
    bind ("tessivaSetAnalyser", [c] (Args args, NativeFunctionCompletion done)
          { handleSetAnalyser (args, std::move (done), c->analyserSettings, c->analyserRequests); });
    bind ("tessivaGetPeers", [c] (Args args, NativeFunctionCompletion done)
          { handleGetPeers (args, std::move (done), c->processor, c->peers); });
    bind ("tessivaSetReference", [c] (Args args, NativeFunctionCompletion done)
          { handleSetReference (args, std::move (done), c->processor, c->peers); });
    // The optional parts are tested once, while the table is built; setting them in the context
    // later does not bind them. The pointer tested here is captured itself, so these handlers need
    // no null check.
    if (auto* snapshots = c->snapshots)
    {
        bind ("tessivaSnapshots", [snapshots] (Args args, NativeFunctionCompletion done)
              { handleSnapshots (args, std::move (done), *snapshots); });
        bind ("tessivaSimSnapshots", [snapshots] (Args args, NativeFunctionCompletion done)
              { handleSimSnapshots (args, std::move (done), *snapshots); });
        bind ("tessivaSnapshotDelete", [snapshots] (Args args, NativeFunctionCompletion done)
              { handleSnapshotDelete (args, std::move (done), *snapshots); });
        bind ("tessivaSnapshotRename", [snapshots] (Args args, NativeFunctionCompletion done)
              { handleSnapshotRename (args, std::move (done), *snapshots); });
    }
    if (c->snapshotCapture)
        bind ("tessivaSnapshotCapture", c->snapshotCapture);
    bind ("tessivaSetName", [c] (Args args, NativeFunctionCompletion done)
          { handleSetName (args, std::move (done), c->processor, c->peers, c->addTrace); });
    // This handler takes a single value instead of the argument list, so a call without arguments
    // passes a void var.
    bind ("tessivaSettings", [] (Args args, NativeFunctionCompletion done)
          { done (handleAssistantSettings (args.isEmpty() ? juce::var() : args[0], olderAssistantSettingsFile())); });
    bind ("morvChat", [c] (Args args, NativeFunctionCompletion done)
          { handleChat (args, std::move (done), c->processor); });
    bind ("morvProject", ProjectNativeFunction (c->processor.parameters, c->owner));
    bind ("tessivaPlexarium", handlePlexarium);
    // claudeCode points to the editor's owning pointer, not to the runner. Passing that holder by
    // reference lets the runner be made later, on first use; the event callback is handed over
    // now.
    if (c->claudeCode != nullptr)
        bind ("morvClaudeCode", ClaudeCodeNativeFunction (*c->claudeCode, c->claudeCodeEvents));
    if (c->debug)
        bind ("tessivaDebug", c->debug);
    bind ("tessivaLive", LiveNativeFunction (c->processor.liveBridge, c->owner, c->trackMatch, c->experiments));
    // The engine pointer is looked up at call time, not stored in the table.
    bind ("tessivaResetStats", [c] (Args args, NativeFunctionCompletion done)
          { handleResetStats (args, std::move (done), c->processor.engine, c->analyserRequests); });
    bind ("tessivaKeyCapture", [c] (Args args, NativeFunctionCompletion done)
          { handleKeyCapture (args, std::move (done), c->keyCapture); });
    return table;
}
} // namespace native
