/*
 * Runs a capture as a small state machine held in CaptureState. A request only fills in the state
 * and raises startRequest; the next captureTick takes the flag, resets the sums and begins. Each
 * tick then adds one analysis and one meter reading, and finish turns the sums into means, saves
 * the snapshot and makes it the reference. Captures driven by Live first wait until the playhead
 * is inside the range, and loop mode must ask Live for that range before it can arm. Levels are
 * summed as power and become dB again only at the end.
 */
#include "SnapshotCapture.h"

#include "EditorSettings.h"
#include "ReferenceSnapshots.h"
#include "SnapshotJson.h"
#include "SnapshotStore.h"
#include "TessivaAudioProcessor.h"
#include "events/EventClock.h"
#include "events/SpectrumEvent.h"
#include "native/NativeOptions.h"
#include "native/PendingCompletion.h"

#include <cmath>

namespace
{
constexpr float floorDb = -140.0f;
// Added to the mean power before the logarithm, so silence gives a finite value: 10 x log10(1e-14)
// = -140 dB, the same as floorDb.
constexpr double guard = 1e-14;
constexpr double lastBar = 100000.0; // bars beyond this are clamped before they become integers
constexpr uint32_t spaceAveraging = 4;

// A number that is present and finite; anything else counts as absent.
std::optional<double> finiteOption (const NativeOptions& options, const char* key)
{
    const auto* value = options.find (key);
    if (value == nullptr)
        return std::nullopt;
    const auto number = numberOf (*value);
    return number && std::isfinite (*number) ? number : std::nullopt;
}

int barOf (double bar)
{
    // The limit comes before the cast, because converting a double that an int cannot hold is
    // undefined. 0.4 becomes bar 1 and 5.9 becomes bar 5.
    return (int) std::trunc (juce::jlimit (1.0, lastBar, bar));
}

juce::String timedSource (int durationMs)
{
    // Whole seconds of the length captured, half away from zero.
    return juce::String ((juce::int64) std::round ((double) durationMs / 1000.0)) + " s of what was playing";
}

// 10^(dB / 10), through exp: a capture step takes three of them per bin.
double powerOf (float db)
{
    // The factor is ln(10) / 10, so -10 dB gives 0.1.
    return std::exp ((double) db * 0.23025850929940458);
}

// The mean is taken over powers, not over dB: 0 dB and -20 dB average to about -3 dB, not -10 dB.
// The count must be above 0.
double dbOfMean (double sum, int count)
{
    return 10.0 * std::log10 (sum / count + guard);
}

// Resets whatever one capture gathers. A request that arrives during a capture also ends up here,
// so the unfinished one is dropped without being saved.
void startCapture (CaptureState& state, CaptureContext& context, juce::uint32 now)
{
    state.capturing = true;
    state.startMs = now;
    state.ticks = 0;
    state.loudnessPower = 0.0;
    state.correlationSum = 0.0;
    // A timed capture gathers at once; one driven by Live holds back until captureTick sees the
    // playhead in the range.
    state.waitingForLive = state.fromLive;

    // An analyser kept from another sample rate would label its bins wrongly.
    const double rate = context.snapshots.spectrum.analysers.analyserRate;
    if (state.analyser == nullptr || state.analyserMadeRate != rate)
    {
        state.analyser = makeAnalyser (CaptureState::kBlock, rate);
        analyser_configure (state.analyser.get(), 0.0f, 0.0f, kPeaksNone);
        state.analyserMadeRate = rate;
    }
    const auto n = (size_t) analyser_bin_count (state.analyser.get());
    // The bins and the three sums get the same length here, and finish relies on that when it
    // walks them with one index.
    state.bins.assign (n, floorDb);
    state.spectrumPower.assign (n, 0.0);
    state.spaceLPower.assign (n, 0.0);
    state.spaceRPower.assign (n, 0.0);
}

void accumulate (CaptureState& state, CaptureContext& context, const MeterValues& meters)
{
    const DspEngine* engine = context.processor.engine;
    // Limited to the size of bins, so n can index bins safely; the same n then bounds the space
    // arrays.
    const auto n = std::min (analyseInto (state.analyser.get(), engine, kAnalyseOutput, kAnalyseMid, 1, state.bins),
                             state.bins.size());
    for (size_t i = 0; i < n && i < state.spectrumPower.size(); ++i)
        state.spectrumPower[i] += powerOf (state.bins[i]);

    auto& analysers = context.snapshots.spectrum.analysers;
    using Space = EditorAnalysers::SpaceIndex;
    auto& left = analysers.spaceSpectra[Space::spaceL];
    auto& right = analysers.spaceSpectra[Space::spaceR];
    // When the space analysers are missing or their arrays too short, the space sums stay 0 and
    // are saved as -140 dB in every bin.
    if (analysers.spaceAnalysers[Space::spaceL] != nullptr && left.size() >= n && right.size() >= n)
    {
        // With the space setting on, the arrays are used as they stand; with it off, they are
        // brought up to date here first.
        if (! context.analyserSettings.space.load())
        {
            analyseInto (analysers.spaceAnalysers[Space::spaceL].get(), engine, kAnalyseOutput, kAnalyseLeft, spaceAveraging, left);
            analyseInto (analysers.spaceAnalysers[Space::spaceR].get(), engine, kAnalyseOutput, kAnalyseRight, spaceAveraging, right);
        }
        for (size_t i = 0; i < n && i < state.spaceLPower.size(); ++i)
        {
            state.spaceLPower[i] += powerOf (left[i]);
            state.spaceRPower[i] += powerOf (right[i]);
        }
    }

    // The meters copy is read in place as a MorvMeters, so the layouts of the two must match.
    const auto& m = *reinterpret_cast<const MorvMeters*> (meters.data());
    // A reading at or below -90 adds no power, yet its tick still counts in the mean, so silent
    // stretches pull the loudness down.
    state.loudnessPower += m.lufsS > -90.0f ? powerOf (m.lufsS) : 0.0;
    state.correlationSum += m.corr;
    state.ticks += 1;
}

void finish (CaptureState& state, CaptureContext& context, const MeterValues& meters)
{
    // Cleared before anything else, so the capture is over even when saving fails.
    state.capturing = false;
    const auto& m = *reinterpret_cast<const MorvMeters*> (meters.data());
    const int count = std::max (state.ticks, 1);

    Snapshot s;
    s.name = state.name;
    s.source = state.source;
    s.created = snapshotCreatedNow();
    s.sampleRate = context.snapshots.spectrum.analysers.analyserRate;
    s.block = CaptureState::kBlock;
    const auto n = state.spectrumPower.size();
    s.spectrum.resize (n);
    s.spaceL.resize (n);
    s.spaceR.resize (n);
    for (size_t i = 0; i < n; ++i)
    {
        s.spectrum[i] = (float) dbOfMean (state.spectrumPower[i], count);
        s.spaceL[i] = (float) dbOfMean (state.spaceLPower[i], count);
        s.spaceR[i] = (float) dbOfMean (state.spaceRPower[i], count);
    }
    s.lufsS = (float) dbOfMean (state.loudnessPower, count);
    s.correlation = (float) (state.correlationSum / count);
    // These figures come from the last tick's meters as they stand, unlike lufsS and the
    // correlation above, which are means over the ticks.
    s.lufsI = m.lufsI;
    s.lra = m.lra;
    s.truePeak = m.maxTruePeak;
    s.rms = std::max (m.rmsL, m.rmsR);
    s.peak = std::max (m.peakL, m.peakR);

    // A failed save changes neither the list nor the chosen reference.
    if (! saveSnapshot (context.snapshots.folder, s))
        return;
    context.snapshots.snapshotListStale = true;
    context.processor.setRefSnapshot (s.name);
    // The remembered name is emptied so that it cannot match the new one, even when this capture
    // reused the name of the loaded reference.
    context.snapshots.spectrum.loadedReferenceName = {};
}
} // namespace

