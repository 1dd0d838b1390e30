// CenvCurve: the response of a gate's or compressor's key (side-chain) filter, one coefficient section evaluated at
// every pixel column, with a marker at the filter frequency. 0 dB lies at 30 % of the height from the top and
// -20 dB at the bottom edge. GUI thread only.
#pragma once

#include "controls/dspmath.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CenvCurve : public juce::Component
{
public:
    enum DrawStyle
    {
        strokeOnly = 0,
        fillOnly = 1,
        fillAndStroke = 2,
    };

    // Kind 0 gate, 1 compressor; the drawing does not depend on it.
    explicit CenvCurve(int kind);

    void setLineColour(const juce::Colour& colour) { line = colour; }
    void setFillColour(const juce::Colour& colour) { fill = colour; }

    // Key-filter type position ("LC6", "LC12", "HC6", "HC12", then band-pass "1.0" ... "10.0") and frequency in Hz:
    // designs the section, moves the marker and repaints. A type outside 0-8 is ignored.
    void setCoeffs(int type, float freq);

    // Twice the response in dB at `freqHz`.
    float getFrequencyResponse(float freqHz) const;

    int getKind() const { return kind; }

    void paint(juce::Graphics& g) override;

    // Written by the pages; the display does not use it.
    int channel = 0;

private:
    double section[eqSectionSize] = {0.0, 1.0, 0.0, 0.0, 0.0};
    float markerFreq = 0.0f;
    float heightFactor = 0.7f;
    int dbRange = 40;
    int kind;
    juce::Colour background = juce::Colours::black;
    juce::Colour line = juce::Colour(0xff808080u);
    juce::Colour fill = juce::Colour(0xff808080u).withAlpha(0.5f);
    DrawStyle drawStyle = fillAndStroke;
    float strokeThickness = 1.8f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CenvCurve)
};
