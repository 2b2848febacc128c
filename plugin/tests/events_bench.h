// One instance with the editor state its events read, a host that records
// what the tick sends and calls, and a clock the test moves: the editor's
// timer work without a web view and without waiting.
#pragma once

#include "EditorSettings.h"
#include "ReferenceSnapshots.h"
#include "Snapshot.h"
#include "SnapshotArrays.h"
#include "SnapshotStore.h"
#include "TessivaAudioProcessor.h"
#include "events/EditorEvents.h"
#include "manual_clock.h"
#include "native_bench.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

// The page's reading of a float array: Base64, little-endian 32-bit floats.
inline std::vector<float> decodeFloats (const juce::var& text)
{
    juce::MemoryOutputStream bytes;
    if (! juce::Base64::convertFromBase64 (bytes, text.toString()))
        return {};
    std::vector<float> values (bytes.getDataSize() / 4);
    const auto* data = static_cast<const juce::uint8*> (bytes.getData());
    for (size_t i = 0; i < values.size(); ++i)
    {
        const juce::uint32 bits = (juce::uint32) data[4 * i] | (juce::uint32) data[4 * i + 1] << 8
                                  | (juce::uint32) data[4 * i + 2] << 16 | (juce::uint32) data[4 * i + 3] << 24;
        std::memcpy (&values[i], &bits, 4);
    }
    return values;
}

// The object's keys in their order.
inline juce::StringArray keysOf (const juce::var& object)
{
    juce::StringArray keys;
    if (auto* o = object.getDynamicObject())
        for (const auto& property : o->getProperties())
            keys.add (property.name.toString());
    return keys;
}

struct RecordingHost : EventHost
{
    bool showing = true;
    std::vector<std::pair<juce::String, juce::var>> events; // in the order they were sent
    juce::StringArray calls;                                 // every step, in order
    std::map<juce::String, Snapshot> stored;                 // what loadSnapshot finds
    juce::StringArray loads;
    float resampledValue = -33.0f;                           // what resampleSpectrum writes
    // When set, the real snapshot store and status instead of the map and the constant.
    ReferenceSnapshots* store = nullptr;

    bool isBrowserShowing() override { return showing; }
    void emitEvent (const juce::Identifier& id, const juce::var& object) override
    {
        calls.add (id.toString());
        events.emplace_back (id.toString(), object);
    }
    void trackMatchTick (const MeterValues&) override { calls.add ("trackMatch"); }
    void experimentTick (const MeterValues&) override { calls.add ("experiment"); }
    void keyCaptureTick() override { calls.add ("keyCapture"); }
    void captureTick (const MeterValues&) override { calls.add ("capture"); }
    juce::var getSnapshotsVar() override { return store != nullptr ? store->getSnapshotsVar() : juce::var (new juce::DynamicObject()); }
    bool loadSnapshot (const juce::String& name, Snapshot& into) override
    {
        loads.add (name);
        if (store != nullptr)
            return ::loadSnapshot (store->folder, name, into);
        const auto found = stored.find (name);
        if (found == stored.end())
            return false;
        into = found->second;
        return true;
    }
    void resampleSpectrum (const std::vector<float>& source, double sourceRate, int sourceBlock, float* destination,
                           size_t count, double targetRate, int targetBlock, float tilt) override
    {
        if (store != nullptr)
            ::resampleSpectrum (source, sourceRate, sourceBlock, destination, count, targetRate, targetBlock, tilt);
        else
            std::fill (destination, destination + count, resampledValue);
    }

    // The latest event of that name, or void.
    juce::var last (const juce::String& name) const
    {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->first == name)
                return it->second;
        return {};
    }
    int count (const juce::String& name) const
    {
        int n = 0;
        for (const auto& event : events)
            n += event.first == name ? 1 : 0;
        return n;
    }
};

// The native functions' bench (an instance and its editor state) with the
// events' host, clock and tick on top.
struct EventsBench : NativeBench
{
    RecordingHost host;
    ManualClock clock;
    EditorEvents events { *processor, scope, analyser, requests, peers, keyCapture, host, clock };

    // The host's preparation of the processor and its engine.
    static void prepare (TessivaAudioProcessor& p, double rate, int block = 512)
    {
        p.setRateAndBufferSizeDetails (rate, block);
        p.prepareToPlay (rate, block);
    }

    // Runs frames through an engine in blocks of 512: left and right are
    // functions of the frame index; the block has a reference (the same on
    // both sides) only when one is given.
    template <typename Left, typename Right, typename Reference = std::nullptr_t>
    static void play (DspEngine* engine, int64_t frames, Left left, Right right, Reference reference = nullptr)
    {
        constexpr int block = 512;
        constexpr bool withReference = ! std::is_same_v<Reference, std::nullptr_t>;
        std::vector<float> l (block), r (block), ref (block);
        for (int64_t done = 0; done < frames; done += block)
        {
            const int n = (int) std::min<int64_t> (block, frames - done);
            for (int i = 0; i < n; ++i)
            {
                l[(size_t) i] = left (done + i);
                r[(size_t) i] = right (done + i);
                if constexpr (withReference)
                    ref[(size_t) i] = reference (done + i);
            }
            engine_process (engine, l.data(), r.data(), withReference ? ref.data() : nullptr,
                            withReference ? ref.data() : nullptr, (uint64_t) n);
        }
    }

    static auto sine (double hz, double rate, float level = 0.5f)
    {
        return [hz, rate, level] (int64_t i) { return level * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (double) i / rate); };
    }

    static float silence (int64_t) { return 0.0f; }

    // The same noise for the same frame index on every run.
    static float noise (int64_t i)
    {
        auto x = (uint32_t) (i * 2654435761u + 12345u);
        x ^= x >> 13;
        x *= 0x5bd1e995u;
        x ^= x >> 15;
        return (float) (x & 0xffffu) / 65536.0f - 0.5f;
    }
};
