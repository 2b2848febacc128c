// Reply assembly: a reply of 10 kB, 1 MB or 10 MB arriving in 8 kB pieces,
// against one parse of the whole text (the least any reader must spend).
// Assembly should cost a constant factor over that parse at every size.
// For contrast, decoding and testing the whole buffer after every piece
// grows with the square of the size: it shows at 10 MB.
#include "ReplyAssembler.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
constexpr size_t pieceBytes = 8192;

// Shaped like a clip's notes: objects in a list, strings holding "}" and escapes.
std::string makeReply (size_t targetBytes)
{
    std::string text = R"({"status": "success", "result": {"notes": [)";
    for (int i = 0; text.size() < targetBytes; ++i)
    {
        if (i > 0)
            text += ", ";
        text += R"({"pitch": )" + std::to_string (36 + i % 60) + R"(, "start": )" + std::to_string (i) + R"(.25, )"
              + R"("duration": 0.5, "velocity": 100, "mute": false, "name": "n}\")" + std::to_string (i) + R"("})";
    }
    text += R"(], "track_epoch": 3}})";
    return text;
}

void assembleInPieces (benchmark::State& state)
{
    const auto text = makeReply ((size_t) state.range (0));
    ReplyAssembler reply;
    for (auto _ : state)
    {
        reply.reset();
        auto progress = ReplyAssembler::Progress::incomplete;
        for (size_t at = 0; at < text.size() && progress == ReplyAssembler::Progress::incomplete; at += pieceBytes)
            progress = reply.append (text.data() + at, std::min (pieceBytes, text.size() - at));

        juce::var value;
        if (progress != ReplyAssembler::Progress::complete || ! reply.parse (value))
            state.SkipWithError ("the reply did not assemble");
        benchmark::DoNotOptimize (value);
    }
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) text.size());
}

void parseWholeText (benchmark::State& state)
{
    const auto text = makeReply ((size_t) state.range (0));
    for (auto _ : state)
    {
        juce::var value;
        if (juce::JSON::parse (juce::String::fromUTF8 (text.data(), (int) text.size()), value).failed())
            state.SkipWithError ("the reply did not parse");
        benchmark::DoNotOptimize (value);
    }
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) text.size());
}

void reparseAfterEveryPiece (benchmark::State& state)
{
    const auto text = makeReply ((size_t) state.range (0));
    for (auto _ : state)
    {
        std::string buffer;
        juce::var value;
        for (size_t at = 0; at < text.size(); at += pieceBytes)
        {
            buffer.append (text.data() + at, std::min (pieceBytes, text.size() - at));
            const auto decoded = juce::String::fromUTF8 (buffer.data(), (int) buffer.size());
            if (decoded.trimEnd().endsWithChar ('}') && juce::JSON::parse (decoded, value).wasOk())
                break;
        }
        benchmark::DoNotOptimize (value);
    }
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) text.size());
}
} // namespace

BENCHMARK (assembleInPieces)->Arg (10 << 10)->Arg (1 << 20)->Arg (10 << 20)->Unit (benchmark::kMicrosecond);
BENCHMARK (parseWholeText)->Arg (10 << 10)->Arg (1 << 20)->Arg (10 << 20)->Unit (benchmark::kMicrosecond);
BENCHMARK (reparseAfterEveryPiece)->Arg (10 << 10)->Arg (1 << 20)->Arg (10 << 20)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
