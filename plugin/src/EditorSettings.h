// Editor state that the page sets through native functions and the editor's
// timer reads. Every new editor starts from these values; nothing here is saved.
// Values the spectrum tick may read while a handler writes are atomics, so a
// reader never sees a torn value.
#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

struct ScopeSettings
{
    std::atomic<int> windowMs { 100 };
    std::atomic<bool> trigger { true };
    std::atomic<double> windowBeats { 0.0 };
    std::atomic<double> windowBars { 0.0 };
    std::atomic<int> anchorBeat { 1 };
};

struct AnalyserSettings
{
    std::atomic<int> block { 8192 };
    std::atomic<int> channel { 2 };   // 0 left, 1 right, 2 mid, 3 side
    std::atomic<int> refreshMs { 60 };
    std::atomic<int> avg { 1 };
    std::atomic<int> maxMode { 0 };
    std::atomic<float> slope { 0.0f };
    std::atomic<float> smoothing { 0.0f };
    std::atomic<bool> showRef { true };
    std::atomic<bool> showPeers { true };
    std::atomic<bool> crowd { true };
    std::atomic<bool> space { true };
};

// What the page asks of the spectrum tick beyond the analyser settings. The two
// requests are taken by exchange in the next tick.
struct AnalyserRequests
{
    juce::StringArray peerFilter;     // names of the peers to draw
    bool peerFilterAll = true;        // draw every peer, whatever the list holds
    juce::StringArray overlaySnapshots;
    bool overlayDirty = true;         // the overlays must be rebuilt
    std::atomic<bool> clearRequest { false };
    std::atomic<bool> resetPeakRequest { false };
};

// The page form of the other instances and the registry generation it was
// built from; a generation of 0 forces a rebuild.
struct PeerCache
{
    juce::var cachedPeers;
    int peerGenerationSeen = 0;
};

// The key capture: the page's request, taken by the next spectrum step, and
// what the spectrum steps gather and last found. Pitch classes run from C.
struct KeyCaptureState
{
    std::atomic<bool> armRequest { false };
    std::atomic<int> durationMs { 10000 };

    bool capturing = false;
    juce::uint32 startMs = 0;            // millisecond counter at the capture's start
    std::array<float, 12> liveChroma {}; // profile of the latest spectrum event
    std::array<float, 12> sums {};
    bool valid = false;                  // the last finished capture heard something
    int index = 0;                       // best key: 0-11 major on C..B, 12-23 minor
    int runnerUp = 0;
    float correlation = 0.0f;
    float margin = 0.0f;
    std::array<float, 12> chroma {};     // the profile the last capture was judged on
};
