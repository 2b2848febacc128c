/*
 * Handles the calls that choose a reference and manage the snapshot folder. Each handler reads its
 * options, changes the processor or the folder, and then completes with the state as it stands
 * afterwards. Snapshot handlers mark the list stale before building that answer, and those that
 * delete or rename also keep the processor's chosen reference in step with the files.
 */
#include "ReferenceHandlers.h"

#include "ReferenceSnapshots.h"
#include "SimReferences.h"
#include "SnapshotJson.h"
#include "SnapshotStore.h"
#include "TessivaAudioProcessor.h"
#include "events/SpectrumEvent.h"
#include "native/NativeOptions.h"
#include "native/PeerList.h"

namespace native
{
namespace
{
// The member's text when the options have it; nothing when they lack it.
std::optional<juce::String> member (const NativeOptions& options, const juce::Identifier& key)
{
    const auto* value = options.find (key);
    return value != nullptr ? std::optional<juce::String> (textOfValue (*value)) : std::nullopt;
}

void answerStatus (NativeFunctionCompletion& complete, ReferenceSnapshots& snapshots)
{
    snapshots.snapshotListStale = true;
    complete (snapshots.getSnapshotsVar());
}
} // namespace

void handleSetReference (const juce::Array<juce::var>& args, NativeFunctionCompletion complete,
                         TessivaAudioProcessor& processor, PeerCache& peers)
{
    const NativeOptions options (args);
    // A snapshot takes precedence when both members are given. Presence decides, not content, so
    // an empty text still counts as a choice.
    if (const auto snapshot = member (options, "snapshot"))
    {
        processor.setRefSnapshot (*snapshot);
    }
    else if (const auto peer = member (options, "peer"))
    {
        const auto name = peer->trim();
        // A blank peer such as "  " trims to nothing and means no reference at all, so the
        // snapshot is cleared as well.
        if (name.isEmpty())
            processor.setRefSnapshot ({});
        processor.setRefPeer (name);
    }
    // Reset after the new choice is set and before the refresh, so the refresh does not start from
    // the generation seen earlier.
    peers.peerGenerationSeen = 0;
    refreshPeers (processor, peers);
    complete (getPeersVar (processor, peers, true));
}

void handleSnapshots (const juce::Array<juce::var>&, NativeFunctionCompletion complete, ReferenceSnapshots& snapshots)
{
    answerStatus (complete, snapshots);
}

void handleSimSnapshots (const juce::Array<juce::var>&, NativeFunctionCompletion complete, ReferenceSnapshots& snapshots)
{
    // The references are made at the analysers' current rate rather than a fixed one.
    const double rate = snapshots.spectrum.analysers.analyserRate;
    juce::Array<juce::var> names;
    for (const auto which : { SimReference::a, SimReference::b })
    {
        const auto snapshot = makeSimReference (which, rate, snapshotCreatedNow());
        saveSnapshot (snapshots.folder, snapshot); // a failed save shows as a missing list entry
        names.add (snapshot.name);
    }
    snapshots.snapshotListStale = true;
    // Refreshed before the answer is built, so its list comes from the folder after both saves.
    snapshots.refreshSnapshotList();
    auto* answer = new juce::DynamicObject();
    juce::var result (answer);
    answer->setProperty ("names", names);
    answer->setProperty ("snapshots", snapshots.getSnapshotsVar());
    complete (result);
}

void handleSnapshotDelete (const juce::Array<juce::var>& args, NativeFunctionCompletion complete, ReferenceSnapshots& snapshots)
{
    const NativeOptions options (args);
    // Options that are not an object change nothing, but the call is still answered.
    if (options.isObject())
    {
        const auto name = member (options, "name").value_or (juce::String());
        deleteSnapshot (snapshots.folder, name);
        // Clears the choice when it names the deleted snapshot, so the processor does not keep
        // pointing at it.
        if (snapshots.processor.refSnapshot == name)
            snapshots.processor.setRefSnapshot ({});
    }
    answerStatus (complete, snapshots);
}

void handleSnapshotRename (const juce::Array<juce::var>& args, NativeFunctionCompletion complete, ReferenceSnapshots& snapshots)
{
    const NativeOptions options (args);
    if (options.isObject())
    {
        const auto name = member (options, "name").value_or (juce::String());
        // Only the new name is trimmed; the old one has to match as given. " Mix 2 " is stored as
        // "Mix 2".
        const auto newName = member (options, "newName").value_or (juce::String()).trim();
        // The rename runs first, and the choice follows only if it succeeded; after a failure the
        // old name stays chosen.
        if (renameSnapshot (snapshots.folder, name, newName) && snapshots.processor.refSnapshot == name)
        {
            snapshots.processor.setRefSnapshot (newName);
            snapshots.spectrum.loadedReferenceName = {}; // the next spectrum tick loads it under its new name
        }
    }
    answerStatus (complete, snapshots);
}
} // namespace native
