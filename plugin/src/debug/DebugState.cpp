/*
 * Gathers the state of one instance into a tree of juce::DynamicObjects, ready to be written as
 * JSON. debugStateObject fills the top level and takes the transport, meters, scope and parameter
 * branches from the helpers above it. Properties keep the order in which they are set, so the
 * order of the statements is the order of keys in the dump. Readings are taken one after another
 * and need not belong to the same instant. The peer cache is refreshed on the way, so building the
 * object also changes state shared with the editor.
 */
#include "DebugState.h"

#include "LiveBridge.h"
#include "PeerRegistry.h"
#include "TessivaAudioProcessor.h"
#include "events/MeterValues.h"
#include "native/PeerList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// A number JSON can hold: a value with no JSON form is written as null.
juce::var number (double value)
{
    // NaN and the infinities become a void var, which JSON writes as null: a level of minus
    // infinity reads null, while -14.5 stays a number.
    return std::isfinite (value) ? juce::var (value) : juce::var();
}

// Non-finite entries stay in the list as null, so the list has count entries and each index still
// names the same band. The caller must pass at least count readable floats.
juce::var numbers (const float* values, int count)
{
    juce::Array<juce::var> list;
    for (int i = 0; i < count; ++i)
        list.add (number (values[i]));
    return list;
}

juce::var transportOf (const TessivaAudioProcessor& p)
{
    auto* transport = new juce::DynamicObject();
    // The var takes the reference-counted object at once and keeps it alive; the raw pointer is
    // only for filling it in. The other builders here do the same.
    juce::var result (transport);
    transport->setProperty ("playing", p.hostPlaying.load());
    transport->setProperty ("bpm", number (p.hostBpm.load()));
    transport->setProperty ("ppq", number (p.hostPpq.load()));
    transport->setProperty ("barStart", number (p.hostBarStartPpq.load()));
    // Both halves of the time signature are held to at least 1, so a stored 0/0 is written as 1/1.
    transport->setProperty ("sigNum", std::max (1, p.timeSigNumerator.load()));
    transport->setProperty ("sigDen", std::max (1, p.timeSigDenominator.load()));
    return result;
}

juce::var metersOf (const DspEngine* engine)
{
    const auto values = readMeters (engine);
    MorvMeters m {};
    // Copies sizeof (MorvMeters) bytes, so the values from readMeters must be at least that long
    // and laid out in the struct's field order. A field added to the struct needs the same change
    // there.
    std::memcpy (&m, values.data(), sizeof (m));
    auto* meters = new juce::DynamicObject();
    juce::var result (meters);
    // The named values are split into two lists because the two three-band arrays are set between
    // them; joining the lists would change the order of keys.
    const std::pair<const char*, float> plain[] = {
        { "rmsL", m.rmsL },     { "rmsR", m.rmsR },       { "peakL", m.peakL },           { "peakR", m.peakR },
        { "corr", m.corr },     { "refActive", m.refActive }, { "refRms", m.refRms },     { "refCorr", m.refCorr },
        { "refLowCorr", m.refLowCorr }, { "refLowSum", m.refLowSum },
    };
    for (const auto& [key, value] : plain)
        meters->setProperty (key, number (value));
    meters->setProperty ("refLowBandSum", numbers (m.refLowBandSum, 3));
    meters->setProperty ("refLowBandLevel", numbers (m.refLowBandLevel, 3));
    const std::pair<const char*, float> rest[] = {
        { "truePeak", m.maxTruePeak }, { "clips", m.clips }, { "lufsM", m.lufsM }, { "lufsS", m.lufsS },
        { "lufsI", m.lufsI },          { "lra", m.lra },     { "matchGain", m.matchGain },
    };
    for (const auto& [key, value] : rest)
        meters->setProperty (key, number (value));
    return result;
}

juce::var scopeOf (const ScopeSettings& scope, const AnalyserSettings& analyser)
{
    auto* object = new juce::DynamicObject();
    juce::var result (object);
    object->setProperty ("windowMs", scope.windowMs.load());
    object->setProperty ("windowBeats", number (scope.windowBeats.load()));
    object->setProperty ("windowBars", number (scope.windowBars.load()));
    object->setProperty ("anchorBeat", scope.anchorBeat.load());
    object->setProperty ("trigger", scope.trigger.load());
    object->setProperty ("anBlock", analyser.block.load());
    object->setProperty ("anRefreshMs", analyser.refreshMs.load());
    object->setProperty ("showPeers", analyser.showPeers.load());
    return result;
}

juce::var parametersOf (const TessivaAudioProcessor& p)
{
    auto* object = new juce::DynamicObject();
    juce::var result (object);
    // Parameters without an ID are left out, as there is no key for them. The value is the
    // parameter's display text, not its normalised 0 to 1 number.
    for (auto* parameter : p.getParameters())
        if (auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (parameter))
            object->setProperty (withId->paramID, parameter->getCurrentValueAsText());
    return result;
}
} // namespace

juce::var debugStateObject (const DebugStateSources& s, const juce::var& page)
{
    auto& p = s.processor;
    auto* state = new juce::DynamicObject();
    juce::var result (state);
    state->setProperty ("version", JucePlugin_VersionString);
    state->setProperty ("format", juce::AudioProcessor::getWrapperTypeDescription (p.wrapperType));
    state->setProperty ("host", juce::String (juce::PluginHostType().getHostDescription()));
    state->setProperty ("os", juce::SystemStats::getOperatingSystemName());
    state->setProperty ("sampleRate", p.getSampleRate());
    state->setProperty ("blockSize", p.getBlockSize());
    state->setProperty ("instance", PeerRegistry::getInstance().getInstanceName (p.registrySlot));
    state->setProperty ("refPeer", p.refPeer);
    state->setProperty ("refSnapshot", p.refSnapshot);
    state->setProperty ("refSource", p.referenceSource.load());
    // The refresh must come before getPeersVar, which is handed the same cache.
    native::refreshPeers (p, s.peers);
    state->setProperty ("peers", native::getPeersVar (p, s.peers, true));
    // An unset callback, like a null bridge on the next line, leaves the key in place with a null
    // value, so the set of keys does not depend on what is available.
    state->setProperty ("snapshots", s.snapshotStatus ? s.snapshotStatus() : juce::var());
    state->setProperty ("live", s.bridge != nullptr ? s.bridge->getStatus() : juce::var());
    state->setProperty ("experiment", s.experimentStatus ? s.experimentStatus() : juce::var());
    state->setProperty ("hostCostMs", number (s.timings.host));
    state->setProperty ("hostMetersMs", number (s.timings.meters));
    state->setProperty ("hostSpectrumMs", number (s.timings.spectrum));
    state->setProperty ("hostPeersMs", number (s.timings.peers));
    state->setProperty ("transport", transportOf (p));
    state->setProperty ("meters", metersOf (p.engine));
    state->setProperty ("scope", scopeOf (s.scope, s.analyser));
    state->setProperty ("page", page);
    state->setProperty ("parameters", parametersOf (p));
    return result;
}
