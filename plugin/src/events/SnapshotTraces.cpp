/*
 * Keeps a cache of loaded snapshots in step with the list of overlaid names and answers one entry
 * per listed name that loaded. Names that left the list are dropped first, so one that returns
 * later is loaded afresh; the rest reuse their cache entry. The spectrum is put onto the live grid
 * on every pass, because grid and slope can change in between.
 */
#include "SnapshotTraces.h"

#include "EventHost.h"
#include "FloatsBase64.h"

#include <algorithm>

juce::var SnapshotTraces::pass (const juce::StringArray& overlaySnapshots, const SpectrumGrid& grid, bool crowd, EventHost& host)
{
    cache.erase (std::remove_if (cache.begin(), cache.end(),
                                 [&overlaySnapshots] (const SnapshotTrace& trace) { return ! overlaySnapshots.contains (trace.name); }),
                 cache.end());

    juce::Array<juce::var> entries;
    for (const auto& name : overlaySnapshots)
    {
        auto found = std::find_if (cache.begin(), cache.end(), [&name] (const SnapshotTrace& trace) { return trace.name == name; });
        if (found == cache.end())
        {
            SnapshotTrace trace;
            trace.name = name;
            trace.loaded = host.loadSnapshot (name, trace.snapshot);
            cache.push_back (std::move (trace));
            // push_back may move the vector's storage, so the iterator is taken anew.
            found = cache.end() - 1;
        }
        auto& trace = *found;
        // A failed load stays cached but gives no entry, so the answer can be shorter than the
        // list.
        if (! trace.loaded)
            continue;

        trace.bins.resize (grid.bins);
        host.resampleSpectrum (trace.snapshot.spectrum, trace.snapshot.sampleRate, trace.snapshot.block, trace.bins.data(),
                               trace.bins.size(), grid.sampleRate, grid.fftSize, grid.slope);
        // These bands depend on the snapshot's own rate and block, not on the grid, so once is
        // enough; they are worked out even while crowd is off.
        if (! trace.bandsReady && ! trace.snapshot.spaceL.empty())
        {
            const auto& s = trace.snapshot;
            trace.bandsL = toSemitoneBands (s.spaceL.data(), s.spaceL.size(), s.sampleRate, s.block);
            trace.bandsR = toSemitoneBands (s.spaceR.data(), s.spaceR.size(), s.sampleRate, s.block);
            trace.bandsReady = true;
        }

        auto* entry = new juce::DynamicObject();
        juce::var entryVar (entry);
        entry->setProperty ("name", trace.name);
        entry->setProperty ("avg", floatsToBase64 (trace.bins.data(), trace.bins.size()));
        if (trace.bandsReady && crowd)
        {
            entry->setProperty ("bandsL", floatsToBase64 (trace.bandsL.data(), trace.bandsL.size()));
            entry->setProperty ("bandsR", floatsToBase64 (trace.bandsR.data(), trace.bandsR.size()));
        }
        entries.add (entryVar);
    }
    return entries;
}
