// Event delivery from the native side to the page through the real web view:
// the editor's two streams (a 31 kB meters event 30 times a second and a
// 150 kB spectrum event 16 times a second) for ten seconds, and a burst of
// spectrum events sent as fast as they are taken. The page acknowledges each
// event the moment its listener runs; latency is that round trip, measured on
// the native side, so it is an upper bound of the delivery itself (the tiny
// stream shows what the return leg alone costs). The one-way figure compares
// the page's wall clock at receipt with the native side's at sending; the
// page's clock is coarser than a millisecond in places.
#include "WebBrowserComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <thread>

namespace
{
// The page tells the native side it is ready only after all three listeners are registered, so no
// event sent after that can miss its listener.
const char* benchPage = R"html(<!DOCTYPE html>
<html><head><meta charset="UTF-8"><style>html,body{margin:0;background:#0b1033}</style></head><body>
<script>
  const b = window.__JUCE__.backend;
  for (const id of ['meters', 'spectrum', 'tiny'])
    b.addEventListener(id, (p) => b.emitEvent('ack', { id, seq: p.seq, size: p.data.length, at: performance.timeOrigin + performance.now() }));
  b.emitEvent('ready', {});
</script></body></html>)html";

// Wall clock in milliseconds since the epoch, the same base as the page's timeOrigin + now().
// Counting in microseconds first keeps the fraction: 1234567 µs gives 1234.567.
double wallClockMs()
{
    using namespace std::chrono;
    return (double) duration_cast<microseconds> (system_clock::now().time_since_epoch()).count() / 1000.0;
}

// Runs the function on the message thread and blocks the caller until its result is there, which
// is why capturing by reference is sound. Calling it from the message thread itself would wait for
// ever. The function must return a value for the promise, hence the "return true" in callers with
// nothing to report.
template <typename Function>
auto onMessageThread (Function&& function) -> decltype (function())
{
    std::promise<decltype (function())> promise;
    juce::MessageManager::callAsync ([&] { promise.set_value (function()); });
    return promise.get_future().get();
}

struct Stream
{
    juce::String id;
    int bytes;
    double perSecond;
};

// Receipt bookkeeping, touched on the message thread only.
struct Acks
{
    // Keyed by stream id, then by sequence number; an acknowledgement is matched to its send
    // through both.
    std::map<juce::String, std::map<int, double>> sentAt;
    std::map<juce::String, std::map<int, double>> sentWallMs;
    std::map<juce::String, std::vector<double>> latencies, oneWay;
    std::map<juce::String, int> received;
    bool ready = false;
};

class Bench
{
public:
    Bench()
    {
        onMessageThread ([this] {
            // Answers every path with the same page, copied without the literal's closing zero.
            auto provider = [] (const juce::String&) -> std::optional<WebBrowserComponent::Resource> {
                WebBrowserComponent::Resource r;
                const std::string page (benchPage);
                r.data.resize (page.size());
                std::memcpy (r.data.data(), page.data(), page.size());
                r.mimeType = "text/html";
                return r;
            };
            auto options = WebBrowserComponent::Options {}
                               .withNativeIntegrationEnabled()
                               .withKeepPageLoadedWhenBrowserIsHidden()
                               .withResourceProvider (provider)
                               .withEventListener ("ready", [this] (const juce::var&) { acks.ready = true; })
                               .withEventListener ("ack", [this] (const juce::var& ack) { take (ack); });
            browser = std::make_unique<WebBrowserComponent> (options);
            window = std::make_unique<juce::DocumentWindow> ("bench", juce::Colours::black, 0);
            window->setUsingNativeTitleBar (true);
            // The window does not own the browser: the unique_ptr does, so the destructor has to
            // let the window go first.
            window->setContentNonOwned (browser.get(), false);
            window->setSize (800, 600);
            window->setVisible (true);
            browser->goToURL (WebBrowserComponent::getResourceProviderRoot());
            return true;
        });
        // Polls for at most 300 × 50 ms, 15 seconds in all. Each poll is a short call, so the
        // message thread stays free to load the page in between.
        for (int i = 0; i < 300 && ! onMessageThread ([this] { return acks.ready; }); ++i)
            juce::Thread::sleep (50);
    }

    ~Bench()
    {
        onMessageThread ([this] {
            window.reset();
            browser.reset();
            return true;
        });
    }

    bool isReady() { return onMessageThread ([this] { return acks.ready; }); }

    void send (const Stream& stream, int seq)
    {
        // The payload is built on the calling thread, so its cost does not burden the message
        // thread.
        const auto payload = juce::String::repeatedString ("A", stream.bytes);
        juce::MessageManager::callAsync ([this, id = stream.id, seq, payload] {
            auto* o = new juce::DynamicObject();
            o->setProperty ("seq", seq);
            o->setProperty ("data", payload);
            // Both clocks are read on the message thread just before the event is emitted, so time
            // spent waiting in the message queue is not counted as latency.
            acks.sentAt[id][seq] = juce::Time::getMillisecondCounterHiRes();
            acks.sentWallMs[id][seq] = wallClockMs();
            browser->emitEventIfBrowserIsVisible (id, juce::var (o));
        });
    }

    // Hands back a copy made on the message thread, so the caller can read it while
    // acknowledgements keep arriving.
    Acks results() { return onMessageThread ([this] { return acks; }); }
    // Ready is set again by hand because the page announces itself only once, when it loads.
    void reset() { onMessageThread ([this] { acks = Acks {}; acks.ready = true; return true; }); }

private:
    void take (const juce::var& ack)
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        const auto id = ack["id"].toString();
        const int seq = (int) ack["seq"];
        const auto sent = acks.sentAt[id].find (seq);
        // An acknowledgement whose number has no recorded send is ignored.
        if (sent == acks.sentAt[id].end())
            return;
        acks.latencies[id].push_back (now - sent->second);
        acks.oneWay[id].push_back ((double) ack["at"] - acks.sentWallMs[id][seq]);
        ++acks.received[id];
    }

