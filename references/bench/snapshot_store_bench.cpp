// What the store costs on the message thread: listing a folder of 1,000
// snapshot files of about 66 KB, reading one array back against the
// framework's Base64 decoder (the baseline), putting a 4097-value spectrum
// onto the analyser's bins, and saving a snapshot.
#include "SimReferences.h"
#include "SnapshotArrays.h"
#include "SnapshotJson.h"
#include "SnapshotStore.h"
#include "events/FloatsBase64.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace
{
// Every benchmark below works on this one simulated reference, differing only in name, so their
// figures describe the same kind of data.
Snapshot typicalSnapshot (const juce::String& name)
{
    auto s = makeSimReference (SimReference::b, 48000.0, snapshotCreatedNow());
    s.name = name;
    return s;
}

// createTempFile only picks an unused path, so the constructor has to make the directory. The
// destructor removes it with everything saved inside, so runs do not see each other's files.
struct Folder
{
    juce::File folder = juce::File::createTempFile ("-snapshots-bench");
    Folder() { folder.createDirectory(); }
    ~Folder() { folder.deleteRecursively(); }
};

void listSnapshotsOfAThousandFiles (benchmark::State& state)
{
    Folder f;
    // The files are written before the timed loop, each under its own name, so only the listing is
    // measured.
    for (int i = 0; i < 1000; ++i)
        saveSnapshot (f.folder, typicalSnapshot ("Reference " + juce::String (i)));
    const auto bytes = f.folder.getChildFile ("Reference 0.json").getSize();
    for (auto _ : state)
        benchmark::DoNotOptimize (listSnapshots (f.folder));
    state.counters["fileBytes"] = (double) bytes;
    // Counted from a fresh listing rather than assumed to be 1000, so a save that failed shows in
    // the counter.
    state.counters["files"] = (double) listSnapshots (f.folder).size();
}
BENCHMARK (listSnapshotsOfAThousandFiles)->Unit (benchmark::kMillisecond);

juce::String spectrumText()
{
    const auto s = typicalSnapshot ("Text");
    // 4097 floats are 16,388 bytes; Base64 turns each started group of 3 bytes into 4 characters,
    // so 5463 groups give the length noted here.
    return floatsToBase64 (s.spectrum.data(), s.spectrum.size()); // 21,852 characters
}

void base64ToFloatsStrict (benchmark::State& state)
{
    const auto text = spectrumText();
    for (auto _ : state)
        benchmark::DoNotOptimize (base64ToFloats (text));
    state.counters["characters"] = text.length();
}
BENCHMARK (base64ToFloatsStrict)->Unit (benchmark::kMicrosecond);

// The baseline: the framework's decoder into bytes, then the floats copied out.
void base64ToFloatsFramework (benchmark::State& state)
{
    const auto text = spectrumText();
    for (auto _ : state)
    {
        // Made anew on each pass, so the baseline pays for its buffer as part of the decoding.
        juce::MemoryOutputStream bytes;
        juce::Base64::convertFromBase64 (bytes, text);
        // Four bytes to a float: 16,388 decoded bytes give 4097 values.
        std::vector<float> values (bytes.getDataSize() / 4);
        std::memcpy (values.data(), bytes.getData(), values.size() * 4);
        benchmark::DoNotOptimize (values);
    }
    state.counters["characters"] = text.length();
}
BENCHMARK (base64ToFloatsFramework)->Unit (benchmark::kMicrosecond);

void resampleSpectrumOnto (benchmark::State& state)
{
    const auto s = typicalSnapshot ("Grid");
    const int block = (int) state.range (0);
    // A block of N samples has N / 2 + 1 bins from zero to half the rate: 4097 for 8192 and 32,769
    // for 65536.
    std::vector<float> bins ((size_t) block / 2 + 1);
    for (auto _ : state)
    {
        resampleSpectrum (s.spectrum, s.sampleRate, s.block, bins.data(), bins.size(), 48000.0, block, 4.5f);
        benchmark::DoNotOptimize (bins.data());
    }
    state.counters["bins"] = (double) bins.size();
}
BENCHMARK (resampleSpectrumOnto)->Arg (8192)->Arg (65536)->Unit (benchmark::kMicrosecond);

void saveSnapshotOf4097Bins (benchmark::State& state)
{
    Folder f;
    const auto s = typicalSnapshot ("Saved");
    // The name stays the same, so passes after the first save over an existing snapshot name.
    for (auto _ : state)
        benchmark::DoNotOptimize (saveSnapshot (f.folder, s));
}
BENCHMARK (saveSnapshotOf4097Bins)->Unit (benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
