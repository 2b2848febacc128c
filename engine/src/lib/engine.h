// The analysis engine's whole public surface: plain functions over an opaque
// handle. No function reports an error: a null handle or buffer makes it do
// nothing (0 where it returns a value), out-of-range values are clamped and
// non-finite ones ignored.
#pragma once

#include <cstdint>

struct DspEngine;
class SpectrumAnalyser;

// Every history ring holds this many stereo frames; ring positions are frame
// indices modulo this number.
constexpr uint64_t ENGINE_RING_FRAMES = 524288;

// Number of parameter indices understood by engine_set_param (0..34).
constexpr uint32_t ENGINE_PARAM_COUNT = 35;

// The meter record, in slot order; the field names are also the keys under
// which the editor publishes them.
struct MorvMeters
{
    float rmsL, rmsR, peakL, peakR, corr;
    float refRms, refPeak, refCorr, refActive, refLowCorr, refLowSum;
    float refLowBandSum[3];
    float refLowBandLevel[3];
    float matchGain;
    float truePeakL, truePeakR, maxTruePeak;
    float clips;
    float lufsM, lufsS, lufsI, lra, maxM, maxS;
};

constexpr int MORV_METER_COUNT = 28;
static_assert (sizeof (MorvMeters) == MORV_METER_COUNT * sizeof (float), "MorvMeters is 28 packed floats");

// Slot numbers of the meter record.
enum MorvMeterSlot : int
{
    kMeterRmsL = 0, kMeterRmsR = 1, kMeterPeakL = 2, kMeterPeakR = 3, kMeterCorr = 4,
    kMeterRefRms = 5, kMeterRefPeak = 6, kMeterRefCorr = 7, kMeterRefActive = 8,
    kMeterRefLowCorr = 9, kMeterRefLowSum = 10,
    kMeterRefLowBandSum = 11,   // three slots: 11, 12, 13
    kMeterRefLowBandLevel = 14, // three slots: 14, 15, 16
    kMeterMatchGain = 17, kMeterTruePeakL = 18, kMeterTruePeakR = 19, kMeterMaxTruePeak = 20,
    kMeterClips = 21, kMeterLufsM = 22, kMeterLufsS = 23, kMeterLufsI = 24, kMeterLra = 25,
    kMeterMaxM = 26, kMeterMaxS = 27
};

DspEngine* engine_create (float sampleRate, int32_t maxBlockSize);
void engine_destroy (DspEngine* engine);
void engine_prepare (DspEngine* engine, float sampleRate, int32_t blockSize);
void engine_reset (DspEngine* engine);

// Processes one block in place. The block has a reference only when both
// reference pointers are non-null.
void engine_process (DspEngine* engine, float* left, float* right,
                     const float* refLeft, const float* refRight, uint64_t frames);

void engine_set_param (DspEngine* engine, uint32_t index, float value);

// Copies the 28 meter slots (MorvMeters order) into out.
void engine_get_meters (const DspEngine* engine, float* out);
void engine_request_meter_reset (DspEngine* engine);

// The longest window any capture reads: half of ENGINE_RING_FRAMES.
uint64_t engine_capture_max_frames();

// The output ring index at which the next processed frame will be stored.
uint64_t engine_ring_position (const DspEngine* engine);

// History-ring reads, for message threads while the audio thread writes. A
// window that the audio thread overwrites meanwhile may mix old and new frames.

// Copies the newest min(frames, ENGINE_RING_FRAMES) output frames, oldest
// first, interleaved left/right; returns the frames copied.
uint64_t engine_copy_latest (const DspEngine* engine, float* destination, uint64_t frames);

// Reads a window of the output ring ending at the newest frame, moved back
// onto a transient when align is non-zero, into destination (pairCapacity
// stereo pairs), and the same window of the reference ring into
// referenceDestination when it is not null. A window longer than the
// destination becomes a min/max overview (two pairs per point: left min,
// right min, left max, right max). Returns the pairs written to destination;
// 0 when pairCapacity is below 2.
uint64_t engine_capture (const DspEngine* engine, float* destination, float* referenceDestination,
                         uint64_t pairCapacity, uint64_t frames, int32_t align);

// The same for the window starting at the ring position start (reduced
// modulo ENGINE_RING_FRAMES).
uint64_t engine_capture_from (const DspEngine* engine, float* destination, float* referenceDestination,
                              uint64_t pairCapacity, uint64_t frames, int64_t start);

// The spectrum analyser: a second handle, used on one thread at a time, that
// can analyse the rings of any engine.
enum AnalyserSource : int32_t { kAnalyseOutput = 0, kAnalyseReference = 1 };
enum AnalyserChannel : int32_t { kAnalyseLeft = 0, kAnalyseRight = 1, kAnalyseMid = 2, kAnalyseSide = 3 };
enum AnalyserPeakMode : int32_t { kPeaksNone = 0, kPeaksDecay = 1, kPeaksHold = 2 };

// FFT size: the smallest power of two not below the requested size, within
// [256, 65536]. The sample rate follows the engine's rule.
SpectrumAnalyser* analyser_create (uint64_t requestedSize, float sampleRate);
void analyser_destroy (SpectrumAnalyser* analyser);
uint64_t analyser_fft_size (const SpectrumAnalyser* analyser);
uint64_t analyser_bin_count (const SpectrumAnalyser* analyser);

// One analysis step over the newest FFT-size frames of the engine's output
// ring (source kAnalyseReference: its reference ring); channel as
// AnalyserChannel, anything unknown meaning mid. Returns the bin count.
uint64_t analyser_analyse (SpectrumAnalyser* analyser, const DspEngine* engine, int32_t source,
                           int32_t channel, uint32_t averaging);

// Copies the first min(count, bins) display and peak values (dB) into the
// destinations that are not null; returns min(count, bins).
uint64_t analyser_copy (const SpectrumAnalyser* analyser, float* display, float* peak, uint64_t count);
void analyser_clear (SpectrumAnalyser* analyser);
void analyser_clear_peaks (SpectrumAnalyser* analyser);
void analyser_configure (SpectrumAnalyser* analyser, float tilt, float smoothing, int32_t peakMode);

// The pitch-class profile (12 floats, index 0 = C) of the averaged power.
void analyser_chroma (const SpectrumAnalyser* analyser, float* destination);

// The best of the 24 keys (0-11 major on C..B, 12-23 minor on C..B) for a
// 12-value profile; writes its correlation, its margin over the runner-up and
// the runner-up's index into the outputs that are not null.
int32_t key_estimate (const float* profile, float* bestCorrelation, float* margin, int32_t* runnerUp);
