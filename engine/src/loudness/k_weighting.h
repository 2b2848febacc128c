// K-weighting of ITU-R BS.1770-4: a high-shelf pre-filter (+4 dB above about
// 1.7 kHz, modelling the head) followed by the revised low-frequency B-curve
// high-pass. Double precision, direct form I, coefficients derived from the
// analogue prototype for any rate; at 48 kHz they reproduce the standard's
// table.
#pragma once

struct KWeightingCoeffs
{
    double b0, b1, b2, a1, a2;
};

// The two stages for a rate.
KWeightingCoeffs k_weighting_pre_filter (double fs);
KWeightingCoeffs k_weighting_high_pass (double fs);

// One channel: both stages in direct form I.
class KWeightingFilter
{
public:
    void design (double fs);
    void clear();

    double process (double x)
    {
        return stage (second, stage (first, x));
    }

    // An overflowed state (it can only come from non-finite input) would
    // keep every later reading non-finite.
    bool finite() const;

private:
    struct Section
    {
        KWeightingCoeffs c {};
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };

    static double stage (Section& s, double x)
    {
        const double y = s.c.b0 * x + s.c.b1 * s.x1 + s.c.b2 * s.x2 - s.c.a1 * s.y1 - s.c.a2 * s.y2;
        s.x2 = s.x1;
        s.x1 = x;
        s.y2 = s.y1;
        s.y1 = y;
        return y;
    }

    Section first, second;
};
