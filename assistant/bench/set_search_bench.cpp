// The last-resort search for a set that is not there, in a music folder of
// 22,650 folders (150 artists of 150 albums): within the bound one locate
// may use, side by side with a walk of every folder.
#include "LiveSetLocator.h"

#include <benchmark/benchmark.h>

#include <climits>

namespace
{
struct MusicTree
{
    MusicTree()
    {
        for (int artist = 0; artist < 150; ++artist)
            for (int album = 0; album < 150; ++album)
                root.getChildFile ("Artist " + juce::String (artist)).getChildFile ("Album " + juce::String (album)).createDirectory();
    }
    ~MusicTree() { root.deleteRecursively(); }

    const juce::File root = juce::File::createTempFile ("music");
};

const juce::File& musicTree()
{
    static const MusicTree tree;
    return tree.root;
}

void searchMissingSet (benchmark::State& state)
{
    const auto& root = musicTree();
    for (auto _ : state)
    {
        juce::Array<juce::File> hits;
        int foldersLeft = state.range (0) == 0 ? setSearchFolders : INT_MAX;
        searchForSet (root, "Nowhere.als", 4, hits, foldersLeft);
        benchmark::DoNotOptimize (hits);
    }
}
} // namespace

BENCHMARK (searchMissingSet)->Arg (0)->Arg (1)->ArgNames ({ "unbounded" })->Unit (benchmark::kMillisecond);
BENCHMARK_MAIN();
