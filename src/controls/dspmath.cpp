// Coefficient design by shape (bilinear transform with prewarping, K = tan(f pi / fs)) and the magnitude evaluation
// of a list of sections. The constants and the mix of single and double precision follow the mixer's own arithmetic,
// so the displayed curves match what it applies.
#include "controls/dspmath.h"

#include <cmath>

const double PIdivFS[3] = {
    static_cast<double>(3.14159265358979f / 48000.0f),
    static_cast<double>(3.14159265358979f / 44100.0f),
    static_cast<double>(3.14159265358979f / 96000.0f),
};

namespace
{
// ln(10) / 20: the factor that turns dB into the natural exponent of an amplitude ratio.
constexpr double dbToExponent = 0.115129254758358;
constexpr float dbToExponentF = 0.115129255f;
// The lowest gain the peaking shapes use: at -90 dB and below the amplitude ratio would be 0, and they divide by it.
const double minPeakRatio = std::exp(-90.0 * dbToExponent);

// The coefficients are already divided by a0. The defaults pass the signal unchanged, so a shape
// code that sets nothing ends up as a flat section.
struct sBiquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};

// `eqResponse` relies on both this order and the negated feedback terms, so the two functions must
// change together.
void store(double* section, const sBiquad& c)
{
    section[0] = c.b2;
    section[1] = c.b0;
    section[2] = c.b1;
    section[3] = -c.a2;
    section[4] = -c.a1;
}

// V is the gain as an amplitude ratio and W its reciprocal. The gain is V at 0 Hz and 1 at half
// the sampling rate. The cut branch is the boost for W with numerator and denominator exchanged,
// so +12 dB and -12 dB cancel each other.
sBiquad lowShelf(double K, double V, double W)
{
    const double s = eqSqrt2;
    const double K2 = K * K;
    sBiquad c;
    if (V >= 1.0)
    {
        const double D = 1.0 + s * K + K2;
        const double r2V = std::sqrt(V) * s;
        c.b0 = (1.0 + r2V * K + V * K2) / D;
        c.b1 = 2.0 * (V * K2 - 1.0) / D;
        c.b2 = (1.0 - r2V * K + V * K2) / D;
        c.a1 = 2.0 * (K2 - 1.0) / D;
        c.a2 = (1.0 - s * K + K2) / D;
    }
    else
    {
        const double r2W = std::sqrt(2.0 * W);
        const double D = 1.0 + r2W * K + W * K2;
        c.b0 = (1.0 + s * K + K2) / D;
        c.b1 = 2.0 * (K2 - 1.0) / D;
        c.b2 = (1.0 - s * K + K2) / D;
        c.a1 = 2.0 * (W * K2 - 1.0) / D;
        c.a2 = (1.0 - r2W * K + W * K2) / D;
    }
    return c;
}

// The mirror of `lowShelf`: the gain is 1 at 0 Hz and V at half the sampling rate.
sBiquad highShelf(double K, double V, double W)
{
    const double s = eqSqrt2;
    const double K2 = K * K;
    sBiquad c;
    if (V >= 1.0)
    {
        const double D = 1.0 + s * K + K2;
        const double r2V = std::sqrt(V) * s;
        c.b0 = (V + r2V * K + K2) / D;
        c.b1 = 2.0 * (K2 - V) / D;
        c.b2 = (V - r2V * K + K2) / D;
        c.a1 = 2.0 * (K2 - 1.0) / D;
        c.a2 = (1.0 - s * K + K2) / D;
    }
    else
    {
        const double r2W = std::sqrt(2.0 * W);
        // `Dn` equals W times `Dd`. Numerator and denominator are scaled separately so that a0
        // becomes 1, and the factor W between them brings the gain at 0 Hz to 1.
        const double Dn = W + r2W * K + K2;
        c.b0 = (1.0 + s * K + K2) / Dn;
        c.b1 = 2.0 * (K2 - 1.0) / Dn;
        c.b2 = (1.0 - s * K + K2) / Dn;
        const double r2overW = s / std::sqrt(W);
        const double Dd = 1.0 + r2overW * K + K2 / W;
        c.a1 = 2.0 * (K2 / W - 1.0) / Dd;
        c.a2 = (1.0 - r2overW * K + K2 / W) / Dd;
    }
    return c;
}

} // namespace

void eqFlatSection(double* section)
{
    store(section, sBiquad{});
}

