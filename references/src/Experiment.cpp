/*
 * Runs one experiment at a time as a state machine over a single ExperimentState. start opens the
 * baseline, and experimentTick then moves the phases on by elapsed time, averaging the engine's
 * sums before and after the change. A polarity flip is applied at once, while a cut travels
 * through a chain of Live replies: find the track, load an EQ Eight if none fits, read band 8,
 * then set it. cutStep guards every link of that chain against stale replies. experimentReport
 * ends a run, and resolve keeps or puts back what a finished one changed.
 */
#include "Experiment.h"

#include "Parameters.h"
#include "PeerRegistry.h"
#include "TessivaAudioProcessor.h"
#include "events/EventClock.h"
#include "native/NativeOptions.h"

#include <cmath>

namespace
{
constexpr double maxHz = 1.0e6; // clamped before it is rounded to an integer

// The names stand in the order of ExperimentPhase, so a new phase needs its name at the same
// position and a new upper bound here.
const char* phaseName (int phase)
{
    static const char* names[] = { "idle", "baseline", "applying", "settling", "measuring", "done" };
    return phase >= 0 && phase <= 5 ? names[phase] : "idle";
}

juce::var numbers (const std::array<float, 3>& values)
{
    juce::Array<juce::var> array;
    for (const float v : values)
        array.add ((double) v);
    return array;
}

juce::String roundedHz (float hz)
{
    // Going through an integer keeps decimals out of the text: 249.6 becomes "250".
    return juce::String ((juce::int64) std::round ((double) hz));
}

// Gives 0 where clampedInt finds no number, so callers always get an index within a million either
// way.
int integerOf (const juce::var& value)
{
    return clampedInt (value, -1000000, 1000000).value_or (0);
}

// Infinity and NaN count as no number, since either would spoil the clamping and arithmetic that
// follow.
double numberOr (const juce::var& value, double fallback)
{
    const auto number = numberOf (value);
    return number && std::isfinite (*number) ? *number : fallback;
}

juce::var object (std::initializer_list<std::pair<const char*, juce::var>> members)
{
    auto* o = new juce::DynamicObject();
    // The var takes its reference before any property is set, so the object is owned from the
    // start and freed with its last holder.
    juce::var result (o);
    for (const auto& [key, value] : members)
        o->setProperty (key, value);
    return result;
}
} // namespace

Experiments::Experiments (ExperimentContext c) : context (std::move (c)) {}

// delta is worked out on each call and means something only once the run is done: after stays 0
// until the second measurement ends. With before at -12 and after at -10.5 it is 1.5.
juce::var Experiments::getExperimentStatus() const
{
    const auto& e = experiment;
    return object ({ { "phase", phaseName (e.phase) },
                     { "ok", e.ok },
                     { "kind", e.kind },
                     { "hz", (double) e.hz },
                     { "before", e.before },
                     { "after", e.after },
                     { "delta", e.after - e.before },
                     { "beforeBands", numbers (e.beforeBands) },
                     { "afterBands", numbers (e.afterBands) },
                     { "detail", e.detail },
                     { "error", e.error } });
}

void Experiments::handleAction (const juce::String& action, const NativeOptions& options, NativeFunctionCompletion completion)
{
    if (action == "experiment")
        return start (options, std::move (completion));
    if (action == "experimentResolve")
        return resolve (options, std::move (completion));
    // "experimentStatus" arrives here, as does any action not matched above, and changes nothing.
    completion (getExperimentStatus());
}

