/*
 * Peels the bands off from the bottom up: the low half of each split becomes a band, the high half
 * feeds the next split, and what remains after the last split is the top band. design lays the
 * sections out in the order process walks them, so the loops of both must change together. A
 * redesign swaps coefficients only; clear is what empties the states.
 */
#include "listen_splits.h"

#include <algorithm>
#include <iterator>

namespace
{
ListenSplits::QuadSection quad (const BiquadCoeffs& lp, const BiquadCoeffs& hp)
{
    ListenSplits::QuadSection q {};
    q.b0 = ListenSplits::Lanes { lp.b0, lp.b0, hp.b0, hp.b0 };
    q.b1 = ListenSplits::Lanes { lp.b1, lp.b1, hp.b1, hp.b1 };
    q.b2 = ListenSplits::Lanes { lp.b2, lp.b2, hp.b2, hp.b2 };
    q.a1 = ListenSplits::Lanes { lp.a1, lp.a1, hp.a1, hp.a1 };
    q.a2 = ListenSplits::Lanes { lp.a2, lp.a2, hp.a2, hp.a2 };
    return q;
}
} // namespace

void ListenSplits::design (float fs)
{
    ListenSplits::QuadSection designs[kSplits];
    for (int v = 0; v < kSplits; ++v)
    {
        const double f = std::min (kSplitHz[v], 0.49f * fs);
        designs[v] = quad (cookbook::lowPass (f, cookbook::kButterworthQ, fs), cookbook::highPass (f, cookbook::kButterworthQ, fs));
    }
    // For split u the first pair of stages (v = u) does the split itself, and one more pair
    // follows for each later v. Split 0 thus takes 12 sections and split 5 takes 2, 42 in all.
    int k = 0;
    for (int u = 0; u < kSplits; ++u)
        for (int v = u; v < kSplits; ++v)
            for (int stage = 0; stage < 2; ++stage, ++k)
            {
                const Lanes s1 = sections[k].s1, s2 = sections[k].s2;
                sections[k] = designs[v];
                sections[k].s1 = s1; // a redesign keeps the states
                sections[k].s2 = s2;
            }
}

void ListenSplits::clear()
{
    for (auto& s : sections)
        s.s1 = s.s2 = Lanes {};
}

void ListenSplits::process (float* left, float* right, size_t n, uint32_t mask)
{
    // A local copy: stores to the buffers could otherwise alias the states,
    // and the compiler would reload them for every sample.
    QuadSection q[kSections];
    std::copy (std::begin (sections), std::end (sections), q);

    for (size_t i = 0; i < n; ++i)
    {
        float xl = left[i], xr = right[i];
        float suml = 0.0f, sumr = 0.0f;
        int k = 0;
        for (int u = 0; u < kSplits; ++u)
        {
            // Split u: low = LP(LP(x)), high = HP(HP(x)), per channel.
            Lanes y = q[k + 1].process (q[k].process (Lanes { xl, xr, xl, xr }));
            k += 2;
            float lowl = y[0], lowr = y[1];
            xl = y[2];
            xr = y[3];
            // The all-pass of every later split: LP(LP(low)) + HP(HP(low)).
            for (int v = u + 1; v < kSplits; ++v, k += 2)
            {
                const Lanes z = q[k + 1].process (q[k].process (Lanes { lowl, lowr, lowl, lowr }));
                lowl = z[0] + z[2];
                lowr = z[1] + z[3];
            }
            // A band outside the mask is filtered all the same, so its states are current when its
            // bit is set while others play.
            if ((mask >> u) & 1u)
            {
                suml += lowl;
                sumr += lowr;
            }
        }
        // The rest above the last split needs no all-pass, because no later split follows.
        if ((mask >> kSplits) & 1u)
        {
            suml += xl;
            sumr += xr;
        }
        left[i] = suml;
        right[i] = sumr;
    }

    std::copy (q, q + kSections, sections);
}
