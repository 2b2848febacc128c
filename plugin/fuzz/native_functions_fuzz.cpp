// Gives random JSON-shaped argument lists to every native function of the
// table, as the page could send them: none may crash, and each must answer
// exactly once with a value that can travel back to the page as JSON. Calls
// that wait for Live are answered through the message loop; Live is a port
// where nothing listens.
#include "../tests/closed_port.h"
#include "../tests/message_pump.h"
#include "../tests/events_bench.h"
#include "Experiment.h"
#include "LiveBridge.h"
#include "SnapshotCapture.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace
{
// The keys the handlers know, so objects often hold something they read.
const char* const knownKeys[] = {
    "windowMs", "trigger", "windowBeats", "windowBars", "anchorBeat", "block", "channel", "refreshMs",
    "avg", "maxMode", "slope", "smoothing", "showRef", "showPeers", "crowd", "overlaySnapshots",
    "peerFilter", "space", "reset", "resetPeak", "name", "seconds", "action", "line",
    "dir", "port", "type", "params", "snapshot", "peer", "newName", "fromBar", "toBar", "loop", "kind", "hz",
    "keep",
};

// tessivaLive's actions, so that the Live paths are taken from the start.
const char* const liveActions[] = {
    "status", "ping", "install", "setPort", "test", "command", "findTrack",
    "experiment", "experimentResolve", "experimentStatus",
};

// Every answer has come well before this: Live refuses at once, and the
// longest wait is a setPort ping to a port that happens to accept.
constexpr juce::uint32 answerDeadlineMs = 8000;

// Another instance, so that the peer list is never empty; a port held bound
// but not listening, so that every connect to "Live" is refused at once; a
// snapshot folder in the bench's HOME.
struct Bench : EventsBench
{
    Bench()
    {
        processor->liveBridge->setPort (closedPort.port());
        context.snapshots = &snapshots;
        context.snapshotCapture = [this] (const juce::Array<juce::var>& args, NativeFunctionCompletion done)
        { handleSnapshotCapture (args, std::move (done), capture, captureContext); };
        context.experiments = &experiments;
        table = native::makeNativeFunctionTable (context);
    }

    TessivaAudioProcessor peer;
    ClosedPort closedPort;
    ReferenceSnapshots snapshots { *processor, events.spectrum, home.folder().getChildFile ("snapshots") };
    CaptureState capture;
    CaptureContext captureContext { *processor, snapshots, analyser, clock, bridgeSender (processor->liveBridge), editor };
    Experiments experiments { { *processor, clock, bridgeSender (processor->liveBridge), editor, {} } };
};

Bench* bench = nullptr;

double awkwardNumber (FuzzedDataProvider& data)
{
    const double numbers[] = {
        std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::max(),
        std::numeric_limits<double>::lowest(), std::numeric_limits<double>::denorm_min(), -0.0,
        2147483648.0, -2147483649.0, 9.3e18, 0.5, -0.5,
    };
    return data.ConsumeBool() ? data.PickValueInArray (numbers) : data.ConsumeFloatingPoint<double>();
}

juce::String text (FuzzedDataProvider& data)
{
    const auto bytes = data.ConsumeRandomLengthString (48);
    return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
}

juce::var value (FuzzedDataProvider& data, int depth);

juce::var objectValue (FuzzedDataProvider& data, int depth)
{
    auto object = std::make_unique<juce::DynamicObject>();
    for (int i = data.ConsumeIntegralInRange<int> (0, 6); --i >= 0;)
    {
        const auto key = data.ConsumeBool() ? juce::String (data.PickValueInArray (knownKeys)) : text (data);
        if (key.isNotEmpty())
            object->setProperty (key, value (data, depth + 1));
    }
    return juce::var (object.release());
}

juce::var value (FuzzedDataProvider& data, int depth)
{
    switch (data.ConsumeIntegralInRange<int> (0, depth >= 4 ? 6 : 8))
    {
        case 0: return {};
        case 1: return data.ConsumeBool();
        case 2: return data.ConsumeIntegral<int>();
        case 3: return (juce::int64) data.ConsumeIntegral<int64_t>();
        case 4: return awkwardNumber (data);
        case 5: return text (data);
        case 6: return juce::var (juce::var::NativeFunction ([] (const juce::var::NativeFunctionArgs&) { return juce::var (1); }));
        case 7:
        {
            juce::Array<juce::var> array;
            for (int i = data.ConsumeIntegralInRange<int> (0, 5); --i >= 0;)
                array.add (value (data, depth + 1));
            return array;
        }
        default: return objectValue (data, depth);
    }
}

juce::Array<juce::var> argumentList (FuzzedDataProvider& data)
{
    juce::Array<juce::var> args;
    switch (data.ConsumeIntegralInRange<int> (0, 2))
    {
        case 0:
        {
            // Text the page's JSON reader accepts, as it arrives from a real call.
            juce::var parsed;
            if (juce::JSON::parse (text (data), parsed).wasOk())
                args.add (parsed);
            return args;
        }
        case 1:
        {
            // One of tessivaLive's actions with random options.
            auto options = objectValue (data, 0);
            options.getDynamicObject()->setProperty ("action", data.PickValueInArray (liveActions));
            args.add (options);
            return args;
        }
        default:
            for (int i = data.ConsumeIntegralInRange<int> (0, 3); --i >= 0;)
                args.add (value (data, 0));
            return args;
    }
}

// An install may only write inside the bench's HOME: a folder given as a full
// path is moved under it.
void keepInstallsAtHome (juce::Array<juce::var>& args)
{
    if (args.isEmpty())
        return;
    if (auto* object = args.getReference (0).getDynamicObject())
    {
        const auto dir = object->getProperty ("dir").toString().trim();
        if (object->hasProperty ("dir") && juce::File::isAbsolutePath (dir))
            object->setProperty ("dir", bench->home.folder().getFullPathName() + "/" + dir);
    }
}
// morvProject's "choose" answers when the user closes a dialog and "open"
// starts the desktop's file browser: neither belongs in thousands of runs.
bool waitsForTheUser (const juce::String& name, const juce::Array<juce::var>& args)
{
    const auto action = args.isEmpty() ? juce::String() : args[0].getProperty ("action", {}).toString();
    return name == "morvProject" && (action == "choose" || action == "open");
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* bytes, size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    bench = new Bench();
    std::atexit ([] { delete bench; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* bytes, size_t size)
{
    FuzzedDataProvider data (bytes, size);
    auto args = argumentList (data);
    keepInstallsAtHome (args);
    for (const auto& entry : bench->table)
    {
        if (waitsForTheUser (entry.name, args))
            continue;
        auto answers = std::make_shared<int> (0);
        entry.function (args, [answers] (const juce::var& answer)
        {
            ++*answers;
            // Wrapped, as the reader takes only an object or array at the top.
            const auto json = juce::JSON::toString (juce::var (juce::Array<juce::var> { answer }), true);
            juce::var back;
            if (! juce::JSON::parse (json, back).wasOk())
            {
                std::fprintf (stderr, "an answer is not JSON: %s\n", json.toRawUTF8());
                std::abort();
            }
        });
        const auto deadline = juce::Time::getMillisecondCounter() + answerDeadlineMs;
        while (*answers == 0 && juce::Time::getMillisecondCounter() < deadline)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        dispatchPendingMessages();
        if (*answers != 1)
        {
            std::fprintf (stderr, "%s answered %d times\n", entry.name.toRawUTF8(), *answers);
            std::abort();
        }
    }
    // A setPort of this input must not send the next input's requests elsewhere.
    bench->processor->liveBridge->setPort (bench->closedPort.port());
    return 0;
}