void Experiments::start (const NativeOptions& options, NativeFunctionCompletion completion)
{
    // A start during a run is answered with that run's status and leaves it alone. From done a new
    // run may begin; the record is then replaced, saved values included, so the earlier change can
    // no longer be put back.
    if (experiment.phase >= ExperimentPhase::baseline && experiment.phase <= ExperimentPhase::measuring)
        return completion (getExperimentStatus());

    const auto meters = readMeters (context.processor.engine);
    const auto& m = *reinterpret_cast<const MorvMeters*> (meters.data());
    // Every call is answered once: a call an earlier run still keeps gets that run's status.
    experiment.completion.answer (getExperimentStatus());
    experiment = ExperimentState {};
    // Set after the reset, which puts run back to 0. The counter lives outside the record, so each
    // run gets a new number and a late reply to an older run can be told apart.
    experiment.run = ++runsStarted;
    // Without an active reference there is nothing to measure against, so the phase stays idle and
    // the call is answered at once.
    if (m.refActive < 0.5f)
    {
        experiment.error = "Pick a reference first: the experiment measures this track against it.";
        return completion (getExperimentStatus());
    }
    const auto* kind = options.find ("kind");
    experiment.kind = kind != nullptr ? kind->toString() : juce::String();
    // Clamped as a double before it becomes a float or a rounded integer; not finite counts as absent.
    const auto* hz = options.find ("hz");
    experiment.hz = hz != nullptr ? (float) juce::jlimit (-maxHz, maxHz, numberOr (*hz, 0.0)) : 0.0f;
    experiment.phase = ExperimentPhase::baseline;
    experiment.phaseStartMs = context.clock.millisecondCounter();
    // From here the call stays open until experimentReport, resolve or a later start answers it.
    experiment.completion = PendingCompletion<juce::Component> (&context.owner, std::move (completion));
}

// Only a finished run is put back, and a missing "keep" counts as false. Putting back comes first
// because it rewrites detail, which both answers below then carry.
void Experiments::resolve (const NativeOptions& options, NativeFunctionCompletion completion)
{
    if (experiment.phase == ExperimentPhase::done && ! options.getBool ("keep").value_or (false))
        experimentPutBack();
    // Leaving applying also makes cutStep ignore any Live reply still on its way.
    experiment.phase = ExperimentPhase::idle;
    // A run ended before it was done answers its starting call too; what it changed stays.
    experiment.completion.answer (getExperimentStatus());
    completion (getExperimentStatus());
}

// Slot 0 of sums holds the whole low end and slots 1 to 3 its bands; takeMeans in experimentTick
// reads them by the same positions.
void Experiments::addSample (const MeterValues& meters)
{
    const auto& m = *reinterpret_cast<const MorvMeters*> (meters.data());
    experiment.sums[0] += m.refLowSum;
    for (size_t i = 0; i < 3; ++i)
        experiment.sums[i + 1] += m.refLowBandSum[i];
    experiment.samples += 1;
}

void Experiments::experimentTick (const MeterValues& meters)
{
    auto& e = experiment;
    const auto now = context.clock.millisecondCounter();
    const auto elapsed = now - e.phaseStartMs;
    // Turns the sums into means and clears them, so the next measurement starts from nothing. The
    // count is held to at least 1 to rule out a division by zero.
    const auto takeMeans = [&e] (double& mean, std::array<float, 3>& bands)
    {
        const int n = std::max (e.samples, 1);
        mean = e.sums[0] / n;
        for (size_t i = 0; i < 3; ++i)
            bands[i] = (float) (e.sums[i + 1] / n);
        e.sums.fill (0.0);
        e.samples = 0;
    };

    switch (e.phase)
    {
        case ExperimentPhase::baseline:
            // Sampling before the time check lets the closing tick count too, so even a single
            // very late tick yields a mean.
            addSample (meters);
            if (elapsed >= (juce::uint32) baselineMs)
            {
                takeMeans (e.before, e.beforeBands);
                // The phase must change before experimentApply runs: cutStep accepts replies only
                // while applying, and a polarity flip moves straight on to settling inside that
                // call.
                e.phase = ExperimentPhase::applying;
                e.phaseStartMs = now;
                experimentApply();
            }
            break;
        case ExperimentPhase::applying:
            // This limit covers the whole chain of Live calls, whatever time each call still has
            // left. Reporting ends the applying phase, so replies that come later do nothing.
            if (elapsed > (juce::uint32) applyLimitMs)
                experimentReport (false, "Live did not apply the change in time.");
            break;
        // No samples are taken here, which keeps the transition caused by the change out of the
        // second mean.
        case ExperimentPhase::settling:
            if (elapsed >= (juce::uint32) settleMs)
            {
                e.phase = ExperimentPhase::measuring;
                e.phaseStartMs = now;
                e.sums.fill (0.0);
                e.samples = 0;
            }
            break;
        case ExperimentPhase::measuring:
            addSample (meters);
            if (elapsed >= (juce::uint32) measureMs)
            {
                takeMeans (e.after, e.afterBands);
                experimentReport (true, {});
            }
            break;
        default:
            break;
    }
}

