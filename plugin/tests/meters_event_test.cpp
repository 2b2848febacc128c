// The meters event on a real engine: its keys and values, the waveform
// window in milliseconds and in beats, anchored on recorded beats, and the
// reference fields.
#include "JsonText.h"
#include "events_bench.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct MetersEventTest : ::testing::Test, EventsBench
{
    void SetUp() override { prepare (*processor, 48000.0); }

    DspEngine* engine() { return processor->engine; }

    juce::var send()
    {
        const auto meters = readMeters (engine());
        events.sendMetersEvent (meters, meters[kMeterRefActive] > 0.5f);
        return host.last ("tessivaMeters");
    }

    void setTransport (double bpm, int num, int den)
    {
        processor->hostBpm = bpm;
        processor->timeSigNumerator = num;
        processor->timeSigDenominator = den;
    }

    // What the engine itself gives for a window ending now, or starting at a ring index.
    std::vector<float> captured (int64_t frames, bool align)
    {
        std::vector<float> wave (2400);
        wave.resize (2 * engine_capture (engine(), wave.data(), nullptr, 1200, (uint64_t) frames, align ? 1 : 0));
        return wave;
    }
    std::vector<float> capturedFrom (int64_t frames, int64_t start)
    {
        std::vector<float> wave (2400);
        wave.resize (2 * engine_capture_from (engine(), wave.data(), nullptr, 1200, (uint64_t) frames, start));
        return wave;
    }
};

TEST_F (MetersEventTest, CarriesTheMetersTheScopeTheWaveAndTheTransportInOrder)
{
    // A tone with five clipping frames, and no reference.
    const auto tone = sine (1000.0, 48000.0);
    play (engine(), 48000, [&] (int64_t i) { return i % 10000 == 5 ? 1.0f : tone (i); }, [&] (int64_t i) { return 0.5f * tone (i); });
    processor->hostPlaying = true;
    processor->hostPpq = 16.5;
    processor->hostBarStartPpq = 16.0;
    setTransport (128.0, 0, 8);

    const auto event = send();
    EXPECT_EQ (keysOf (event).joinIntoString (","),
               "rmsL,rmsR,peakL,peakR,corr,refActive,refRms,refPeak,refCorr,matchGain,refLowCorr,refLowSum,"
               "refLowBandSum,refLowBandLevel,refSource,refPeer,refSnapshot,truePeakL,truePeakR,maxTruePeak,clips,"
               "lufsM,lufsS,lufsI,lra,maxM,maxS,scope,wave,waveRef,hostMs,hostBreakdown,transport,waveMs,waveBeats,"
               "waveAnchored,waveEnvelope");

    const auto meters = readMeters (engine());
    const std::pair<const char*, int> slots[] = {
        { "rmsL", kMeterRmsL }, { "rmsR", kMeterRmsR }, { "peakL", kMeterPeakL }, { "peakR", kMeterPeakR },
        { "corr", kMeterCorr }, { "refRms", kMeterRefRms }, { "refPeak", kMeterRefPeak }, { "refCorr", kMeterRefCorr },
        { "matchGain", kMeterMatchGain }, { "refLowCorr", kMeterRefLowCorr }, { "refLowSum", kMeterRefLowSum },
        { "truePeakL", kMeterTruePeakL }, { "truePeakR", kMeterTruePeakR }, { "maxTruePeak", kMeterMaxTruePeak },
        { "lufsM", kMeterLufsM }, { "lufsS", kMeterLufsS }, { "lufsI", kMeterLufsI }, { "lra", kMeterLra },
        { "maxM", kMeterMaxM }, { "maxS", kMeterMaxS },
    };
    for (const auto& [key, slot] : slots)
        EXPECT_EQ ((double) event[key], (double) meters[(size_t) slot]) << key;
    EXPECT_GT ((double) event["rmsL"], 0.3);
    EXPECT_GT ((double) event["lufsM"], -20.0);
    EXPECT_EQ ((double) event["refLowBandSum"][2], (double) meters[kMeterRefLowBandSum + 2]);
    EXPECT_EQ ((double) event["refLowBandLevel"][0], (double) meters[kMeterRefLowBandLevel]);
    EXPECT_TRUE (event["clips"].isInt64());
    EXPECT_EQ ((juce::int64) event["clips"], 5);
    EXPECT_FALSE ((bool) event["refActive"]);
    EXPECT_EQ (event["refSource"].toString(), "none");
    EXPECT_EQ (event["refPeer"].toString(), "");
    EXPECT_EQ (event["refSnapshot"].toString(), "");
    EXPECT_EQ (event["waveRef"].toString(), "");

    // The newest 512 frames, oldest first.
    std::vector<float> latest (1024);
    engine_copy_latest (engine(), latest.data(), 512);
    EXPECT_EQ (decodeFloats (event["scope"]), latest);
    // 100 ms with a transient search, as the engine draws it: 600 min/max points.
    EXPECT_EQ (decodeFloats (event["wave"]), captured (4800, true));
    EXPECT_EQ ((double) event["waveMs"], 100.0);
    EXPECT_TRUE ((bool) event["waveEnvelope"]);

    EXPECT_EQ (keysOf (event["hostBreakdown"]).joinIntoString (","), "meters,spectrum,peers");
    const auto transport = event["transport"];
    EXPECT_EQ (keysOf (transport).joinIntoString (","), "playing,bpm,ppq,barStart,sigNum,sigDen");
    EXPECT_TRUE ((bool) transport["playing"]);
    EXPECT_EQ ((double) transport["bpm"], 128.0);
    EXPECT_EQ ((double) transport["ppq"], 16.5);
    EXPECT_EQ ((double) transport["barStart"], 16.0);
    EXPECT_EQ ((int) transport["sigNum"], 1); // a numerator of 0 counts as 1
    EXPECT_EQ ((int) transport["sigDen"], 8);

    // As the page receives it: JSON in the same order, the clip count an integer.
    const auto text = juce::String (jsonText::fromVar (event));
    EXPECT_TRUE (text.contains ("\"clips\":5,"));
    const auto parsed = juce::JSON::parse (text);
    EXPECT_EQ (keysOf (parsed), keysOf (event));
    EXPECT_EQ (decodeFloats (parsed["scope"]), latest);
}

