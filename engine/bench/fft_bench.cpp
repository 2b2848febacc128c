// RealInputFft against FFTW's own real-input transform (fftwf_plan_dft_r2c_1d,
// planned with the same flags) for N = 256 to 65536, and whole analysis steps
// at 8192 and 65536 points. Prints a table of ratios after the runs.
#include "core/dsp_engine.h"
#include "fft/fftw_complex_fft.h"
#include "fft/real_input_fft.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
// The seed is fixed, so two calls with the same n return the same numbers and both transforms work
// on identical input.
std::vector<float> noise (std::size_t n)
{
    std::mt19937 rng (1);
    std::uniform_real_distribution<float> d (-1.0f, 1.0f);
    std::vector<float> v (n);
    for (auto& x : v)
        x = d (rng);
    return v;
}

// Both transforms refill their input every run: ours uses it as working space.
void realInputFft (benchmark::State& state, std::size_t n)
{
    // The plan and all three buffers are made before the loop, so just the copy and the transform
    // are timed.
    const RealInputFft fft (n);
    const auto source = noise (n);
    auto in = fft.makeInputBuffer();
    auto out = fft.makeOutputBuffer();
    auto scratch = fft.makeScratchBuffer();
    for (auto _ : state)
    {
        std::copy (source.begin(), source.end(), in.begin());
        fft.transformWithScratch (in, out, scratch);
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
}

void fftwRealToComplex (benchmark::State& state, std::size_t n)
{
    const auto source = noise (n);
    float* in = fftwf_alloc_real (n);
    // A real input of n samples has n / 2 + 1 distinct bins, 129 for n = 256.
    fftwf_complex* out = fftwf_alloc_complex (n / 2 + 1);
    fftwf_plan plan;
    {
        // FFTW's planner is not thread-safe, so making and destroying a plan both take the shared
        // lock. Executing one needs no lock, which keeps the lock out of the timing.
        const std::lock_guard<std::mutex> lock (fftw_planner_mutex());
        plan = fftwf_plan_dft_r2c_1d ((int) n, in, out, TESSIVA_FFTW_FLAGS);
    }
    for (auto _ : state)
    {
        // Filled after planning, not before, since the planner may overwrite its arrays while it
        // tries out strategies.
        std::copy (source.begin(), source.end(), in);
        fftwf_execute (plan);
        benchmark::DoNotOptimize (out);
        benchmark::ClobberMemory();
    }
    {
        const std::lock_guard<std::mutex> lock (fftw_planner_mutex());
        fftwf_destroy_plan (plan);
    }
    // Memory from the fftwf_alloc functions must go back through fftwf_free, and only after the
    // plan that points to it is gone.
    fftwf_free (in);
    fftwf_free (out);
}

// One analyser_analyse as the editor runs it (mid channel, averaging 4) on a
// ring full of noise.
void analysisStep (benchmark::State& state, std::size_t n)
{
    DspEngine* engine = engine_create (48000.0f, 512);
    // The noise is as long as the ring, so even the longest window reads noise throughout. Both
    // channels get the same samples, so the mid channel is that noise unchanged.
    const auto source = noise (ENGINE_RING_FRAMES);
    engine->outputRing.write (source.data(), source.data(), source.size());
    SpectrumAnalyser* analyser = analyser_create (n, 48000.0f);
    // Tilt, third-octave smoothing and decaying peaks are all in use, so their cost is part of the
    // step.
    analyser_configure (analyser, 4.5f, 1.0f / 3.0f, kPeaksDecay);
    for (auto _ : state)
        benchmark::DoNotOptimize (analyser_analyse (analyser, engine, kAnalyseOutput, kAnalyseMid, 4));
    analyser_destroy (analyser);
    engine_destroy (engine);
}

// Collects the times so the ratios print as one table at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Times are stored under the run name, which has no "_median" suffix, so a median replaces the
    // single-run time under the same key. Once a median is known, later single runs no longer
    // overwrite it.
    void ReportRuns (const std::vector<Run>& runs) override
    {
        // With repetitions the median stands for the benchmark, else its one run.
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && medians.count (run.run_name.str()) == 0)
                times[run.run_name.str()] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                times[run.run_name.str()] = medians[run.run_name.str()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns (runs);
    }

    // The library calls this after the last benchmark, when all the times are in. A size with
    // either time missing gets no row, which also avoids dividing by zero.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf ("\n%8s %16s %16s %8s\n", "N", "RealInputFft us", "fftw r2c us", "ratio");
        for (std::size_t n = 256; n <= 65536; n *= 2)
        {
            const double ours = time ("RealInputFft/" + std::to_string (n));
            const double theirs = time ("fftw_r2c/" + std::to_string (n));
            if (ours > 0 && theirs > 0)
                std::printf ("%8zu %16.3f %16.3f %8.2f\n", n, ours, theirs, ours / theirs);
        }
        // The share divides two separate benchmarks of the same size: a step of 200 us with an FFT
        // of 50 us prints 25%.
        std::printf ("\n%8s %16s %16s %8s\n", "N", "analysis step us", "its FFT us", "FFT share");
        for (std::size_t n : { 8192u, 65536u })
        {
            const double step = time ("analysis_step/" + std::to_string (n));
            const double fft = time ("RealInputFft/" + std::to_string (n));
            if (step > 0 && fft > 0)
                std::printf ("%8zu %16.3f %16.3f %7.0f%%\n", n, step, fft, 100.0 * fft / step);
        }
    }

private:
    // 0 means the benchmark did not run, for example because a filter left it out.
    double time (const std::string& name) const
    {
        const auto it = times.find (name);
        return it != times.end() ? it->second : 0.0;
    }

    std::map<std::string, double> times, medians;
};
} // namespace

int main (int argc, char** argv)
{
    // The sizes and name prefixes must match those in Finalize, which finds the results by these
    // strings; a mismatch just drops the row.
    for (std::size_t n = 256; n <= 65536; n *= 2)
    {
        benchmark::RegisterBenchmark (("RealInputFft/" + std::to_string (n)).c_str(), realInputFft, n)
            ->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("fftw_r2c/" + std::to_string (n)).c_str(), fftwRealToComplex, n)
            ->Unit (benchmark::kMicrosecond);
    }
    for (std::size_t n : { 8192u, 65536u })
        benchmark::RegisterBenchmark (("analysis_step/" + std::to_string (n)).c_str(), analysisStep, n)
            ->Unit (benchmark::kMicrosecond);

    benchmark::Initialize (&argc, argv);
    // Initialize removes the flags it knows from argv, so anything left is a mistyped option and
    // ends the program before a long run.
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
