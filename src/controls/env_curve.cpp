// The key-filter display: filter type to shape, and the drawing of its response.
#include "controls/env_curve.h"

#include <cmath>

namespace
{
// One row of the table below: the shape and Q that setCoeffs hands to eqHelper for a type
// position.
struct sKeyFilter
{
    int shape;
    float q;
};

// By key-filter type position: 1st- and 2nd-order low cut and high cut, then band-pass with rising Q.
constexpr sKeyFilter keyFilters[9] = {
    {shapeHp1, 1.0f},      {shapeLowCut, 1.0f},   {shapeLp1, 1.0f},      {shapeHighCut, 1.0f},   {shapeBandPass, 1.0f},
    {shapeBandPass, 2.0f}, {shapeBandPass, 3.0f}, {shapeBandPass, 5.0f}, {shapeBandPass, 10.0f},
};

// The natural logarithm of 1000, the ratio of 20 kHz to 20 Hz, so ln(f / 20) / ln1000 runs from 0
// to 1 across the width.
constexpr float ln1000 = 6.907755278982137f;
} // namespace

CenvCurve::CenvCurve(int curveKind) : kind(curveKind) {}

// A type outside the table returns before anything changes, so the old section and marker stay
// together.
void CenvCurve::setCoeffs(int type, float freq)
{
    if (type < 0 || type >= 9)
        return;
    const float gainDb = type < 4 ? 0.0f : 1.0f;
    eqHelper(section, keyFilters[type].shape, freq, gainDb, keyFilters[type].q, eqRate96k);
    markerFreq = freq;
    repaint();
}

float CenvCurve::getFrequencyResponse(float freqHz) const
{
    return eqResponse(section, 1, freqHz);
}

void CenvCurve::paint(juce::Graphics& g)
{
    g.fillAll(background);
    const int w = getWidth(), h = getHeight();
    if (w <= 0 || h <= 0)
        return;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);

    juce::Path path;
    path.startNewSubPath(0.0f, fh);
    for (int x = 0; x < w; ++x)
    {
        const float fraction = static_cast<float>(x) / fw;
        const float f = fraction > 1.0f ? 20000.0f : 20.0f * std::pow(1000.0f, fraction);
        if (f > 48000.0f)
            break;
        const float r = getFrequencyResponse(f);
        // The response is doubled dB, hence the division by 40 for a 20 dB span. With h = 100, -10
        // dB arrives as -20: (-0.5 + 1) * 100 * 0.7 = 35, so y = 65.
        path.lineTo(static_cast<float>(x), fh - (r / static_cast<float>(dbRange) + 1.0f) * fh * heightFactor);
    }

    if (drawStyle == fillOnly || drawStyle == fillAndStroke)
    {
        // The closing edges go into a copy, so the stroke below does not run along the bottom.
        juce::Path closed = path;
        closed.lineTo(fw, fh);
        closed.closeSubPath();
        g.setColour(fill);
        g.fillPath(closed);
    }
    g.setColour(line);
    if (drawStyle == strokeOnly || drawStyle == fillAndStroke)
        g.strokePath(path, juce::PathStrokeType(strokeThickness));

    // A marker near 0 Hz, as before the first setCoeffs, has no usable logarithm. The substitute
    // ratio puts the line about 2.1 widths left of the display, where it is clipped.
    const float ratio = markerFreq < 0.00001f ? 0.0000005f : markerFreq / 20.0f;
    g.drawVerticalLine(static_cast<int>(fw * std::log(ratio) / ln1000), 0.0f, fh);
}
