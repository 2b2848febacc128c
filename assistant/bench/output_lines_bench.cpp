// Claude Code's output cut into lines as the reader thread gets it: 8 kB
// pieces of stream-json lines, short ones and a long tool result.
#include "ClaudeCodeOutput.h"

#include <benchmark/benchmark.h>

namespace
{
std::string streamOf (size_t lineBytes, size_t totalBytes)
{
    const std::string head = "{\"type\":\"assistant\",\"message\":{\"content\":[{\"type\":\"text\",\"text\":\"";
    const std::string tail = "\"}]},\"session_id\":\"5f0c\"}\r\n";
    std::string line = head;
    while (line.size() + tail.size() < lineBytes)
        line += "caf\xc3\xa9 ";
    line += tail;
    std::string stream;
    while (stream.size() < totalBytes)
        stream += line;
    return stream;
}

void cutIntoLines (benchmark::State& state)
{
    const auto stream = streamOf ((size_t) state.range (0), 1 << 20);
    size_t lines = 0;
    const ClaudeCodeOutput::LineSink sink = [&lines] (const juce::String&) { ++lines; };
    for (auto _ : state)
    {
        ClaudeCodeOutput output;
        for (size_t i = 0; i < stream.size(); i += 8192)
            output.append (stream.data() + i, std::min<size_t> (8192, stream.size() - i), sink);
        output.finish (sink);
    }
    benchmark::DoNotOptimize (lines);
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) stream.size());
}
} // namespace

BENCHMARK (cutIntoLines)->Arg (300)->Arg (100000);
BENCHMARK_MAIN();
