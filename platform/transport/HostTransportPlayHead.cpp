/*
 * A reader thread connects to the feed, cuts its bytes into lines and hands each to take, which
 * checks the whole line before publishing it through atomics under a sequence count. getPosition
 * copies those values without a lock and moves a playing position on by the time since the line
 * arrived. After a lost connection the thread retries, and the last accepted values stand
 * meanwhile.
 */
#include "HostTransportPlayHead.h"

#include <cmath>
#include <optional>

namespace
{
constexpr int maxLineBytes = 512;
constexpr int retryMs = 200;

bool isPowerOfTwo (int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

std::optional<double> finite (const juce::var& value, double lo, double hi)
{
    // Strings and booleans would convert to a double without complaint, so the type is checked
    // first: the text "4" is refused, not read as 4.
    if (! (value.isDouble() || value.isInt() || value.isInt64()))
        return std::nullopt;
    const double v = value;
    return std::isfinite (v) && v >= lo && v <= hi ? std::optional<double> (v) : std::nullopt;
}
} // namespace

HostTransportPlayHead::HostTransportPlayHead (int p) : juce::Thread ("Host transport feed"), port (p)
{
    startThread();
}

HostTransportPlayHead::~HostTransportPlayHead()
{
    signalThreadShouldExit();
    // Cuts short a retry wait. The 2000 ms below leave room for the longest single block in run, a
    // connect of up to 1000 ms.
    notify();
    stopThread (2000);
}

std::unique_ptr<HostTransportPlayHead> HostTransportPlayHead::fromEnvironment()
{
    const auto text = juce::SystemStats::getEnvironmentVariable (feedVariable, {}).trim();
    const int p = text.getIntValue();
    const bool valid = text.isNotEmpty() && text.length() <= 5 && text.containsOnly ("0123456789") && p > 0 && p < 65536;
    return valid ? std::make_unique<HostTransportPlayHead> (p) : nullptr;
}

bool HostTransportPlayHead::take (const juce::String& line, double receivedMs)
{
    if (line.length() > maxLineBytes)
        return false;
    juce::var value;
    if (! juce::JSON::parse (line, value).wasOk() || ! value.isObject() || ! value["playing"].isBool())
        return false;
    const auto bpm = finite (value["tempo"], 20.0, 999.0);
    const auto position = finite (value["beats"], -1.0e6, 1.0e7);
    const auto num = finite (value["num"], 1.0, 99.0);
    const auto den = finite (value["den"], 1.0, 16.0);
    if (! bpm || ! position || ! num || ! den || std::trunc (*num) != *num || ! isPowerOfTwo ((int) *den)
        || std::trunc (*den) != *den)
        return false;

    // Nothing is stored until every check has passed. The count is odd from here to the second
    // add, which holds only with one writer at a time.
    sequence.fetch_add (1, std::memory_order_acq_rel);
    playing.store ((bool) value["playing"], std::memory_order_relaxed);
    tempo.store (*bpm, std::memory_order_relaxed);
    beats.store (*position, std::memory_order_relaxed);
    numerator.store ((int) *num, std::memory_order_relaxed);
    denominator.store ((int) *den, std::memory_order_relaxed);
    receivedAt.store (receivedMs, std::memory_order_relaxed);
    known.store (true, std::memory_order_relaxed);
    sequence.fetch_add (1, std::memory_order_release);
    return true;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> HostTransportPlayHead::getPosition() const
{
    bool isKnown = false, isPlaying = false;
    double bpm = 120.0, position = 0.0, at = 0.0;
    int num = 4, den = 4;
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const auto before = sequence.load (std::memory_order_acquire);
        isKnown = known.load (std::memory_order_relaxed);
        isPlaying = playing.load (std::memory_order_relaxed);
        bpm = tempo.load (std::memory_order_relaxed);
        position = beats.load (std::memory_order_relaxed);
        num = numerator.load (std::memory_order_relaxed);
        den = denominator.load (std::memory_order_relaxed);
        at = receivedAt.load (std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_acquire);
        // An odd count means a write was under way, a changed one that a write came in between;
        // either way the copy may mix two lines.
        if ((before & 1u) == 0 && sequence.load (std::memory_order_relaxed) == before)
            break;
    }
    if (! isKnown)
        return {};

    // Milliseconds times beats per minute over 60000 gives beats: 500 ms at 90 bpm add 0.75. A
    // receive time ahead of the clock adds nothing rather than moving the position back.
    if (isPlaying)
        position += std::max (0.0, nowMs() - at) * bpm / 60000.0;
    // Positions count quarter notes, so a 7/8 bar is 3.5 long and position 8 lies in the bar begun
    // at 7. Rounding down also holds before zero: in 4/4, -2 gives -4, where truncation would give
    // 0.
    const double beatsPerBar = num * 4.0 / den;
    PositionInfo info;
    info.setIsPlaying (isPlaying);
    info.setBpm (bpm);
    info.setPpqPosition (position);
    info.setPpqPositionOfLastBarStart (std::floor (position / beatsPerBar) * beatsPerBar);
    info.setTimeSignature (TimeSignature { num, den });
    return info;
}

void HostTransportPlayHead::run()
{
    while (! threadShouldExit())
    {
        juce::StreamingSocket socket;
        if (! socket.connect ("127.0.0.1", port, 1000))
        {
            wait (retryMs);
            continue;
        }
        // Belongs to one connection, so half a line left by a lost feed is never joined to the
        // next one's first bytes.
        juce::MemoryBlock pending;
        char buffer[1024];
        while (! threadShouldExit())
        {
            const int ready = socket.waitUntilReady (true, 100);
            if (ready < 0)
                break;
            if (ready == 0)
                continue;
            const int n = socket.read (buffer, (int) sizeof (buffer), false);
            if (n <= 0)
                break;
            pending.append (buffer, (size_t) n);
            // Whole lines only; a line longer than any transport object ends the connection.
            for (;;)
            {
                const auto* data = static_cast<const char*> (pending.getData());
                const auto size = pending.getSize();
                size_t end = 0;
                while (end < size && data[end] != '\n')
                    ++end;
                if (end == size)
                    break;
                // The result is ignored: a refused line is skipped and the connection goes on.
                take (juce::String::fromUTF8 (data, (int) end), nowMs());
                pending.removeSection (0, end + 1);
            }
            if (pending.getSize() > (size_t) maxLineBytes)
                break;
        }
        wait (retryMs);
    }
}