TEST_F (MetersEventTest, WaveWindowInMillisecondsOrBeats)
{
    const struct
    {
        double rate;
        int windowMs;
        double beats, bars, bpm;
        int num, den;
        double waveMs, waveBeats;
        size_t floats;
        bool envelope;
    } cases[] = {
        { 48000, 100, 0, 0, 0, 4, 4, 100, 0, 2400, true },               // 4800 frames: 600 min/max points
        { 48000, 20, 0, 0, 0, 4, 4, 20, 0, 1920, false },                // 960 frames, one pair each
        { 96000, 5000, 0, 0, 0, 4, 4, 5000, 0, 2400, true },             // 480000 frames, read as 262144
        { 48000, 100, 0, 1, 120, 4, 4, 2000, 4, 2400, true },            // one bar of 4/4: 96000 frames
        { 48000, 100, 0, 1, 120, 7, 8, 1750, 7, 2400, true },            // one bar of 7/8: 84000 frames
        { 48000, 100, 64, 0, 60, 4, 4, 131072000.0 / 48000.0, 64, 2396, true }, // held at 131072 frames: 599 points
        { 48000, 100, 4, 0, 0, 4, 4, 100, 0, 2400, true },               // no tempo: the ms window
        { 48000, 100, 0.0001, 0, 120, 4, 4, 2000.0 / 48000.0, 0.0001, 4, false }, // at least 2 frames
    };
    for (const auto& c : cases)
    {
        prepare (*processor, c.rate);
        play (engine(), 2000, noise, noise);
        scope.windowMs = c.windowMs;
        scope.windowBeats = c.beats;
        scope.windowBars = c.bars;
        setTransport (c.bpm, c.num, c.den);
        const auto event = send();
        EXPECT_NEAR ((double) event["waveMs"], c.waveMs, 1e-9) << c.windowMs << " ms, " << c.beats << " beats, " << c.bars << " bars";
        EXPECT_EQ ((double) event["waveBeats"], c.waveBeats) << c.waveMs;
        EXPECT_EQ (decodeFloats (event["wave"]).size(), c.floats) << c.waveMs;
        EXPECT_EQ ((bool) event["waveEnvelope"], c.envelope) << c.waveMs;
        EXPECT_FALSE ((bool) event["waveAnchored"]) << c.waveMs;
    }
}

TEST_F (MetersEventTest, OnlyAMillisecondWindowMovesOntoATransient)
{
    // A burst of 100 loud frames 2000 frames before a one-second window ending now.
    play (engine(), 150000, [] (int64_t i) { return i >= 100000 - 2000 && i < 100000 - 1900 ? 0.9f : 0.0f; }, silence);
    ASSERT_NE (captured (48000, true), captured (48000, false)) << "the burst must move an aligned window";

    const struct { bool trigger; double beats; bool aligned; } cases[] = {
        { true, 0, true },
        { false, 0, false },
        { true, 4, false }, // beats asked for while the host gives no tempo
    };
    scope.windowMs = 1000;
    setTransport (0, 4, 4);
    for (const auto& c : cases)
    {
        scope.trigger = c.trigger;
        scope.windowBeats = c.beats;
        EXPECT_EQ (decodeFloats (send()["wave"]), captured (48000, c.aligned)) << c.trigger << " " << c.beats;
    }
}