    Acks acks;
    std::unique_ptr<WebBrowserComponent> browser;
    std::unique_ptr<juce::DocumentWindow> window;
};

// Sorts its own copy and picks the value at index p × size, held to the last one: of 100 values,
// 0.50 picks index 50 and 0.99 index 99. An empty list gives -1, which no real latency can be.
double percentile (std::vector<double> values, double p)
{
    if (values.empty())
        return -1.0;
    std::sort (values.begin(), values.end());
    return values[(size_t) std::min ((double) values.size() - 1, p * (double) values.size())];
}

// Benchmark functions receive only their state, so main lends them the live Bench through this
// pointer while they run.
Bench* bench = nullptr;

void BM_EditorStreams (benchmark::State& state)
{
    const Stream streams[] = { { "meters", 31 * 1024, 30.0 }, { "spectrum", 150 * 1024, 16.0 }, { "tiny", 16, 30.0 } };
    const double seconds = 10.0;
    for (auto _ : state)
    {
        bench->reset();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        std::map<juce::String, int> sent;
        for (;;)
        {
            const auto elapsed = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
            if (elapsed >= seconds)
                break;
            // Sends whatever is due by now, so a late wake-up is caught up rather than lowering
            // the rate. At 0 s each stream sends its event 0; at 0.5 s meters is due int(15) + 1 =
            // 16 events and spectrum int(8) + 1 = 9.
            for (const auto& s : streams)
                while (sent[s.id] < (int) (elapsed * s.perSecond) + 1)
                    bench->send (s, sent[s.id]++);
            juce::Thread::sleep (1);
        }
        juce::Thread::sleep (500); // the last acknowledgements
        const auto acks = bench->results();
        for (const auto& s : streams)
        {
            const auto& l = acks.latencies.at (s.id);
            state.counters[(s.id + "_p50_ms").toStdString()] = percentile (l, 0.50);
            state.counters[(s.id + "_p99_ms").toStdString()] = percentile (l, 0.99);
            state.counters[(s.id + "_oneway_p50_ms").toStdString()] = percentile (acks.oneWay.at (s.id), 0.50);
            state.counters[(s.id + "_oneway_p99_ms").toStdString()] = percentile (acks.oneWay.at (s.id), 0.99);
            state.counters[(s.id + "_lost").toStdString()] = sent[s.id] - acks.received.at (s.id);
        }
        // The tiny stream is left out. With nothing lost, 300 meters and 160 spectrum events make
        // 34,099,200 bytes, about 3.41 MB per second over the ten seconds.
        const double bytes = acks.received.at ("meters") * 31.0 * 1024 + acks.received.at ("spectrum") * 150.0 * 1024;
        state.counters["payload_MB_per_s"] = bytes / seconds / 1e6;
    }
}

void BM_SpectrumBurst (benchmark::State& state)
{
    // The rate is unused here: the loop queues all 200 events without pausing.
    const Stream spectrum { "spectrum", 150 * 1024, 0 };
    const int count = 200;
    for (auto _ : state)
    {
        bench->reset();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        for (int i = 0; i < count; ++i)
            bench->send (spectrum, i);
        // Ends when every event is acknowledged or after 30 seconds, so lost events show up in the
        // counter instead of hanging the run.
        while (bench->results().received["spectrum"] < count
               && juce::Time::getMillisecondCounterHiRes() - start < 30000)
            juce::Thread::sleep (2);
        const auto elapsed = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        const auto received = bench->results().received["spectrum"];
        state.counters["events_per_s"] = received / elapsed;
        state.counters["MB_per_s"] = received * 150.0 * 1024 / elapsed / 1e6;
        state.counters["lost"] = count - received;
    }
}

// One iteration is already a complete run with its own counters. Real time is reported because the
// work happens on other threads, while this one mostly sleeps.
BENCHMARK (BM_EditorStreams)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_SpectrumBurst)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    Display* atoms = XOpenDisplay (nullptr);
    if (atoms == nullptr)
    {
        std::fprintf (stderr, "This benchmark shows a web view: run it under Xvfb (xvfb-run -a -s \"-screen 0 1920x1200x24\").\n");
        return 77;
    }
    // False creates each atom that does not exist yet. This connection stays open until the end
    // because an X server may forget its atoms once the last client has gone.
    for (const char* atom : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING", "WM_STATE" })
        XInternAtom (atoms, atom, False);
    // Waits until the server has handled the requests, so the atoms exist before the framework
    // starts.
    XSync (atoms, False);

    juce::ScopedJuceInitialiser_GUI gui;
    // The benchmarks block on the message thread, so they need a thread of their own while main
    // runs the dispatch loop.
    std::thread runner ([] {
        {
            // The inner scope destroys the Bench before the loop is stopped: its destructor runs
            // work on the message thread and would never return without it.
            Bench b;
            bench = &b;
            if (b.isReady())
                benchmark::RunSpecifiedBenchmarks();
            else
                std::fprintf (stderr, "The benchmark page never loaded.\n");
            bench = nullptr;
        }
        juce::MessageManager::getInstance()->stopDispatchLoop();
    });
    juce::MessageManager::getInstance()->runDispatchLoop();
    runner.join();
    XCloseDisplay (atoms);
    return 0;
}