// Flips both sides, or restores them from the values saved at the flip. With either parameter
// missing neither side is touched.
void Experiments::flipPolarity (bool putBack)
{
    auto* left = context.processor.parameters.getParameter (parameterIds::polarityLeft);
    auto* right = context.processor.parameters.getParameter (parameterIds::polarityRight);
    if (left == nullptr || right == nullptr)
        return;
    // Saved only when flipping; saving on the way back would overwrite the originals with the
    // flipped values.
    if (! putBack)
    {
        experiment.savedPolarityLeft = left->getValue();
        experiment.savedPolarityRight = right->getValue();
    }
    // Built after the save above, because each pair copies its saved value.
    const std::pair<juce::RangedAudioParameter*, float> sides[] = {
        std::make_pair (left, experiment.savedPolarityLeft), std::make_pair (right, experiment.savedPolarityRight) };
    for (const auto& [parameter, saved] : sides)
    {
        // The host's value runs from 0 to 1, so above 0.5 is on and flips to 0, while anything
        // else flips to 1.
        const float value = putBack ? saved : (parameter->getValue() > 0.5f ? 0.0f : 1.0f);
        // The host expects a change to lie between the start and end of a gesture, so that it can
        // treat it as one edit in automation.
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (value);
        parameter->endChangeGesture();
    }
}

void Experiments::experimentApply()
{
    auto& e = experiment;
    if (e.kind == "polarity")
    {
        // flipPolarity returns silently when a parameter is missing, so it is checked here;
        // otherwise the run would go on to measure a change that never happened.
        if (context.processor.parameters.getParameter (parameterIds::polarityLeft) == nullptr
            || context.processor.parameters.getParameter (parameterIds::polarityRight) == nullptr)
            return experimentReport (false, "Polarity parameters missing.");
        flipPolarity (false);
        e.detail = "Polarity flipped on this instance.";
        e.phase = ExperimentPhase::settling;
        e.phaseStartMs = context.clock.millisecondCounter();
        return;
    }
    if (e.kind == "cut")
        return experimentApplyCut();
    // start does not check the kind, so an unknown one ends here, after its baseline has been
    // measured.
    experimentReport (false, "Unknown experiment: " + e.kind);
}

// Wraps one link of the cut chain, with the run number fixed at the time of sending.
LiveBridge::Callback Experiments::cutStep (std::function<void (const LiveBridge::Result&)> step)
{
    return [owner = juce::Component::SafePointer<juce::Component> (&context.owner), self = this,
            run = experiment.run, step = std::move (step)] (const LiveBridge::Result& result)
    {
        // The owner is tested first because self may be gone along with the editor; only after
        // that may the record be read.
        if (owner == nullptr || self->experiment.run != run || self->experiment.phase != ExperimentPhase::applying)
            return;
        // One failed reply ends the run, and the phase change then silences the other replies of
        // that run.
        if (! result.ok)
            return self->experimentReport (false, result.error);
        step (result);
    };
}

void Experiments::experimentApplyCut()
{
    // The name is read once and handed along the chain, so a rename in the meantime cannot mix two
    // tracks.
    const auto name = PeerRegistry::getInstance().getInstanceName (context.processor.registrySlot);
    context.send ("get_tracks", {}, cutStep ([this, name] (const LiveBridge::Result& r) { experimentCutOnTracks (r.value, name); }),
                  tracksTimeoutMs);
}

