// What the editor's tick costs, as exponential averages in milliseconds; the
// page shows them as hostMs and hostBreakdown.
#pragma once

struct TimingAverages
{
    double host = 0.0;     // the whole tick
    double meters = 0.0;   // peers refresh and meters event
    double spectrum = 0.0; // spectrum event
    double peers = 0.0;    // peer pass inside the spectrum event

    // Moves an average the given fraction of the way towards a new sample.
    static void add (double& average, double sampleMs, double weight) { average += weight * (sampleMs - average); }
};
