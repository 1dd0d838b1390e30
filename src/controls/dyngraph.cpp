// The transfer curves of the compressor (with its soft knee) and of the gate modes, and their drawing.
#include "controls/dyngraph.h"

#include "model/pfactory_root.h"

#include <algorithm>

const float cfratio[12] = {1.1f, 1.3f, 1.5f, 2.0f, 2.5f, 3.0f, 4.0f, 5.0f, 7.0f, 10.0f, 20.0f, 100.0f};

namespace
{
// Level steps of 6 dB, as the mixer measures the distance to the threshold (the input by 1/6.0206, the threshold
// by 1/6).
constexpr float sixDb = 6.0206f;

Cchannel* stripAt(int strip)
{
    if (root == nullptr || strip < 0 || strip >= numStrips)
        return nullptr;
    return root->ch[strip];
}

// Zeroes the whole table, so columns beyond the returned count hold 0. Returning 0 for a height of
// 0 or less keeps the callers' loops, which divide by the height, from running.
int clearTable(int w, int h, float (&points)[dynGraphPoints])
{
    std::fill(std::begin(points), std::end(points), 0.0f);
    if (h <= 0)
        return 0;
    return std::clamp(w, 0, dynGraphPoints);
}
} // namespace

// The points are y coordinates growing downwards, with 60 dB over the height. For the compressor
// with ratio 2, threshold -30, knee 0 and h = 120, column 100 is an input of -10 dB: t = -3.34,
// `gain` = 10.05 and y = 40.5, against 20.4 without compression.
int dynCurvePoints(int mode, float thrDb, float ratio, float knee, int w, int h, float (&points)[dynGraphPoints])
{
    const int n = clearTable(w, h, points);
    const bool comp = mode == dynComp;
    const float s = comp ? 1.0f : -1.0f;
    const float c4 = 0.6f * knee;
    const float c2 = -0.3f * knee;
    // A knee of 0 must not be divided by; `c4` is then 0 too and the parabola is never reached.
    const float c3 = knee > 0.1f ? -1.0f / (1.2f * knee) : 1.0f;
    const float c5 = comp ? 1.0f / ratio - 1.0f : 1.0f - ratio;
    const float fh = static_cast<float>(h);
    for (int x = 0; x < n; ++x)
    {
        const float in = 60.0f * (static_cast<float>(x) / fh - 1.0f);
        // The distance to the threshold in 6 dB steps, negative on the side where the level is
        // reduced: above the threshold for the compressor, below it otherwise.
        const float t = s * (0.16666667f * thrDb - 0.1660964f * in);
        float gain = 0.0f;
        if (t < c4)
        {
            // The parabola joins the straight parts without a step: `u` is 0 at t = c4 and equals
            // t at t = -c4.
            const float u = t < -c4 ? t : 0.5f * (c3 * t * t + t + c2);
            gain = sixDb * c5 * u;
        }
        points[x] = (gain - in) * fh / 60.0f + 0.4f;
    }
    return n;
}

int gateCurvePoints(int mode, float thrDb, float rangeDb, int w, int h, float (&points)[dynGraphPoints])
{
    const int n = clearTable(w, h, points);
    const float fh = static_cast<float>(h);
    for (int x = 0; x < n; ++x)
    {
        const float in = 80.0f * (static_cast<float>(x) / fh - 1.0f);
        const bool below = in < thrDb;
        float gain = 0.0f;
        switch (mode)
        {
            case gateExp2:
            case gateExp3:
            case gateExp4:
                // The added slope is `mode + 1`, which ties the curve to the numeric values of the
                // mode constants; the drop stops at `rangeDb`.
                if (below)
                    gain = std::max(-rangeDb, static_cast<float>(mode + 1) * (in - thrDb));
                break;
            case gateGate:
                gain = below ? -rangeDb : 0.0f;
                break;
            case gateDuck:
                gain = below ? 0.0f : -rangeDb;
                break;
            default:
                break;
        }
        // Here `gain` is added to the level, whereas `dynCurvePoints` subtracts it as a reduction.
        points[x] = -(in + gain) * fh / 80.0f + 0.4f;
    }
    return n;
}

// Until one of the diagram setters runs, the table holds a diagonal that rises by one pixel per
// column, starting at y = `width`.
Cdyngraph::Cdyngraph(GraphType graphType, int width, int height) : type(graphType)
{
    (void)height;
    const int n = std::clamp(width, 0, dynGraphPoints);
    for (int j = 0; j < n; ++j)
        points[j] = static_cast<float>(width - j);
}

void Cdyngraph::setLineColour(juce::Colour colour)
{
    line = colour;
}

// A strip out of range or without dynamics leaves the previous curve in place.
void Cdyngraph::setDynDiag(int strip)
{
    if (const Cchannel* ch = stripAt(strip); ch != nullptr && ch->dyn != nullptr)
        setDynDiag(*ch->dyn);
}

void Cdyngraph::setGateDiag(int strip)
{
    if (const Cchannel* ch = stripAt(strip); ch != nullptr && ch->gate != nullptr)
        setGateDiag(*ch->gate);
}

void Cdyngraph::setDynDiag(const Cchcomp& dyn)
{
    // The position indexes the 12 entries of `cfratio`, hence the clamp. The curve is computed for
    // the current size, so a resize needs another call.
    const int ratioPos = std::clamp(dyn.ratio->getInt(), 0, 11);
    dynCurvePoints(dyn.mode->getInt(), dyn.thr->getFloat(), cfratio[ratioPos], dyn.knee->getFloat(), getWidth(),
                   getHeight(), points);
    repaint();
}

void Cdyngraph::setGateDiag(const Cchgate& gateNode)
{
    gateCurvePoints(gateNode.mode->getInt(), gateNode.thr->getFloat(), gateNode.range->getFloat(), getWidth(),
                    getHeight(), points);
    repaint();
}

void Cdyngraph::paint(juce::Graphics& g)
{
    g.fillAll(background);
    const int columns = std::min(getWidth() - 1, dynGraphPoints);
    if (columns < 1)
        return;
    path.clear();
    path.startNewSubPath(1.0f, points[0]);
    // A column is skipped when the one before it already reached the top (y of 1 or less), so the
    // line stops at the upper edge instead of running along it.
    for (int x = 1; x < columns; ++x)
        if (points[x - 1] > 1.0f)
            path.lineTo(static_cast<float>(x), std::max(points[x], 1.0f));
    g.setColour(line);
    g.strokePath(path, juce::PathStrokeType(strokeThickness));
}
