/*
 * Runs one spectrum step for the editor and packs its results into an object for the page. build()
 * brings the analysers up to date, carries out waiting clear requests, analyses the engine's
 * output and only then steps the key capture, which reads the chroma just written. The reference
 * trace comes from the live reference or from a stored snapshot, never from both. spectrumTick
 * paces the peer traces and the regular overlay rebuilds, and addSpace() adds left and right
 * spectra while the space view is on.
 */
#include "SpectrumEvent.h"

#include "EditorSettings.h"
#include "events/EventClock.h"
#include "EventHost.h"
#include "FloatsBase64.h"
#include "PeerRegistry.h"
#include "TessivaAudioProcessor.h"
#include "native/PeerList.h"

#include <algorithm>

namespace
{
// The space spectra use this fixed averaging, whatever the page's avg setting is.
constexpr uint32_t kSpaceAveraging = 4;
constexpr int kSnapshotRebuildEvery = 64;

// Encodes at most count values and stops at the vector's end: a count of 4097 over 2048 values
// sends 2048.
juce::String base64Of (const std::vector<float>& values, size_t count)
{
    return floatsToBase64 (values.data(), std::min (count, values.size()));
}

} // namespace

juce::var chromaToVar (const std::array<float, 12>& chroma)
{
    juce::Array<juce::var> values;
    for (const float value : chroma)
        values.add ((double) value);
    return values;
}

juce::var keyCaptureVar (const KeyCaptureState& keyCapture, juce::uint32 now)
{
    double progress = 0.0;
    if (keyCapture.capturing)
    {
        const int duration = keyCapture.durationMs.load();
        // A 10000 ms capture that began 2500 ms ago gives 0.25; a late step is held at 1.
        // Durations below 2, zero included, divide by 1 instead.
        progress = juce::jlimit (0.0, 1.0, (double) (now - keyCapture.startMs) / (duration < 2 ? 1.0 : (double) duration));
    }
    auto* key = new juce::DynamicObject();
    // The var takes a reference to the object, so the raw pointer stays valid for as long as
    // result lives.
    juce::var result (key);
    key->setProperty ("capturing", keyCapture.capturing);
    key->setProperty ("progress", progress);
    key->setProperty ("valid", keyCapture.valid);
    key->setProperty ("index", keyCapture.index);
    key->setProperty ("runnerUp", keyCapture.runnerUp);
    key->setProperty ("correlation", (double) keyCapture.correlation);
    key->setProperty ("margin", (double) keyCapture.margin);
    key->setProperty ("chroma", chromaToVar (keyCapture.chroma));
    return result;
}

SpectrumEvent::SpectrumEvent (TessivaAudioProcessor& p, AnalyserSettings& s, AnalyserRequests& r, PeerCache& pc,
                              KeyCaptureState& k, EventHost& h, EventClock& c)
    : processor (p), settings (s), requests (r), peers (pc), keyCapture (k), host (h), clock (c)
{
}

void SpectrumEvent::releaseAnalysers()
{
    // Only the analysers go; the loaded reference snapshot and the overlay cache stay for the next
    // build().
    analysers.release();
    peerTraces.release();
}

void SpectrumEvent::updateReferenceSnapshot()
{
    const auto name = processor.refSnapshot;
    if (name == loadedReferenceName)
        return;
    // The name is recorded before the load, so a failed load is not repeated on every step but
    // waits for another name. Resetting the snapshot first keeps the former reference's data from
    // lingering; an empty name simply unloads.
    loadedReferenceName = name;
    referenceSnapshot = Snapshot {};
    referenceSnapshotLoaded = name.isNotEmpty() && host.loadSnapshot (name, referenceSnapshot);
}