void handleSnapshotCapture (const juce::Array<juce::var>& args, NativeFunctionCompletion completion, CaptureState& state,
                            CaptureContext& context)
{
    // Bar and loop mode set this again in playLiveFromBeat; a timed capture leaves it false.
    state.fromLive = false;
    const NativeOptions options (args);
    // Without an options object the previous request's duration and name stay in force. With one,
    // a missing "seconds" keeps the duration, but a missing "name" clears the name and so leads to
    // the default below.
    if (options.isObject())
    {
        // Limited before the cast: 1 second becomes 2000 ms and 500 seconds become 120000 ms.
        if (const auto seconds = finiteOption (options, "seconds"))
            state.durationMs = (int) std::trunc (juce::jlimit (2000.0, 120000.0, *seconds * 1000.0));
        const auto* name = options.find ("name");
        state.name = name != nullptr ? textOfValue (*name).trim() : juce::String();
    }
    state.source = timedSource (state.durationMs.load());
    if (state.name.isEmpty())
        state.name = "Reference " + juce::Time::getCurrentTime().formatted ("%H:%M");

    const auto fromBar = finiteOption (options, "fromBar");
    const auto toBar = finiteOption (options, "toBar");
    // Both bars are needed; a single one is ignored. A bar range takes precedence over "loop".
    if (fromBar && toBar)
    {
        auto& p = context.processor;
        // In quarter notes, as the host position is: 4/4 gives 4 and 6/8 gives 3. The lower limits
        // keep a zero signature from giving empty bars or a division by zero.
        const double beatsPerBar = std::max (p.timeSigNumerator.load(), 1) * 4.0 / std::max (p.timeSigDenominator.load(), 1);
        const int from = barOf (*fromBar);
        const int to = std::max (from, barOf (*toBar));
        // Bars count from 1 and the last is included: bars 5 to 8 in 4/4 run from beat 16 up to,
        // but not including, beat 32.
        playLiveFromBeat (state, context, (from - 1) * beatsPerBar, to * beatsPerBar,
                          "Live bars " + juce::String (from) + " to " + juce::String (to));
        return completion (true);
    }

    if (options.getBool ("loop").value_or (false))
    {
        PendingCompletion<juce::Component> pending (&context.owner, std::move (completion));
        auto* s = &state;
        auto* c = &context;
        context.send ("get_session_info", {}, [pending, s, c] (const LiveBridge::Result& result) mutable
        {
            // The state and context belong to the editor: untouched once it is gone.
            if (pending.getOwner() != nullptr)
                pending.answer (onCaptureLoopInfo (*s, *c, result));
        }, capture::sessionInfoTimeoutMs);
        // Nothing is armed yet; onCaptureLoopInfo does that once the loop is known, and the
        // completion is answered from the callback.
        return;
    }

    state.startRequest = true;
    completion (true);
}

