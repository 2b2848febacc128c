// The spectrum event on real engines: its keys and spectra, the analysers'
// lifecycle, the peer traces of other instances in the same process, and the
// stored snapshots drawn as reference and overlays.
#include "PeerRegistry.h"
#include "events/SemitoneBands.h"
#include "events_bench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Gives the first index when several values tie, and 0 for an empty vector. Check the size first,
// or a missing spectrum reads as a peak in bin 0.
size_t loudestIndex (const std::vector<float>& values)
{
    return (size_t) (std::max_element (values.begin(), values.end()) - values.begin());
}

// The bench supplies the processor, the event sender, the recording host and the settings that the
// tests change directly. Everything is built anew for each test, so tick counts and caches start
// from zero.
struct SpectrumEventTest : ::testing::Test, EventsBench
{
    // At 48 kHz an 8192-point block puts the bins 48000 / 8192 = 5.859 Hz apart. The bin numbers
    // expected below rest on this.
    void SetUp() override { prepare (*processor, 48000.0); }

    DspEngine* engine() { return processor->engine; }

    // Sends one event and returns what the host recorded for it. Each call also moves the event
    // count on, which decides when peer traces and overlays are included, so an extra call can
    // shift later expectations. The flag says whether a live reference is playing.
    juce::var send (bool refActive = false)
    {
        events.sendSpectrumEvent (refActive);
        return host.last ("tessivaSpectrum");
    }
};

TEST_F (SpectrumEventTest, CarriesTheSpectraChromaPeersAndKeyInOrder)
{
    // A 440 Hz tone on the left, silence on the right.
    play (engine(), 16384, sine (440.0, 48000.0), silence);

    auto event = send();
    EXPECT_EQ (keysOf (event).joinIntoString (","),
               "bins,block,sampleRate,avg,ref,snapshot,chroma,peers,snapshotTraces,spaceBlock,spaceL,spaceR,key");
    // A block of N points has N / 2 + 1 bins: 8192 / 2 + 1 = 4097.
    EXPECT_EQ ((int) event["bins"], 4097);
    EXPECT_EQ ((int) event["block"], 8192);
    EXPECT_EQ ((double) event["sampleRate"], 48000.0);
    // With no live reference and no snapshot chosen the key stays, holding an empty string.
    EXPECT_EQ (event["ref"].toString(), "");
    EXPECT_EQ (event["snapshotTraces"].size(), 0);

    const auto avg = decodeFloats (event["avg"]);
    ASSERT_EQ (avg.size(), 4097u);
    // 440 / 5.859 is 75.09, so the peak belongs in bin 75; one bin either way is allowed.
    EXPECT_NEAR ((double) loudestIndex (avg), 440.0 / (48000.0 / 8192.0), 1.0);
    // Exact equality on floats is meant: encoding and decoding must give back the analyser's
    // values bit for bit.
    EXPECT_EQ (avg, events.spectrum.analysers.avgSpectrum);

    ASSERT_EQ (event["chroma"].size(), 12);
    std::vector<float> chroma;
    for (const auto& value : *event["chroma"].getArray())
        chroma.push_back ((float) (double) value);
    EXPECT_EQ (loudestIndex (chroma), 9u); // A
    // Key detection must be fed the same chroma that the page is shown.
    EXPECT_EQ (keyCapture.liveChroma[9], chroma[9]);

    EXPECT_EQ (keysOf (event["peers"]).joinIntoString (","), "peers,refPeer");
    EXPECT_EQ (keysOf (event["key"]).joinIntoString (","), "capturing,progress,valid,index,runnerUp,correlation,margin,chroma");
    EXPECT_EQ (event["key"]["chroma"].size(), 12);

    EXPECT_EQ ((int) event["spaceBlock"], 8192);
    const auto left = decodeFloats (event["spaceL"]);
    const auto right = decodeFloats (event["spaceR"]);
    ASSERT_EQ (left.size(), 4097u);
    ASSERT_EQ (right.size(), 4097u);
    // Bin 75 is the 440 Hz tone again, now in the left channel alone.
    EXPECT_GT (left[75], -20.0f);
    // -140 dB is the floor of a silent spectrum. Even the loudest right bin must sit on it, so
    // nothing of the left tone may leak across.
    EXPECT_EQ (*std::max_element (right.begin(), right.end()), -140.0f);

    // The second event carries the peer pass and no longer the overlays.
    event = send();
    // The peerTraces key is there although this test makes no other instance: it says that the
    // pass ran, not that it found a peer.
    EXPECT_EQ (keysOf (event).joinIntoString (","),
               "bins,block,sampleRate,avg,ref,snapshot,chroma,peers,peerTraces,spaceBlock,spaceL,spaceR,key");
}

