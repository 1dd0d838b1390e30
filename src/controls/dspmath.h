// The filter arithmetic behind the equaliser and key-filter displays: the coefficient function `eqHelper`, which
// designs one second-order section from a shape code, frequency, gain and Q the way the mixer does, and the
// evaluation of a list of sections at one frequency. A coefficient section is five doubles, b2, b0, b1, -a2, -a1, of
// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2); a flat section is 0, 1, 0, 0, 0.
// Pure computation without state or allocation; any thread may call it (the displays call it on the GUI thread).
#pragma once

// Numbers per coefficient section.
constexpr int eqSectionSize = 5;

// Pi over the sampling rate, indexed by rate index: 0 for 48 kHz, 1 for 44.1 kHz, 2 for 96 kHz. Formed in single
// precision, as the mixer does; every display designs its filters with index 2.
extern const double PIdivFS[3];
constexpr int eqRate96k = 2;

// Square root of 2 in single precision, as the Butterworth and shelving shapes use it.
constexpr double eqSqrt2 = static_cast<double>(1.41421356237f);

// Filter shapes understood by eqHelper.
enum TeqShape : int
{
    shapeLowCut = 16,    // 2nd-order Butterworth high-pass (q unused)
    shapeLowShelf = 17,  // 2nd-order low shelf (q unused)
    shapePeq = 18,       // peaking filter
    shapeVeq = 19,       // peaking filter whose cut is the exact inverse of the boost
    shapeHighShelf = 20, // 2nd-order high shelf (q unused)
    shapeHighCut = 21,   // 2nd-order Butterworth low-pass (q unused)
    shapeHp1 = 22,       // 1st-order high-pass
    shapeHp2 = 23,       // 2nd-order high-pass with q
    shapeLp1 = 26,       // 1st-order low-pass
    shapeBandPass = 29,  // band-pass, 0 dB at the centre (gain unused)
};

// Designs one section into `section` (five doubles) for the shape, frequency in Hz, gain in dB and q at the given
// rate index. Gains at or below -90 dB are treated as -90 dB by the peaking shapes, so no coefficient is infinite or
// not a number. Any other shape code, or a rate index outside 0-2, leaves a flat section.
void eqHelper(double* section, int shape, float freq, float gainDb, float q, int rate);

// Makes `section` flat (0, 1, 0, 0, 0).
void eqFlatSection(double* section);

// Evaluates `count` consecutive sections at `freqHz` (always at 96 kHz) and returns 20 log10 of the product of their
// squared magnitudes, that is twice the response in dB; 0 for no sections. One sine, one cosine and one logarithm per
// call, whatever the count.
float eqResponse(const double* sections, int count, float freqHz);