void Experiments::matchExperimentTrack (const juce::var& entry, int index, const juce::String& name, int& trackIndex,
                                        int& deviceIndex, int& eqIndex) const
{
    if (! entry.isObject() || ! entry["name"].isString() || entry["name"].toString() != name)
        return;
    // Every position comes from one track: the last one carrying the name.
    trackIndex = index;
    deviceIndex = -1;
    eqIndex = -1;
    if (const auto* devices = entry["devices"].getArray())
        for (const auto& device : *devices)
        {
            // Positions come from the entry's own "index", not from its place in the list.
            const int c = integerOf (device["index"]);
            if (device["tessiva"].isBool() && (bool) device["tessiva"] && deviceIndex < 0)
                deviceIndex = c;
            // Takes the first EQ Eight that is not after this plugin. With an EQ Eight at 1 and
            // Tessiva at 2 it picks 1; with Tessiva at 0 and the EQ Eight at 1 it picks none, as a
            // cut there would not reach the measurement.
            if (device["name"].toString() == "EQ Eight" && eqIndex < 0 && (deviceIndex < 0 || c < deviceIndex))
                eqIndex = c;
        }
}

void Experiments::experimentCutOnTracks (const juce::var& result, const juce::String& name)
{
    // -2 means no track matched, since -1 is already the index of the master track.
    int trackIndex = -2, deviceIndex = -1, eqIndex = -1;
    if (const auto* tracks = result["tracks"].getArray())
        for (const auto& entry : *tracks)
            matchExperimentTrack (entry, integerOf (entry["index"]), name, trackIndex, deviceIndex, eqIndex);
    // Matched last, so the master wins over a track of the same name.
    matchExperimentTrack (result["master"], -1, name, trackIndex, deviceIndex, eqIndex);

    if (trackIndex == -2)
        return experimentReport (false, "No Live track is called \"" + name
                                            + "\". Name this instance after its track first (Live pill, Find my track).");
    experiment.eqTrackIndex = trackIndex;
    // No usable EQ Eight, so one is requested in front of this instance and the chain goes on once
    // it has loaded.
    if (eqIndex < 0)
    {
        const auto params = object ({ { "track_index", trackIndex }, { "name", "EQ Eight" }, { "before_device_index", deviceIndex } });
        context.send ("load_device", params, cutStep ([this, trackIndex, deviceIndex, name] (const LiveBridge::Result& r)
                      { experimentCutOnLoaded (r.value, trackIndex, deviceIndex, name); }), loadTimeoutMs);
        return;
    }
    experiment.detail = "Band 8 of the EQ Eight on " + name + ": bell, -4 dB at " + roundedHz (experiment.hz) + " Hz.";
    experimentCutReadBand (trackIndex, eqIndex);
}

void Experiments::experimentCutOnLoaded (const juce::var& result, int trackIndex, int deviceIndex, const juce::String& name)
{
    const int newIndex = integerOf (result["device_index"]);
    if (newIndex < 0)
        return experimentReport (false, "Live did not load an EQ Eight.");
    // Loading in front pushes Tessiva back, so with Tessiva seen at 2 a new index of 2 is right,
    // while 3 means it landed behind.
    if (deviceIndex >= 0 && deviceIndex < newIndex)
        return experimentReport (false, "The new EQ Eight landed after Tessiva, so this instance cannot hear it. "
                                        "Drag Tessiva to the end of the chain and try again.");
    experiment.eqAdded = true;
    experiment.detail = "Added an EQ Eight before Tessiva on " + name + "; band 8: bell, -4 dB at " + roundedHz (experiment.hz) + " Hz.";
    experimentCutReadBand (trackIndex, newIndex);
}

void Experiments::experimentCutReadBand (int trackIndex, int eqIndex)
{
    // experimentPutBack needs this index, and its default of -1 marks a run that never reached a
    // device.
    experiment.eqDeviceIndex = eqIndex;
    const auto params = object ({ { "track_index", trackIndex }, { "device_index", eqIndex } });
    context.send ("get_device_parameters", params, cutStep ([this, trackIndex, eqIndex] (const LiveBridge::Result& r)
                  { experimentCutSetBand (r.value, trackIndex, eqIndex); }), parametersTimeoutMs);
}