juce::var SpectrumEvent::build (bool refActive, TimingAverages& timing)
{
    // This must come before the two pointers are taken, since a changed block size or sample rate
    // can replace the analysers.
    analysers.ensureAnalysers (settings.block.load(), processor.getSampleRate());
    auto* main = analysers.mainAnalyser.get();
    auto* reference = analysers.referenceAnalyser.get();

    // exchange() takes the request and resets it in one operation, so one arriving during this
    // step is kept for the next.
    if (requests.clearRequest.exchange (false))
    {
        analyser_clear (main);
        analyser_clear (reference);
    }
    if (requests.resetPeakRequest.exchange (false))
    {
        analyser_clear_peaks (main);
        analyser_clear_peaks (reference);
    }

    const bool liveRef = refActive && settings.showRef.load();
    const int channel = settings.channel.load();
    // A negative setting becomes 0 here; cast directly, it would turn into a huge unsigned count.
    const auto averaging = (uint32_t) std::max (0, settings.avg.load());
    const int maxMode = settings.maxMode.load();
    const float slope = settings.slope.load();
    const float smoothing = settings.smoothing.load();
    analyser_configure (main, slope, smoothing, maxMode);
    // The reference sends no peak trace, so it runs without peak tracking whatever maxMode says.
    analyser_configure (reference, slope, smoothing, kPeaksNone);

    const DspEngine* engine = processor.engine;
    auto& avgSpectrum = analysers.avgSpectrum;
    const auto bins = (size_t) analyser_analyse (main, engine, kAnalyseOutput, channel, averaging);
    const auto copied = std::min (bins, avgSpectrum.size());
    analyser_copy (main, avgSpectrum.data(), analysers.peakSpectrum.data(), copied);
    analyser_chroma (main, keyCapture.liveChroma.data());

    if (liveRef)
        analyseInto (reference, engine, kAnalyseReference, channel, averaging, analysers.refSpectrum);

    // The live chroma must already be filled at this point, because the capture sums it.
    host.keyCaptureTick();
    host.captureTick (readMeters (engine));

    updateReferenceSnapshot();
    // Requiring refActive to be false makes this exclusive with liveRef: a stored reference shows
    // only while no live one plays.
    const bool snapshotRef = ! refActive && referenceSnapshotLoaded && settings.showRef.load();
    const int fftSize = (int) analyser_fft_size (main);
    if (snapshotRef)
    {
        refSnapshotBins[0].resize (bins);
        // The snapshot may have another rate and block size, so it is put onto the live bin grid
        // with the same slope, letting both curves line up bin for bin.
        host.resampleSpectrum (referenceSnapshot.spectrum, referenceSnapshot.sampleRate, referenceSnapshot.block,
                               refSnapshotBins[0].data(), bins, analysers.analyserRate, fftSize, slope);
    }

    auto* event = new juce::DynamicObject();
    juce::var result (event);
    event->setProperty ("bins", (int) bins);
    event->setProperty ("block", fftSize);
    event->setProperty ("sampleRate", analysers.analyserRate);
    event->setProperty ("avg", base64Of (avgSpectrum, bins));
    if (maxMode != kPeaksNone)
        event->setProperty ("peak", base64Of (analysers.peakSpectrum, bins));
    if (liveRef)
        event->setProperty ("ref", base64Of (analysers.refSpectrum, bins));
    else if (snapshotRef)
        event->setProperty ("ref", base64Of (refSnapshotBins[0], bins));
    else
        event->setProperty ("ref", juce::String());
    event->setProperty ("snapshot", host.getSnapshotsVar());
    event->setProperty ("chroma", chromaToVar (keyCapture.liveChroma));
    event->setProperty ("peers", native::getPeersVar (processor, peers, false));

    const int tickBefore = spectrumTick++;
    // The count before the increment is tested, so calls 2, 4, 6 and so on carry peer traces;
    // other events lack the property altogether.
    if (tickBefore % 2 == 1 && settings.showPeers.load())
    {
        PeerPassGrid grid;
        grid.analyserBlock = analysers.analyserBlock;
        grid.analyserRate = analysers.analyserRate;
        grid.mainFftSize = fftSize;
        grid.spaceRate = analysers.spaceRate;
        event->setProperty ("peerTraces", peerTraces.pass (PeerRegistry::getInstance(), processor.registrySlot, settings,
                                                           requests, grid, clock, timing.peers));
    }

    // This tests the count after the increment: without changes, calls 64, 128 and so on rebuild
    // the overlays. Such calls are even, so they coincide with a peer pass when peers are shown.
    if (requests.overlayDirty || spectrumTick % kSnapshotRebuildEvery == 0)
    {
        requests.overlayDirty = false;
        SpectrumGrid grid { bins, analysers.analyserRate, fftSize, slope };
        event->setProperty ("snapshotTraces", snapshotTraces.pass (requests.overlaySnapshots, grid, settings.crowd.load(), host));
    }

    if (settings.space.load())
        addSpace (*event, liveRef, snapshotRef);

    event->setProperty ("key", keyCaptureVar (keyCapture, clock.millisecondCounter()));
    return result;
}

void SpectrumEvent::addSpace (juce::DynamicObject& event, bool liveRef, bool snapshotRef)
{
    using Space = EditorAnalysers::SpaceIndex;
    const DspEngine* engine = processor.engine;
    auto& analyser = analysers.spaceAnalysers;
    auto& spectra = analysers.spaceSpectra;

    // The left analyser's bin count n serves all the space spectra below, which relies on the
    // space analysers sharing one size.
    const auto n = analyseInto (analyser[Space::spaceL].get(), engine, kAnalyseOutput, kAnalyseLeft, kSpaceAveraging, spectra[Space::spaceL]);
    analyseInto (analyser[Space::spaceR].get(), engine, kAnalyseOutput, kAnalyseRight, kSpaceAveraging, spectra[Space::spaceR]);
    event.setProperty ("spaceBlock", EditorAnalysers::kSpaceBlock);
    event.setProperty ("spaceL", base64Of (spectra[Space::spaceL], n));
    event.setProperty ("spaceR", base64Of (spectra[Space::spaceR], n));

    if (liveRef)
    {
        analyseInto (analyser[Space::spaceRefL].get(), engine, kAnalyseReference, kAnalyseLeft, kSpaceAveraging, spectra[Space::spaceRefL]);
        analyseInto (analyser[Space::spaceRefR].get(), engine, kAnalyseReference, kAnalyseRight, kSpaceAveraging, spectra[Space::spaceRefR]);
        event.setProperty ("spaceRefL", base64Of (spectra[Space::spaceRefL], n));
        event.setProperty ("spaceRefR", base64Of (spectra[Space::spaceRefR], n));
    }
    else if (snapshotRef && ! referenceSnapshot.spaceL.empty())
    {
        // Slot 0 of refSnapshotBins holds the main reference spectrum, so left and right use slots
        // 1 and 2. The slope is 0 here, unlike the main trace.
        for (int side = 1; side <= 2; ++side)
        {
            auto& bins = refSnapshotBins[(size_t) side];
            bins.resize (n);
            host.resampleSpectrum (side == 1 ? referenceSnapshot.spaceL : referenceSnapshot.spaceR, referenceSnapshot.sampleRate,
                                   referenceSnapshot.block, bins.data(), n, analysers.spaceRate, EditorAnalysers::kSpaceBlock, 0.0f);
        }
        event.setProperty ("spaceRefL", base64Of (refSnapshotBins[1], n));
        event.setProperty ("spaceRefR", base64Of (refSnapshotBins[2], n));
    }
}
