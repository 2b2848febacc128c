// The window of the output ring the waveform view shows: a time in ms, or a
// number of beats (or bars) at the host tempo, which is anchored on a recent
// occurrence of a chosen beat of the bar when one lies far enough back.
#pragma once

#include <cstdint>

class BeatTracker;

struct WaveRequest
{
    int windowMs = 100;
    bool trigger = true;       // move an ms window onto a transient
    double windowBeats = 0.0;
    double windowBars = 0.0;   // above 0: wins over windowBeats
    int anchorBeat = 1;        // beat of the bar, from 1
    double sampleRate = 48000.0;
    double bpm = 0.0;          // 0: the host gives no tempo
    int numerator = 4;
    int denominator = 4;
};

struct WaveWindow
{
    double ms = 0.0;          // the window's length as the page shows it
    double beats = 0.0;       // beat-synced: its length in beats; else 0
    int64_t frames = 2;
    bool anchored = false;    // starts at `start` instead of ending at the newest frame
    int64_t start = 0;        // ring index of the first frame when anchored
    bool align = false;       // a window ending now, moved onto a transient
};

// ringPosition is the output ring's write position; the beat table holds
// positions modulo maxFrames (the longest capture).
WaveWindow planWaveWindow (const WaveRequest& request, const BeatTracker& beats, uint64_t ringPosition,
                           int64_t maxFrames, int64_t ringFrames);
