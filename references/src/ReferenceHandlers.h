// The native functions that choose the processor's reference and manage the
// stored snapshots. Each reads at most its first argument and answers once,
// at once; none answers an error. Message thread.
#pragma once

#include "EditorSettings.h"
#include "NativeFunction.h"

#include <juce_core/juce_core.h>

class ReferenceSnapshots;
class TessivaAudioProcessor;

namespace native
{
// tessivaSetReference {snapshot} or {peer}: chooses a stored snapshot (empty
// text: none) or another instance (blanks: no reference at all); answers the
// peer list with self.
void handleSetReference (const juce::Array<juce::var>& args, NativeFunctionCompletion complete,
                         TessivaAudioProcessor& processor, PeerCache& peers);

// tessivaSnapshots: the status, the folder read again.
void handleSnapshots (const juce::Array<juce::var>& args, NativeFunctionCompletion complete, ReferenceSnapshots& snapshots);

// tessivaSimSnapshots: writes the two built-in references; {names, snapshots}.
void handleSimSnapshots (const juce::Array<juce::var>& args, NativeFunctionCompletion complete, ReferenceSnapshots& snapshots);

// tessivaSnapshotDelete {name}: deletes it, and unchooses it when it is the
// chosen reference; answers the status.
void handleSnapshotDelete (const juce::Array<juce::var>& args, NativeFunctionCompletion complete, ReferenceSnapshots& snapshots);

// tessivaSnapshotRename {name, newName}: renames it; the chosen reference
// follows its new name. Answers the status.
void handleSnapshotRename (const juce::Array<juce::var>& args, NativeFunctionCompletion complete, ReferenceSnapshots& snapshots);
} // namespace native
