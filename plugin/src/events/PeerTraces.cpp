/*
 * Turns the output of the other instances into semitone bands for the page, one entry for each
 * listed peer that has an engine and passes the filter. A pass lists the peers under the
 * registry's lock, finds or makes each one's cached analysers, reads the peer's ring through them
 * and encodes the bands as Base64. The cache lives from pass to pass and is matched by peer id, so
 * analysers are reused until their size or rate no longer fits or the peer leaves the list.
 */
#include "PeerTraces.h"

#include "EditorSettings.h"
#include "events/EventClock.h"
#include "FloatsBase64.h"
#include "PeerRegistry.h"
#include "SemitoneBands.h"
#include "TimingAverages.h"
#include "native/PeerList.h"

#include <algorithm>
#include <mutex>

namespace
{
// A separate constant from EditorAnalysers::kSpaceBlock with the same value; changing one does not
// change the other.
constexpr int kSpaceBlock = 8192;
constexpr uint32_t kSpaceAveraging = 4;

// Analyses one ring channel into bins (sized to the analyser) and answers its
// bands as Base64.
juce::String analyseBands (SpectrumAnalyser* analyser, const DspEngine* engine, int channel, uint32_t averaging,
                           std::vector<float>& bins, double rate, int fftSize)
{
    const auto count = (size_t) analyser_analyse (analyser, engine, kAnalyseOutput, channel, averaging);
    bins.resize (count);
    analyser_copy (analyser, bins.data(), nullptr, count);
    // Rate and FFT size give each bin its frequency, so they must be those the analyser was made
    // with: at 48000 Hz and 8192 points, bins lie about 5.86 Hz apart.
    const auto bands = toSemitoneBands (bins.data(), bins.size(), rate, fftSize);
    return floatsToBase64 (bands.data(), bands.size());
}

// The reference points into the vector and a later call may grow it, so use it only until the next
// call.
PeerTrace& traceFor (std::vector<PeerTrace>& cache, int id)
{
    for (auto& trace : cache)
        if (trace.id == id)
            return trace;
    cache.emplace_back();
    cache.back().id = id;
    return cache.back();
}
} // namespace

juce::var PeerTraces::pass (PeerRegistry& registry, int ownSlot, const AnalyserSettings& settings,
                            const AnalyserRequests& requests, const PeerPassGrid& grid, EventClock& clock,
                            double& peersAverage)
{
    // Held to the end of the pass, because the owner pointers in the list are read throughout. It
    // is a plain std::mutex: nothing called from here may lock it again. The clock starts after
    // it, so waiting for the lock is not counted.
    std::lock_guard<std::mutex> guard (registry.getLock());
    const double t0 = clock.highResolutionMs();

    const auto peers = registry.listPeers (ownSlot);
    const bool space = settings.space.load() && settings.crowd.load();
    const int channel = settings.channel.load();
    // Clamped before the cast, since -1 would otherwise become 4294967295.
    const auto averaging = (uint32_t) std::max (0, settings.avg.load());
    const float slope = settings.slope.load();
    const float smoothing = settings.smoothing.load();

    juce::Array<juce::var> entries;
    for (const auto& peer : peers)
    {
        if (peer.owner == nullptr)
            continue;
        if (! requests.peerFilterAll && ! requests.peerFilter.contains (peer.name))
            continue;

        auto& trace = traceFor (cache, peer.id);
        // A trace made at another size or rate would place its bins wrongly.
        if (trace.analyser == nullptr || (int) analyser_fft_size (trace.analyser.get()) != grid.mainFftSize
            || trace.analyserRate != grid.analyserRate)
        {
            // The old analyser is destroyed by the assignment, and its history goes with it.
            // grid.mainFftSize has to be the size that analyser_create gives for
            // grid.analyserBlock, or each pass would make the analyser again.
            trace.analyser = makeAnalyser (grid.analyserBlock, grid.analyserRate);
            trace.analyserRate = grid.analyserRate;
        }
        // Set on each pass, so a new slope or smoothing takes effect without making the analyser
        // again.
        analyser_configure (trace.analyser.get(), slope, smoothing, kPeaksNone);

        auto* entry = new juce::DynamicObject();
        juce::var entryVar (entry);
        entry->setProperty ("id", peer.id);
        entry->setProperty ("name", peer.name);
        entry->setProperty ("colour", native::colourText (peer.colour));
        entry->setProperty ("bands", analyseBands (trace.analyser.get(), peer.owner, channel, averaging, trace.bins,
                                                   grid.analyserRate, grid.mainFftSize));
        if (space)
        {
            // Testing the left analyser is enough, as both are made together with one size and
            // rate.
            if (trace.spaceL == nullptr || analyser_fft_size (trace.spaceL.get()) != kSpaceBlock || trace.spaceRate != grid.spaceRate)
            {
                trace.spaceL = makeAnalyser (kSpaceBlock, grid.spaceRate);
                trace.spaceR = makeAnalyser (kSpaceBlock, grid.spaceRate);
                trace.spaceRate = grid.spaceRate;
            }
            entry->setProperty ("bandsL", analyseBands (trace.spaceL.get(), peer.owner, kAnalyseLeft, kSpaceAveraging,
                                                        trace.spaceLBins, grid.spaceRate, kSpaceBlock));
            entry->setProperty ("bandsR", analyseBands (trace.spaceR.get(), peer.owner, kAnalyseRight, kSpaceAveraging,
                                                        trace.spaceRBins, grid.spaceRate, kSpaceBlock));
        }
        entries.add (entryVar);
    }

    // Peers that are only filtered out keep their traces.
    cache.erase (std::remove_if (cache.begin(), cache.end(),
                                 [&peers] (const PeerTrace& trace) {
                                     // Compared with the full list, not the entries, so a peer
                                     // without an engine keeps its trace too. An empty list clears
                                     // the cache and destroys its analysers.
                                     return std::none_of (peers.begin(), peers.end(),
                                                          [&trace] (const PeerInfo& peer) { return peer.id == trace.id; });
                                 }),
                 cache.end());

    TimingAverages::add (peersAverage, clock.highResolutionMs() - t0, 0.2);
    return entries;
}
