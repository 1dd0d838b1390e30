// Cdyngraph: the static transfer curve (output level over input level) of a strip's compressor or gate, as a table
// of at most 120 curve points recomputed when the page says so. The point arithmetic is a pair of plain functions,
// so it can be checked without a window. GUI thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Cchcomp;
class Cchgate;

// Compressor ratio by the dynamics' ratio position.
extern const float cfratio[12];

// The size of the curve-point table: a graph draws at most this many columns.
constexpr int dynGraphPoints = 120;

// Dynamics modes and gate modes by position.
enum TdynMode : int
{
    dynComp = 0,
    dynExp = 1,
};
enum TgateMode : int
{
    gateExp2 = 0,
    gateExp3 = 1,
    gateExp4 = 2,
    gateGate = 3,
    gateDuck = 4,
};

// The compressor or expander curve of a graph w x h: point x is the y of the output level at column x, 0 dB at the
// top and -60 dB h pixels lower, for an input of 60 (x / h - 1) dB. Fills min(w, 120) points and zeroes the rest of
// the table; returns the number filled (0 when h is not positive).
int dynCurvePoints(int mode, float thrDb, float ratio, float knee, int w, int h, float (&points)[dynGraphPoints]);

// The gate curve of a graph w x h, over 80 dB: input 80 (x / h - 1) dB. Same table rules as dynCurvePoints.
int gateCurvePoints(int mode, float thrDb, float rangeDb, int w, int h, float (&points)[dynGraphPoints]);

class Cdyngraph : public juce::Component
{
public:
    enum GraphType
    {
        gate = 0,
        compressor = 1,
    };

    // `width` (1 to 120) sizes the initial falling diagonal; the height is not used.
    Cdyngraph(GraphType type, int width, int height);

    void setLineColour(juce::Colour colour);

    // Recompute from the dynamics or gate of strip `strip` and repaint; nothing for a strip without one.
    void setDynDiag(int strip);
    void setGateDiag(int strip);
    // The same from a section node.
    void setDynDiag(const Cchcomp& dyn);
    void setGateDiag(const Cchgate& gateNode);

    GraphType getGraphType() const { return type; }
    const float* getPoints() const { return points; }

    void paint(juce::Graphics& g) override;

    // The curve's line thickness; owners set it (2.2 on, 1.0 off) and repaint.
    float strokeThickness = 1.8f;

private:
    GraphType type;
    juce::Colour background = juce::Colours::black;
    juce::Colour line = juce::Colour(0xff63a9ffu);
    float points[dynGraphPoints] = {};
    juce::Path path;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Cdyngraph)
};
