// The graphic equaliser thumbnail.
#include "pages/geq.h"

#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"

namespace
{
bool hasGraphicEq(int strip)
{
    return (strip >= stripFirstBus && strip < stripFirstFxsend) || strip == stripMain;
}
} // namespace

GeqGraph::GeqGraph()
{
    setName("GeqGraph");
}

void GeqGraph::setParams(int s)
{
    if (!hasGraphicEq(s))
        return;
    strip = s;
    repaint();
}

void GeqGraph::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const int centre = h / 2;
    g.fillAll(background);
    g.setColour(juce::Colour(0xffededed));
    g.drawHorizontalLine(centre, 0.0f, static_cast<float>(w));

    const Cgeq* geq = root != nullptr ? root->ch[strip]->geq : nullptr;
    if (geq != nullptr)
    {
        g.setColour(line);
        for (int j = 0; j < Cgeq::numBands; ++j)
        {
            // Whole dB only: a band within 1 dB of flat draws nothing. The line leaves the centre line visible.
            const int gain = static_cast<int>(geq->band[j]->getFloat());
            const int x = (w - Cgeq::numBands) / 2 + j;
            if (gain > 0)
                g.drawVerticalLine(x, static_cast<float>(centre - gain), static_cast<float>(centre));
            else if (gain < 0)
                g.drawVerticalLine(x, static_cast<float>(centre + 1), static_cast<float>(centre + 1 - gain));
        }
    }
    if (w <= 43)
    {
        g.setColour(juce::Colour(0xff4b4b4b));
        g.drawRect(0, 0, w, h, 1);
    }
}
