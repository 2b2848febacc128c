// The spectrum-analyser half of the engine's interface: thin wrappers that
// check the handles and pick the ring.
#include "engine.h"

#include "../analyser/spectrum_analyser.h"
#include "../core/dsp_engine.h"
#include "../key/chroma.h"

#include <exception>

SpectrumAnalyser* analyser_create (uint64_t requestedSize, float sampleRate)
{
    // Nothing may escape the plain interface: a plan or buffer that cannot
    // be made gives no analyser.
    try
    {
        // A failed allocation arrives as std::bad_alloc, which derives from std::exception, so the
        // handler below covers it together with standard exceptions from the constructor. When a
        // constructor throws, the language frees the memory itself.
        return new SpectrumAnalyser (requestedSize, sampleRate);
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

void analyser_destroy (SpectrumAnalyser* analyser)
{
    // Deleting a null pointer does nothing, so no check is needed here.
    delete analyser;
}

uint64_t analyser_fft_size (const SpectrumAnalyser* analyser)
{
    return analyser != nullptr ? analyser->fftSize() : 0;
}

uint64_t analyser_bin_count (const SpectrumAnalyser* analyser)
{
    return analyser != nullptr ? analyser->binCount() : 0;
}

uint64_t analyser_analyse (SpectrumAnalyser* analyser, const DspEngine* engine, int32_t source,
                           int32_t channel, uint32_t averaging)
{
    if (analyser == nullptr || engine == nullptr)
        return 0;
    // Only the exact reference value selects the reference ring; any other source, an unknown
    // number included, reads the output ring.
    const HistoryRing& ring = source == kAnalyseReference ? engine->referenceRing : engine->outputRing;
    analyser->analyse (ring, channel, averaging);
    return analyser->binCount();
}

uint64_t analyser_copy (const SpectrumAnalyser* analyser, float* display, float* peak, uint64_t count)
{
    return analyser != nullptr ? analyser->copy (display, peak, count) : 0;
}

void analyser_clear (SpectrumAnalyser* analyser)
{
    if (analyser != nullptr)
        analyser->clear();
}

void analyser_clear_peaks (SpectrumAnalyser* analyser)
{
    if (analyser != nullptr)
        analyser->clearPeaks();
}

void analyser_configure (SpectrumAnalyser* analyser, float tilt, float smoothing, int32_t peakMode)
{
    if (analyser != nullptr)
        analyser->configure (tilt, smoothing, peakMode);
}

void analyser_chroma (const SpectrumAnalyser* analyser, float* destination)
{
    if (analyser == nullptr || destination == nullptr)
        return;
    // Power, bin count, FFT size and rate must come from the same analyser, because bin k is
    // placed at k * rate / FFT size. At 48000 Hz and 4096 points, bin 38 lies near 445 Hz and adds
    // to class A. The destination needs room for 12 floats.
    chroma_from_power (analyser->averagedPower().data(), analyser->binCount(), analyser->fftSize(),
                       analyser->sampleRate(), destination);
}
