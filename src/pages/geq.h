// `GeqGraph`, the thumbnail of a bus's or the main LR's graphic equaliser: one vertical line per band, one pixel per
// whole dB above or below a centre line. The master strip, the mixer strip and the bus section show it; they call
// setParams when their strip changes and repaint it when a band of that strip changes. GUI thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class GeqGraph : public juce::Component
{
public:
    GeqGraph();

    // Shows strip 21-26 or 31 and repaints; any other strip is ignored. GUI thread.
    void setParams(int strip);
    int getStrip() const { return strip; }
    void setBackgroundColor(juce::Colour colour) { background = colour; }
    void setLineColor(juce::Colour colour) { line = colour; }

    void paint(juce::Graphics& g) override;

private:
    int strip = 21;
    juce::Colour background{0xff000000};
    juce::Colour line{0xff2e79ff};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GeqGraph)
};
