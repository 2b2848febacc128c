/*
 * Builds the status object the page is shown: the stored snapshots, which one is loaded, which is
 * wanted, and how a running capture stands. getSnapshotsVar refreshes the list first, and that
 * reads the folder only while snapshotListStale is set. Code that adds, renames or deletes a
 * snapshot must therefore set the flag, or the next status repeats the old list.
 */
#include "ReferenceSnapshots.h"

#include "SnapshotStore.h"
#include "TessivaAudioProcessor.h"
#include "events/SpectrumEvent.h"

juce::var snapshotListEntry (const Snapshot& s)
{
    auto* entry = new juce::DynamicObject();
    juce::var result (entry);
    entry->setProperty ("name", s.name);
    entry->setProperty ("created", s.created);
    // var has no single-precision type, so the float figures are widened to double.
    entry->setProperty ("lufsI", (double) s.lufsI);
    entry->setProperty ("lufsS", (double) s.lufsS);
    entry->setProperty ("lra", (double) s.lra);
    entry->setProperty ("truePeak", (double) s.truePeak);
    entry->setProperty ("corr", (double) s.correlation);
    entry->setProperty ("rms", (double) s.rms);
    entry->setProperty ("peak", (double) s.peak);
    entry->setProperty ("source", s.source);
    return result;
}

ReferenceSnapshots::ReferenceSnapshots (TessivaAudioProcessor& p, SpectrumEvent& s, juce::File f)
    : processor (p), spectrum (s), folder (std::move (f))
{
}

void ReferenceSnapshots::refreshSnapshotList()
{
    if (! snapshotListStale)
        return;
    snapshotListStale = false;
    juce::Array<juce::var> entries;
    for (const auto& snapshot : listSnapshots (folder))
        entries.add (snapshotListEntry (snapshot));
    // The list is replaced, not added to, so entries whose files have gone disappear.
    snapshotList = std::move (entries);
}

juce::String ReferenceSnapshots::activeName() const
{
    const auto* reference = spectrum.loadedReference();
    return reference != nullptr ? reference->name : juce::String();
}

juce::var ReferenceSnapshots::getSnapshotsVar()
{
    refreshSnapshotList();
    const auto capture = captureStatus ? captureStatus() : CaptureStatus {};
    auto* status = new juce::DynamicObject();
    juce::var result (status);
    status->setProperty ("list", snapshotList);
    status->setProperty ("active", activeName());
    // "active" is what the spectrum event has loaded and "wanted" the processor's choice, so the
    // two can differ.
    status->setProperty ("wanted", processor.refSnapshot);
    status->setProperty ("capturing", capture.capturing);
    // Without a running capture its fields are blanked, so nothing left over is shown.
    status->setProperty ("name", capture.capturing ? capture.name : juce::String());
    status->setProperty ("progress", capture.capturing ? capture.progress : 0.0);
    status->setProperty ("waiting", capture.capturing && capture.waiting);
    status->setProperty ("source", capture.capturing ? capture.source : juce::String());
    return result;
}