void playLiveFromBeat (CaptureState& state, CaptureContext& context, double startBeat, double endBeat,
                       const juce::String& source)
{
    state.fromLive = true;
    state.startBeat = startBeat;
    state.endBeat = endBeat;
    state.source = source;
    // Raised after the range and source are in place, since the next tick starts from them.
    state.startRequest = true;

    auto* params = new juce::DynamicObject();
    params->setProperty ("beats", startBeat);
    // The position is sent before the start command. Neither reply is looked at: captureTick
    // watches the host's position instead and gives up if the playhead never arrives.
    context.send ("set_song_time", juce::var (params), {}, capture::transportTimeoutMs);
    context.send ("start_playback", {}, {}, capture::transportTimeoutMs);
}

juce::var onCaptureLoopInfo (CaptureState& state, CaptureContext& context, const LiveBridge::Result& result)
{
    if (! result.ok)
        return result.error;
    // A missing or non-finite number reads as 0, so an answer without a loop length counts as no
    // loop.
    const auto beatsOf = [&result] (const char* key)
    {
        const auto number = numberOf (result.value[key]);
        return number && std::isfinite (*number) ? *number : 0.0;
    };
    const double loopStart = beatsOf ("loop_start");
    const double loopLength = beatsOf ("loop_length");
    if (loopLength <= 0.0)
        return "Live has no loop set.";
    // A loop at beat 8 that is 16 beats long is captured from 8 up to 24.
    playLiveFromBeat (state, context, loopStart, loopStart + loopLength, "Live loop");
    return true;
}

void captureTick (CaptureState& state, CaptureContext& context, const MeterValues& meters)
{
    const auto now = context.clock.millisecondCounter();
    // The exchange takes a request exactly once. The tick then carries on, so a timed capture
    // gathers its first values in the tick that starts it.
    if (state.startRequest.exchange (false))
        startCapture (state, context, now);
    if (! state.capturing)
        return;

    bool last = false;
    if (state.fromLive)
    {
        const bool playing = context.processor.hostPlaying.load();
        const double ppq = context.processor.hostPpq.load();
        if (state.waitingForLive)
        {
            // The playhead may be up to 0.05 beats early, so a position reported just before the
            // start still counts: for a start at beat 16, from 15.95.
            if (! (playing && state.startBeat - 0.05 <= ppq && ppq < state.endBeat))
            {
                // Unsigned subtraction stays right when the millisecond counter wraps round to 0.
                if (now - state.startMs > (juce::uint32) capture::waitForLiveMs)
                    state.capturing = false; // given up: nothing saved, nothing sent
                return;
            }
            state.waitingForLive = false;
            state.startMs = now;
        }
        // Reaching the end and stopping the transport by hand both finish the capture, and what
        // was gathered until then is kept.
        if (ppq >= state.endBeat || ! playing)
        {
            context.send ("stop_playback", {}, {}, capture::transportTimeoutMs);
            last = true;
            if (state.ticks == 0)
            {
                state.capturing = false;
                return;
            }
        }
    }

    accumulate (state, context, meters);

    // Tested after accumulating, so a timed capture has at least one tick. With 10000 ms, the
    // first tick at or past that time is still included.
    const bool goesOn = state.fromLive ? ! last : now - state.startMs < (juce::uint32) state.durationMs.load();
    if (! goesOn)
        finish (state, context, meters);
}

CaptureStatus captureStatusOf (const CaptureState& state, const TessivaAudioProcessor& processor, juce::uint32 now)
{
    CaptureStatus status;
    status.capturing = state.capturing;
    if (! state.capturing)
        return status;
    status.name = state.name;
    status.source = state.source;
    status.waiting = state.fromLive && state.waitingForLive;
    // Between beats 16 and 32, a playhead at 20 gives 0.25. The limits absorb a slightly early
    // start, and the smallest divisor prevents a division by zero.
    if (state.fromLive)
        status.progress = state.waitingForLive ? 0.0
                                               : juce::jlimit (0.0, 1.0, (processor.hostPpq.load() - state.startBeat)
                                                                             / std::max (state.endBeat - state.startBeat, 0.001));
    else
        status.progress = juce::jlimit (0.0, 1.0, (double) (now - state.startMs) / std::max (state.durationMs.load(), 1));
    return status;
}