TEST_F (MetersEventTest, BeatWindowStartsOnARecordedDownbeatOldEnoughToPlace)
{
    // One bar of 4/4 at 120 BPM is 96000 frames; a downbeat is usable from
    // 96000 frames old until it is within a quarter window of the ring's end.
    const struct { int64_t age; bool anchored; } cases[] = {
        { 95999, false }, { 96000, true }, { 200000, true }, { 238143, true }, { 238144, false },
    };
    scope.windowBars = 1;
    setTransport (120, 4, 4);
    for (const auto& c : cases)
    {
        processor->beats.clear();
        play (engine(), 100000, noise, noise);
        const auto downbeat = (int64_t) engine_ring_position (engine());
        processor->beats.record (0.0, 120, 0.0, 4, 4, 48000, 512, (uint64_t) downbeat);
        play (engine(), c.age, noise, noise);

        const auto event = send();
        EXPECT_EQ ((bool) event["waveAnchored"], c.anchored) << c.age;
        EXPECT_EQ ((double) event["waveMs"], 2000.0);
        EXPECT_EQ (decodeFloats (event["wave"]), c.anchored ? capturedFrom (96000, downbeat) : captured (96000, false)) << c.age;
    }
}

TEST_F (MetersEventTest, BeatWindowTakesTheNewestOccurrenceThatFitsOnTheAnchorBeat)
{
    // 2/4 with anchor beat 3: the bar's last beat (2) anchors. Its newer
    // occurrence is too recent for a bar-long window, the older one fits.
    scope.windowBars = 1;
    scope.anchorBeat = 3;
    setTransport (120, 2, 4);
    play (engine(), 20000, noise, noise);
    const auto older = (int64_t) engine_ring_position (engine());
    processor->beats.record (1.0, 120, 0.0, 2, 4, 48000, 512, (uint64_t) older);
    play (engine(), 60000, noise, noise);
    processor->beats.record (3.0, 120, 2.0, 2, 4, 48000, 512, engine_ring_position (engine()));
    play (engine(), 30000, noise, noise);

    const auto event = send();
    ASSERT_TRUE ((bool) event["waveAnchored"]);
    EXPECT_EQ ((double) event["waveBeats"], 2.0);
    EXPECT_EQ (decodeFloats (event["wave"]), capturedFrom (48000, older));
}

TEST_F (MetersEventTest, ReferenceFieldsFollowTheSourceAndTheReferenceSnapshot)
{
    play (engine(), 24000, sine (200.0, 48000.0), sine (200.0, 48000.0), sine (200.0, 48000.0, 0.25f));
    auto event = send();
    ASSERT_TRUE ((bool) event["refActive"]);
    EXPECT_GT ((double) event["refRms"], 0.1);
    const auto wave = decodeFloats (event["wave"]);
    const auto waveRef = decodeFloats (event["waveRef"]);
    EXPECT_EQ (waveRef.size(), wave.size());
    EXPECT_NE (waveRef, wave);

    processor->referenceSource = kReferenceSideChain;
    EXPECT_EQ (send()["refSource"].toString(), "sidechain");
    processor->setRefPeer ("  Bass bus ");
    processor->referenceSource = kReferencePeer;
    event = send();
    EXPECT_EQ (event["refSource"].toString(), "peer");
    EXPECT_EQ (event["refPeer"].toString(), "Bass bus");

    // A stored snapshot as the reference: its figures replace the live ones
    // only while no live reference plays.
    Snapshot stored;
    stored.name = "Mix v3";
    stored.rms = 0.125f;
    stored.peak = 0.75f;
    stored.spectrum.assign (4097, -50.0f);
    host.stored["Mix v3"] = stored;
    processor->setRefSnapshot ("Mix v3");
    events.sendSpectrumEvent (false);

    event = send();
    EXPECT_EQ (event["refSource"].toString(), "peer");
    EXPECT_EQ (event["refSnapshot"].toString(), "Mix v3");
    EXPECT_EQ ((double) event["refRms"], (double) readMeters (engine())[kMeterRefRms]);

    processor->referenceSource = kReferenceNone;
    event = send();
    EXPECT_EQ (event["refSource"].toString(), "snapshot");
    EXPECT_EQ (event["refPeer"].toString(), "");
    EXPECT_EQ ((double) event["refRms"], 0.125);
    EXPECT_EQ ((double) event["refPeak"], 0.75);
    EXPECT_EQ (keysOf (event)[6], "refRms"); // still in its place
}
} // namespace