void eqHelper(double* section, int shape, float freq, float gainDb, float q, int rate)
{
    if (rate < 0 || rate > 2)
    {
        eqFlatSection(section);
        return;
    }
    // The tangent makes the corner land on the requested frequency: at 96 kHz, 24 kHz gives tan(pi
    // / 4) = 1. `freq` must stay below half the sampling rate, where the tangent has its pole.
    const double K = std::tan(static_cast<double>(freq) * PIdivFS[rate]);
    const double K2 = K * K;
    const double g = gainDb;
    // +20 dB gives V = 10 and W = 0.1. At -90 dB and below V becomes 0 while W keeps growing, so
    // the shelves, whose cut branch computes with W, still follow the gain.
    const double V = g > -90.0 ? std::exp(g * dbToExponent) : 0.0;
    const double W = static_cast<double>(std::exp(-gainDb * dbToExponentF));
    const double s = eqSqrt2;
    const double qd = q;

    sBiquad c;
    switch (shape)
    {
        case shapeLowCut:
        {
            const double D = 1.0 + s * K + K2;
            c.b0 = 1.0 / D;
            c.b1 = -2.0 / D;
            c.b2 = 1.0 / D;
            c.a1 = 2.0 * (K2 - 1.0) / D;
            c.a2 = (1.0 - s * K + K2) / D;
            break;
        }
        case shapeLowShelf:
            c = lowShelf(K, V, W);
            break;
        case shapePeq:
        {
            // The root shares the gain between numerator and denominator: at the centre their
            // ratio is A / (1 / A) = V. +20 dB gives A = 3.16, -20 dB its reciprocal. `q` is a
            // divisor here and must not be 0.
            const double A = std::sqrt(V > minPeakRatio ? V : minPeakRatio);
            const double D = 1.0 + K / (qd * A) + K2;
            c.b0 = (1.0 + A * K / qd + K2) / D;
            c.b1 = 2.0 * (K2 - 1.0) / D;
            c.b2 = (1.0 - A * K / qd + K2) / D;
            c.a1 = c.b1;
            c.a2 = (1.0 - K / (qd * A) + K2) / D;
            break;
        }
        case shapeVeq:
        {
            const double Vp = V > minPeakRatio ? V : minPeakRatio;
            // Unlike `shapePeq`, this puts the whole gain on one side: q = 2 at +20 dB gives
            // `qDen` 2 and `qNum` 0.2, and at -20 dB the two swap. At the centre the gain is qDen
            // / qNum = V in both cases.
            const double qDen = Vp >= 1.0 ? qd : qd * Vp;
            const double qNum = Vp >= 1.0 ? qd / Vp : qd;
            const double D = 1.0 + K / qDen + K2;
            c.b0 = (1.0 + K / qNum + K2) / D;
            c.b1 = 2.0 * (K2 - 1.0) / D;
            c.b2 = (1.0 - K / qNum + K2) / D;
            c.a1 = c.b1;
            c.a2 = (1.0 - K / qDen + K2) / D;
            break;
        }
        case shapeHighShelf:
            c = highShelf(K, V, W);
            break;
        case shapeHighCut:
        {
            const double D = 1.0 + s * K + K2;
            // This is K2 / D with both parts divided by K2.
            const double k2overD = 1.0 / (1.0 + s / K + 1.0 / K2);
            c.b0 = k2overD;
            c.b1 = 2.0 * k2overD;
            c.b2 = k2overD;
            c.a1 = 2.0 * (K2 - 1.0) / D;
            c.a2 = (1.0 - s * K + K2) / D;
            break;
        }
        case shapeHp1:
            c.b0 = 1.0 / (1.0 + K);
            c.b1 = -1.0 / (1.0 + K);
            c.b2 = 0.0;
            c.a1 = (K - 1.0) / (K + 1.0);
            c.a2 = 0.0;
            break;
        case shapeHp2:
        {
            const double D = 1.0 + K / qd + K2;
            c.b0 = 1.0 / D;
            c.b1 = -2.0 / D;
            c.b2 = 1.0 / D;
            c.a1 = 2.0 * (K2 - 1.0) / D;
            c.a2 = (1.0 - K / qd + K2) / D;
            break;
        }
        case shapeLp1:
            c.b0 = 1.0 / (1.0 / K + 1.0);
            c.b1 = c.b0;
            c.b2 = 0.0;
            c.a1 = (K - 1.0) / (K + 1.0);
            c.a2 = 0.0;
            break;
        case shapeBandPass:
        {
            const double D = 1.0 + K / qd + K2;
            // With b1 = 0 and b2 = -b0 the response is 0 at 0 Hz and at half the sampling rate; at
            // the centre numerator and denominator match, which gives 0 dB.
            c.b0 = (K / qd) / D;
            c.b1 = 0.0;
            c.b2 = -(K / qd) / D;
            c.a1 = 2.0 * (K2 - 1.0) / D;
            c.a2 = (1.0 - K / qd + K2) / D;
            break;
        }
        default:
            break;
    }
    store(section, c);
}

float eqResponse(const double* sections, int count, float freqHz)
{
    if (count <= 0)
        return 0.0f;
    // The rate is fixed, so sections must be designed with `eqRate96k`; those of another rate
    // would show at the wrong frequency.
    const double w = static_cast<double>(freqHz) * 6.2831854820251465 / 96000.0;
    const double sw = std::sin(w);
    const double cw = std::cos(w);
    // The double-angle identities supply the z^-2 terms without another sine or cosine call.
    const double c2w = 1.0 - 2.0 * sw * sw;
    const double s2w = 2.0 * sw * cw;

    double p = 1.0;
    for (int i = 0; i < count; ++i)
    {
        const double* c = sections + i * eqSectionSize;
        const double nr = c[1] + c[2] * cw + c[0] * c2w;
        const double ni = -(c[2] * sw + c[0] * s2w);
        // Because the feedback terms are stored negated, `dr` and `di` are minus the real and
        // imaginary parts of the denominator; squaring removes the sign.
        const double dr = c[4] * cw - 1.0 + c[3] * c2w;
        const double di = -(c[4] * sw + c[3] * s2w);
        p *= (nr * nr + ni * ni) / (dr * dr + di * di);
    }
    // The factor is 20 / ln(10), and `p` already holds squared magnitudes: an amplitude ratio of
    // 10 gives p = 100 and a result of 40.
    return static_cast<float>(8.685889638 * std::log(p));
}