TEST_F (SpectrumEventTest, PeaksReferenceAndSpaceKeysFollowTheSettings)
{
    // The last signal feeds the reference input. Its 3000 Hz falls in bin 512 and the main tone's
    // 1000 Hz near bin 171, so a mix-up of the two inputs would show.
    play (engine(), 16384, sine (1000.0, 48000.0), sine (1000.0, 48000.0), sine (3000.0, 48000.0));

    analyser.maxMode = kPeaksHold;
    auto event = send (true);
    const auto peak = decodeFloats (event["peak"]);
    ASSERT_EQ (peak.size(), 4097u);
    const auto ref = decodeFloats (event["ref"]);
    ASSERT_EQ (ref.size(), 4097u);
    EXPECT_NEAR ((double) loudestIndex (ref), 3000.0 / (48000.0 / 8192.0), 1.0);
    EXPECT_EQ (decodeFloats (event["spaceRefL"]).size(), 4097u);
    // Cuts the key list from "spaceBlock" on, so this checks the order of the tail without
    // depending on the keys before it.
    EXPECT_EQ (keysOf (event).joinIntoString (",").fromFirstOccurrenceOf ("spaceBlock", true, false),
               "spaceBlock,spaceL,spaceR,spaceRefL,spaceRefR,key");

    // The held peak stays through silence until the page resets it.
    play (engine(), 16384, silence, silence);
    event = send();
    // 1000 / 5.859 is 170.7, so bin 171 is the nearest to the tone that has now stopped.
    EXPECT_GT (decodeFloats (event["peak"])[171], -20.0f);
    // A one-shot flag: the next event clears the held peak before writing it, so that same event
    // already shows the floor, and then lowers the flag.
    requests.resetPeakRequest = true;
    event = send();
    EXPECT_EQ (decodeFloats (event["peak"])[171], -140.0f);
    EXPECT_FALSE (requests.resetPeakRequest.load());

    // No reference shown, no peaks, no space view: none of their keys.
    analyser.maxMode = kPeaksNone;
    analyser.showRef = false;
    analyser.space = false;
    // The reference still plays and is reported active below, so the missing keys can only come
    // from the settings.
    play (engine(), 8192, silence, silence, sine (3000.0, 48000.0));
    event = send (true);
    EXPECT_FALSE (event.hasProperty ("peak"));
    EXPECT_EQ (event["ref"].toString(), "");
    for (const auto* key : { "spaceBlock", "spaceL", "spaceR", "spaceRefL", "spaceRefR" })
        EXPECT_FALSE (event.hasProperty (key)) << key;
}

TEST_F (SpectrumEventTest, AnalysersAreMadeAgainOnlyWhenTheBlockOrRateChanges)
{
    auto& a = events.spectrum.analysers;
    // 1000 is not a power of two; the analyser is made with 1024 points, hence 1024 / 2 + 1 = 513
    // bins.
    analyser.block = 1000;
    auto event = send();
    EXPECT_EQ ((int) event["block"], 1024);
    EXPECT_EQ ((int) event["bins"], 513);
    EXPECT_EQ (decodeFloats (event["avg"]).size(), 513u);
    // The value kept is the 1000 asked for, not the 1024 in use. Comparing the setting with 1024
    // would find a change on every event and throw away the analysers' history.
    EXPECT_EQ (a.analyserBlock, 1000);
    // Borrowed pointers, kept only to compare identity. The main one dangles once the block
    // changes below, so it must not be dereferenced.
    const auto* main = a.mainAnalyser.get();
    const auto* space = a.spaceAnalysers[0].get();

    send();
    EXPECT_EQ (a.mainAnalyser.get(), main) << "an unchanged setting keeps the analysers";

    analyser.block = 4096;
    event = send();
    EXPECT_EQ ((int) event["block"], 4096);
    // The reference buffer follows the main block even while no reference plays: 4096 / 2 + 1 =
    // 2049.
    EXPECT_EQ (a.refSpectrum.size(), 2049u);
    EXPECT_EQ (a.spaceAnalysers[0].get(), space) << "the space analysers keep their 8192 points";

    prepare (*processor, 44100.0);
    event = send();
    EXPECT_EQ ((double) event["sampleRate"], 44100.0);
    // A new sample rate does remake the space analysers, at the new rate but with the same 8192
    // points.
    EXPECT_EQ (a.spaceRate, 44100.0);
    EXPECT_EQ (analyser_fft_size (a.spaceAnalysers[3].get()), 8192u);

    events.releaseAnalysers();
    EXPECT_EQ (a.mainAnalyser, nullptr);
    EXPECT_EQ (a.spaceAnalysers[2], nullptr);
}

