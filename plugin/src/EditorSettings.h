// Settings the page sets through native functions and the editor's timer
// reads: each field is an atomic, so a reader never sees a torn value.
#pragma once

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
