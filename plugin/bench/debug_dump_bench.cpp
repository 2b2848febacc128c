// What one debug dump costs on the message thread, picture and PNG included:
// a window of the editor's smallest size (900 x 700) and of its first size
// (1180 x 980), filled with bands of the page's colours so the PNG has
// something to compress, dumped with a full editor trace into a temporary
// HOME. Needs an X display (run under Xvfb).
#include "TessivaAudioProcessor.h"
#include "WindowPicture.h"
#include "debug/DebugDump.h"
#include "temporary_home.h"

#include <benchmark/benchmark.h>

// After the framework headers: Xlib defines names such as None and Bool.
#include "mapped_window.h"

namespace
{
// A mapped window painted in horizontal bands of navy shades and light rows
// of text-like dashes, as the page roughly looks.
struct PaintedWindow
{
    Display* display = XOpenDisplay (nullptr);
    Window window = 0;

    PaintedWindow (unsigned width, unsigned height)
    {
        if (display == nullptr)
            return;
        window = mapShownWindow (display, 0, 0, width, height);
        GC gc = XCreateGC (display, window, 0, nullptr);
        const unsigned long shades[] = { 0x0b1033, 0x1a2250, 0x232d66, 0x1a2250 };
        for (unsigned y = 0, band = 0; y < height; y += 40, ++band)
        {
            XSetForeground (display, gc, shades[band % 4]);
            XFillRectangle (display, window, gc, 0, (int) y, width, 40);
            XSetForeground (display, gc, 0xdfe4ff);
            for (unsigned x = 16; x + 60 < width; x += 70 + (band * 13 + x) % 40)
                XFillRectangle (display, window, gc, (int) x, (int) y + 16, 40 + (x % 23), 6);
        }
        XFreeGC (display, gc);
        XSync (display, False);
    }

    ~PaintedWindow()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }
};

void oneDump (benchmark::State& state)
{
    const auto width = (unsigned) state.range (0), height = (unsigned) state.range (1);
    PaintedWindow painted (width, height);
    if (painted.window == 0)
    {
        state.SkipWithError ("No X display: run the benchmark under Xvfb.");
        return;
    }
    juce::ScopedJuceInitialiser_GUI gui;
    TemporaryHome home;
    TessivaAudioProcessor processor;
    ScopeSettings scope;
    AnalyserSettings analyser;
    PeerCache peers;
    TimingAverages timings;
    TraceLines trace;
    for (size_t i = 0; i < traceLinesKept; ++i)
        appendTraceLine (trace, "page    a line the page traced, number " + juce::String ((int) i), juce::Time::getCurrentTime());
    const DebugDumpSources sources { { processor, peers, scope, analyser, timings, processor.liveBridge.get(),
                                       [] { return juce::var(); }, [] { return juce::var(); } },
                                     trace,
                                     [&painted] { return pictureOfXWindow (painted.window); } };
    const auto root = home.folder().getChildFile ("debug");
    size_t pngBytes = 0;
    int n = 0;
    for (auto _ : state)
    {
        // A new folder each time, as dumps a second or more apart get.
        const auto answer = debugDump::write (sources, {}, root, juce::Time (juce::int64 (++n) * 1000), {});
        if (! (bool) answer["screenshot"])
            state.SkipWithError ("No picture of the window.");
        pngBytes = (size_t) juce::File (answer["dir"].toString()).getChildFile ("screenshot.png").getSize();
    }
    state.counters["pngBytes"] = (double) pngBytes;
}

// The two steps of the picture alone, to show where a dump's time goes.
void pictureOnly (benchmark::State& state)
{
    PaintedWindow painted ((unsigned) state.range (0), (unsigned) state.range (1));
    if (painted.window == 0)
        return state.SkipWithError ("No X display: run the benchmark under Xvfb.");
    for (auto _ : state)
        benchmark::DoNotOptimize (pictureOfXWindow (painted.window));
}

void pngOnly (benchmark::State& state)
{
    PaintedWindow painted ((unsigned) state.range (0), (unsigned) state.range (1));
    if (painted.window == 0)
        return state.SkipWithError ("No X display: run the benchmark under Xvfb.");
    const auto picture = pictureOfXWindow (painted.window);
    for (auto _ : state)
    {
        juce::MemoryOutputStream png (16384);
        juce::PNGImageFormat().writeImageToStream (picture.convertedToFormat (juce::Image::RGB), png);
        benchmark::DoNotOptimize (png.getData());
    }
}
} // namespace

BENCHMARK (pictureOnly)->ArgNames ({ "width", "height" })->Args ({ 900, 700 })->Args ({ 1180, 980 })->Unit (benchmark::kMillisecond);
BENCHMARK (pngOnly)->ArgNames ({ "width", "height" })->Args ({ 900, 700 })->Args ({ 1180, 980 })->Unit (benchmark::kMillisecond);
BENCHMARK (oneDump)->ArgNames ({ "width", "height" })->Args ({ 900, 700 })->Args ({ 1180, 980 })
    ->Unit (benchmark::kMillisecond)->Iterations (20);

BENCHMARK_MAIN();