// Other instances in the same process, each playing its own tone.
struct PeerTraceTest : SpectrumEventTest
{
    // Held by pointer so that the references addPeer returns stay valid when the vector grows.
    // Removing an element destroys that instance.
    std::vector<std::unique_ptr<TessivaAudioProcessor>> others;

    TessivaAudioProcessor& addPeer (double hz)
    {
        others.push_back (std::make_unique<TessivaAudioProcessor>());
        auto& peer = *others.back();
        prepare (peer, 48000.0);
        // Tones above 1 kHz play on the left only.
        const auto tone = sine (hz, 48000.0);
        // The limit is strict: a 5000 Hz peer is silent on the right, while one at exactly 1000 Hz
        // plays on both sides.
        play (peer.engine, 16384, tone, [&] (int64_t i) { return hz > 1000.0 ? 0.0f : tone (i); });
        return peer;
    }

    // The peer pass runs on odd ticks: send until one carries it.
    juce::var peerTraces()
    {
        // Two events in a row cover one even and one odd tick, so a pass that is enabled is found
        // whatever the count was before.
        for (int i = 0; i < 2; ++i)
            if (const auto event = send(); event.hasProperty ("peerTraces"))
                return event["peerTraces"];
        // A void value means that no pass ran; a pass without peers gives an empty array instead.
        return {};
    }

    static juce::String nameOf (TessivaAudioProcessor& p) { return PeerRegistry::getInstance().getInstanceName (p.registrySlot); }
};

TEST_F (PeerTraceTest, EveryOtherInstanceGetsBandsOfItsOwnOutput)
{
    auto& low = addPeer (100.0);
    auto& high = addPeer (5000.0);
    play (engine(), 16384, sine (440.0, 48000.0), sine (440.0, 48000.0));

    const auto first = send();
    EXPECT_FALSE (first.hasProperty ("peerTraces"));
    const auto traces = peerTraces();
    ASSERT_EQ (traces.size(), 2);

    // Bands are semitones counted up from 20 Hz. For 100 Hz, 12 x log2(5) = 27.9 gives band 27;
    // for 5000 Hz, 12 x log2(250) = 95.6 gives band 95.
    const struct { TessivaAudioProcessor& peer; size_t band; bool rightSilent; } expected[] = {
        { low, (size_t) std::floor (12.0 * std::log2 (100.0 / 20.0)), false },
        { high, (size_t) std::floor (12.0 * std::log2 (5000.0 / 20.0)), true },
    };
    // Traces come in ascending id order, which here is the order in which the peers were made, so
    // index i fits both lists.
    for (int i = 0; i < 2; ++i)
    {
        const auto entry = traces[i];
        const auto info = PeerRegistry::getInstance().getPeerInfo (expected[i].peer.registrySlot);
        EXPECT_EQ (keysOf (entry).joinIntoString (","), "id,name,colour,bands,bandsL,bandsR");
        EXPECT_EQ ((int) entry["id"], info.id);
        EXPECT_EQ (entry["name"].toString(), info.name);
        // Only the low 24 bits of the colour are sent, as six upper-case hex digits.
        EXPECT_EQ (entry["colour"].toString(), juce::String::formatted ("#%06X", (unsigned) (info.colour & 0xffffffu)));
        const auto bands = decodeFloats (entry["bands"]);
        ASSERT_EQ (bands.size(), (size_t) kSemitoneBands);
        EXPECT_EQ (loudestIndex (bands), expected[i].band) << info.name;
        EXPECT_EQ (loudestIndex (decodeFloats (entry["bandsL"])), expected[i].band);
        const auto right = decodeFloats (entry["bandsR"]);
        // Compares two truth values, so it fails both when the high peer leaks to the right and
        // when the low peer's right side is silent.
        EXPECT_EQ (*std::max_element (right.begin(), right.end()) < -100.0f, expected[i].rightSilent) << info.name;
    }
    EXPECT_LT ((int) traces[0]["id"], (int) traces[1]["id"]);
    // The cache holds the two others only; an instance never traces itself.
    EXPECT_EQ (events.spectrum.peerTraces.cache.size(), 2u);
}