void Experiments::experimentCutSetBand (const juce::var& result, int trackIndex, int eqIndex)
{
    std::array<Band8Target, 5> targets { { { "8 Filter On A", 1.0, false },
                                           { "8 Filter Type A", 3.0, false },
                                           { "8 Frequency A", (double) experiment.hz, true },
                                           { "8 Gain A", -4.0, false },
                                           { "8 Resonance A", 1.5, true } } };
    experiment.savedBand8.clear();
    if (const auto* parameters = result["parameters"].getArray())
        for (const auto& parameter : *parameters)
            for (auto& target : targets)
            {
                if (parameter["name"].toString() != target.name)
                    continue;
                target.index = integerOf (parameter["index"]);
                target.min = numberOr (parameter["min"], 0.0);
                target.max = numberOr (parameter["max"], 1.0);
                // The raw value is kept for every target, also those set by display reading, so
                // putting back needs only "value". All are read before the first change is sent.
                experiment.savedBand8.push_back ({ target.index, (float) numberOr (parameter["value"], 0.0) });
                if (juce::String (target.name) == "8 Filter Type A")
                    if (const auto* items = parameter["items"].getArray())
                        for (int i = 0; i < items->size(); ++i)
                            if (items->getReference (i).toString() == "Bell")
                            {
                                // The position of "Bell" in Live's own list replaces the preset 3:
                                // if it is the third entry, the value becomes 2.
                                target.value = i;
                                break;
                            }
            }

    // All five must be found before anything is sent, so a missing parameter does not leave the
    // band half changed.
    for (const auto& target : targets)
        if (target.index < 0)
            return experimentReport (false, "This EQ Eight has no parameter called " + juce::String (target.name) + ".");

    for (size_t i = 0; i < targets.size(); ++i)
    {
        const auto& target = targets[i];
        // Frequency and resonance are normalised under a display curve: Live sets the value its display
        // reads, within the parameter's range; the others are raw values, clamped here.
        const auto params = target.byDisplay
                                ? object ({ { "track_index", trackIndex }, { "device_index", eqIndex },
                                            { "parameter", target.index }, { "target_display", target.value } })
                                : object ({ { "track_index", trackIndex }, { "device_index", eqIndex }, { "parameter", target.index },
                                            { "value", target.value < target.min ? target.min : std::min (target.value, target.max) } });
        const bool last = i + 1 == targets.size();
        // The five calls go out without waiting for each other; only the reply to the last one
        // moves the run on.
        context.send ("set_device_parameter", params, cutStep ([this, last] (const LiveBridge::Result&)
                      { experimentCutOnParameterSet (last); }), setTimeoutMs);
    }
}

void Experiments::experimentCutOnParameterSet (bool last)
{
    if (! last)
        return;
    experiment.phase = ExperimentPhase::settling;
    // Settling is timed from Live's confirmation, not from when the calls were sent.
    experiment.phaseStartMs = context.clock.millisecondCounter();
}

// Ends a run either way. A failure goes to idle rather than done, so a later resolve puts nothing
// back. The fields are set before the answer because the status is built from them.
void Experiments::experimentReport (bool ok, const juce::String& message)
{
    auto& e = experiment;
    if (context.addTrace)
        context.addTrace (ok ? "experiment " + e.kind + " done: " + juce::String (e.before, 1) + " -> "
                                   + juce::String (e.after, 1) + " dB. " + e.detail
                             : "experiment " + e.kind + " failed: " + message);
    e.ok = ok;
    e.error = message;
    e.phase = ok ? ExperimentPhase::done : ExperimentPhase::idle;
    e.completion.answer (getExperimentStatus());
}

// Undoes the change using what the run's record saved, so it has to run before the record is
// replaced.
void Experiments::experimentPutBack()
{
    auto& e = experiment;
    if (e.kind == "polarity")
    {
        flipPolarity (true);
        e.detail = "Polarity put back.";
    }
    else if (e.kind == "cut" && e.eqDeviceIndex >= 0)
    {
        // Sent with an empty callback: the run is over, so no reply is waited for.
        for (const auto& saved : e.savedBand8)
            context.send ("set_device_parameter",
                          object ({ { "track_index", e.eqTrackIndex }, { "device_index", e.eqDeviceIndex },
                                    { "parameter", saved.index }, { "value", (double) saved.value } }),
                          {}, setTimeoutMs);
        e.detail = e.eqAdded ? "Band 8 put back. The EQ Eight that was added stays on the track, switched off in that band."
                             : "Band 8 put back as it was.";
    }
}
