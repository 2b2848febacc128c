// The editor's side of the stored snapshots: the store's folder, the page
// list it keeps (read from the folder again only once marked stale) and the
// snapshot status object that the spectrum event, the snapshot functions and
// the debug dump answer. Message thread.
#pragma once

#include "CaptureStatus.h"
#include "Snapshot.h"

#include <juce_core/juce_core.h>

#include <functional>

class SpectrumEvent;
class TessivaAudioProcessor;

// One list entry: name, created, lufsI, lufsS, lra, truePeak, corr, rms, peak, source.
juce::var snapshotListEntry (const Snapshot& snapshot);

class ReferenceSnapshots
{
public:
    // spectrum: where the chosen reference is loaded; folder: the store's.
    ReferenceSnapshots (TessivaAudioProcessor& processor, SpectrumEvent& spectrum, juce::File folder);

    // When stale: reads the folder and rebuilds snapshotList.
    void refreshSnapshotList();

    // SnapshotStatus: list, active, wanted, capturing, name, progress, waiting, source.
    juce::var getSnapshotsVar();

    // The name of the loaded reference snapshot, or "".
    juce::String activeName() const;

    TessivaAudioProcessor& processor;
    SpectrumEvent& spectrum;
    const juce::File folder;
    juce::var snapshotList;        // array of list entries, oldest first
    bool snapshotListStale = true; // the folder must be read before snapshotList is used
    // The running capture as the status shows it; the editor sets it, none reads as not capturing.
    std::function<CaptureStatus()> captureStatus;
};