TEST_F (PeerTraceTest, TheFilterChoosesTracesAndDeparturesDropThem)
{
    auto& kept = addPeer (200.0);
    addPeer (300.0);
    addPeer (400.0);
    auto& cache = events.spectrum.peerTraces.cache;
    ASSERT_EQ (peerTraces().size(), 3);

    // The list of names counts only while this flag is off.
    requests.peerFilterAll = false;
    requests.peerFilter = { nameOf (kept) };
    auto traces = peerTraces();
    ASSERT_EQ (traces.size(), 1);
    EXPECT_EQ (traces[0]["name"].toString(), nameOf (kept));
    EXPECT_EQ (cache.size(), 3u) << "peers that are only filtered out keep their traces";

    requests.peerFilter = { nameOf (kept).toUpperCase() };
    EXPECT_EQ (peerTraces().size(), 0) << "names match exactly";
    requests.peerFilter.clear();
    traces = peerTraces();
    // size() is also 0 for a void value, so the array check is what proves that the pass ran and
    // the empty list chose nobody.
    ASSERT_TRUE (traces.isArray());
    EXPECT_EQ (traces.size(), 0);

    // All names are let through again first, so the drop from three to two can only come from the
    // departure.
    requests.peerFilterAll = true;
    others.pop_back(); // the third instance goes
    EXPECT_EQ (peerTraces().size(), 2);
    EXPECT_EQ (cache.size(), 2u);

    // Without the crowd view a trace has no left and right bands; without
    // peers shown there is no pass at all.
    analyser.crowd = false;
    EXPECT_EQ (keysOf (peerTraces()[0]).joinIntoString (","), "id,name,colour,bands");
    analyser.showPeers = false;
    // Sent twice to cover both an even and an odd tick; one event alone could lack the key just by
    // its turn.
    EXPECT_FALSE (send().hasProperty ("peerTraces"));
    EXPECT_FALSE (send().hasProperty ("peerTraces"));
}

TEST_F (PeerTraceTest, TracesFollowTheMainAnalysersSize)
{
    addPeer (1000.0);
    // Called only to fill the cache; the traces themselves are not needed.
    peerTraces();
    auto& cache = events.spectrum.peerTraces.cache;
    ASSERT_EQ (cache.size(), 1u);
    EXPECT_EQ (analyser_fft_size (cache[0].analyser.get()), 8192u);

    analyser.block = 2048;
    const auto traces = peerTraces();
    ASSERT_EQ (cache.size(), 1u);
    EXPECT_EQ (analyser_fft_size (cache[0].analyser.get()), 2048u);
    // 2048 / 2 + 1 = 1025. The entry is resized in place of a second one being added.
    EXPECT_EQ (cache[0].bins.size(), 1025u);
    // 12 x log2(50) = 67.7, so band 67 at either block size: bands depend on frequency, not on the
    // number of bins.
    EXPECT_EQ (loudestIndex (decodeFloats (traces[0]["bands"])), (size_t) std::floor (12.0 * std::log2 (1000.0 / 20.0)));
}

struct SnapshotReferenceTest : SpectrumEventTest
{
    void SetUp() override
    {
        // The base must run first: it prepares the processor at 48 kHz.
        SpectrumEventTest::SetUp();
        Snapshot a;
        a.name = "Mix v3";
        // 4097 values fit the record's default block of 8192. Each array has its own flat level,
        // so a result shows which one it came from.
        a.spectrum.assign (4097, -50.0f);
        a.spaceL.assign (4097, -60.0f);
        a.spaceR.assign (4097, -61.0f);
        host.stored[a.name] = a;
        Snapshot b = a;
        b.name = "Demo";
        b.spaceL.clear();
        b.spaceR.clear();
        host.stored[b.name] = b;
    }
};

