// The envelope graph: corner arithmetic and drawing.
#include "controls/time_curve.h"

#include "model/pfactory_root.h"

namespace
{
// Borrowed pointers into the parameter tree; nothing here owns or frees them.
struct sEnvelopeParams
{
    const Cparam* attack = nullptr;
    const Cparam* hold = nullptr;
    const Cparam* release = nullptr;
};

// The envelope parameters of the strip's gate (kind 0) or dynamics (kind 1); all null when it has none.
sEnvelopeParams envelopeOf(int strip, int kind)
{
    // The range test has to come before root->ch[strip] is read, as `||` stops at the first true
    // condition.
    if (root == nullptr || strip < 0 || strip >= numStrips || root->ch[strip] == nullptr)
        return {};
    const Cchannel& ch = *root->ch[strip];
    if (kind == 0 && ch.gate != nullptr)
        return {ch.gate->attack, ch.gate->hold, ch.gate->release};
    if (kind == 1 && ch.dyn != nullptr)
        return {ch.dyn->attack, ch.dyn->hold, ch.dyn->release};
    return {};
}
} // namespace

sTimeShape timeCurveShape(int attack, int hold, int release, int w, int h)
{
    // Attack, hold and release each get up to a third of the width.
    const float m = static_cast<float>(w) / 3.0f;
    // With w = 300, m is 100 and attack 60 gives 50 pixels (49.59 + 0.5, truncated).
    const int a = static_cast<int>(static_cast<float>(attack) / 121.0f * m + 0.5f);
    // Half the plateau, halved after rounding: at w = 300, hold 100 gives 99 / 2 = 49, so x1 = 101
    // and x2 = 199.
    const int hh = static_cast<int>(static_cast<float>(hold) / 101.0f * m + 0.5f) / 2;
    const int r = static_cast<int>(static_cast<float>(release) / 101.0f * m + 0.5f);
    const int c = w / 2;
    sTimeShape s;
    s.x1 = c - hh;
    s.x2 = c + hh;
    s.xa = s.x1 - a;
    s.xr = s.x2 + r;
    s.top = h - static_cast<int>(m);
    return s;
}

CtimeCurve::CtimeCurve(int curveKind) : kind(curveKind) {}

void CtimeCurve::paint(juce::Graphics& g)
{
    g.fillAll(background);
    const sEnvelopeParams p = envelopeOf(channel, kind);
    // envelopeOf fills the three pointers together, so attack stands for all of them.
    if (p.attack == nullptr)
        return;
    const int w = getWidth(), h = getHeight();
    const sTimeShape s = timeCurveShape(p.attack->getInt(), p.hold->getInt(), p.release->getInt(), w, h);
    const float fh = static_cast<float>(h);

    juce::Path path;
    path.startNewSubPath(static_cast<float>(s.xa), fh);
    path.lineTo(static_cast<float>(s.xa), fh);
    path.lineTo(static_cast<float>(s.x1), static_cast<float>(s.top));
    path.lineTo(static_cast<float>(s.x2), static_cast<float>(s.top));
    path.lineTo(static_cast<float>(s.xr), fh);
    // Filling closes the open path along the bottom edge; the stroke leaves that edge undrawn.
    if (drawStyle == fillOnly || drawStyle == fillAndStroke)
    {
        g.setColour(fill);
        g.fillPath(path);
    }
    // Set outside the style test because the two vertical lines below use it in every style.
    g.setColour(line);
    if (drawStyle == strokeOnly || drawStyle == fillAndStroke)
        g.strokePath(path, juce::PathStrokeType(strokeThickness));
    g.drawVerticalLine(s.x1, 0.0f, fh);
    // One column left of x2, so the line ends at the plateau's right edge; at hold 0 the two lines
    // are adjacent columns.
    g.drawVerticalLine(s.x2 - 1, 0.0f, fh);
}