TEST_F (SnapshotReferenceTest, ALiveReferenceWinsOverTheChosenSnapshot)
{
    processor->setRefSnapshot ("Mix v3");
    auto event = send (false);
    // The bench's host answers a resampling request with one constant value, so that value marks a
    // spectrum that came from a snapshot.
    EXPECT_EQ (decodeFloats (event["ref"]), std::vector<float> (4097, host.resampledValue));
    EXPECT_EQ (decodeFloats (event["spaceRefL"]), std::vector<float> (4097, host.resampledValue));
    EXPECT_EQ (decodeFloats (event["spaceRefR"]).size(), 4097u);

    play (engine(), 8192, silence, silence, sine (2000.0, 48000.0));
    event = send (true);
    EXPECT_NEAR ((double) loudestIndex (decodeFloats (event["ref"])), 2000.0 / (48000.0 / 8192.0), 1.0);
    EXPECT_NE (decodeFloats (event["spaceRefL"])[0], host.resampledValue);

    event = send (false);
    EXPECT_EQ (decodeFloats (event["ref"])[0], host.resampledValue) << "the snapshot comes back";
    // Three events and a live reference in between cost one load: the snapshot is kept while it is
    // not drawn.
    EXPECT_EQ (host.loads, juce::StringArray { "Mix v3" }) << "loaded once per choice";

    // Not shown, or a snapshot without left/right spectra: no reference keys from it.
    analyser.showRef = false;
    EXPECT_EQ (send()["ref"].toString(), "");
    analyser.showRef = true;
    processor->setRefSnapshot ("Demo");
    event = send();
    EXPECT_EQ (decodeFloats (event["ref"]).size(), 4097u);
    EXPECT_FALSE (event.hasProperty ("spaceRefL"));
    // No snapshot has this name. The failed load must also drop "Demo", or the old reference would
    // stay on screen under the new choice.
    processor->setRefSnapshot ("Gone");
    event = send();
    EXPECT_EQ (event["ref"].toString(), "");
    EXPECT_EQ (events.spectrum.loadedReference(), nullptr);
}

TEST_F (SnapshotReferenceTest, OverlaysAreBuiltWhenTheListChangesAndEverySixtyFourthEvent)
{
    requests.overlaySnapshots = { "Demo", "Missing", "Mix v3" };
    auto traces = send()["snapshotTraces"];
    // The unknown name is left out and the others keep the order of the list.
    ASSERT_EQ (traces.size(), 2);
    EXPECT_EQ (keysOf (traces[0]).joinIntoString (","), "name,avg");
    EXPECT_EQ (traces[0]["name"].toString(), "Demo");
    EXPECT_EQ (keysOf (traces[1]).joinIntoString (","), "name,avg,bandsL,bandsR");
    EXPECT_EQ (decodeFloats (traces[1]["avg"]), std::vector<float> (4097, host.resampledValue));
    const auto bandsL = decodeFloats (traces[1]["bandsL"]);
    ASSERT_EQ (bandsL.size(), (size_t) kSemitoneBands);
    const std::vector<float> flat (4097, -60.0f);
    // The bands are made from the stored -60 dB spectrum at the snapshot's own rate and block, not
    // from the resampled one, so they can be matched exactly.
    const auto expected = toSemitoneBands (flat.data(), flat.size(), 48000, 8192);
    EXPECT_EQ (bandsL, std::vector<float> (expected.begin(), expected.end()));

    // Events 2 to 63 carry none; the 64th does. A failed load is not tried again.
    int carrying = 0;
    // The event above was the first, so this sends the 2nd to the 64th.
    for (int i = 2; i <= 64; ++i)
        carrying += send().hasProperty ("snapshotTraces") ? 1 : 0;
    EXPECT_EQ (carrying, 1);
    // Together with the count of one, this pins the only carrier to the last event.
    EXPECT_TRUE (host.last ("tessivaSpectrum").hasProperty ("snapshotTraces"));
    EXPECT_EQ (host.loads.size(), 3);

    requests.overlaySnapshots = { "Mix v3" };
    // Changing the list is not enough: this flag makes the next event rebuild instead of waiting
    // for the next multiple of 64.
    requests.overlayDirty = true;
    analyser.crowd = false;
    traces = send()["snapshotTraces"];
    ASSERT_EQ (traces.size(), 1);
    EXPECT_EQ (keysOf (traces[0]).joinIntoString (","), "name,avg");
    // Snapshots no longer listed leave the cache.
    EXPECT_EQ (events.spectrum.snapshotTraces.cache.size(), 1u);
}
} // namespace
