// CtimeCurve: the attack-hold-release envelope of a strip's gate or compressor, drawn from the parameter positions
// at every paint (so the logarithmic hold and release laws show as equal steps per position). The pages write
// `channel` and repaint. GUI thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The corners of the envelope in a w x h graph, from the attack (0-120), hold (0-100) and release (0-100) positions:
// the attack rises from xa to x1, the hold plateau runs from x1 to x2 centred on w / 2 at height `top`, and the
// release falls from x2 to xr. The envelope is w / 3 pixels high whatever the height.
struct sTimeShape
{
    int xa = 0, x1 = 0, x2 = 0, xr = 0, top = 0;
};
sTimeShape timeCurveShape(int attack, int hold, int release, int w, int h);

class CtimeCurve : public juce::Component
{
public:
    enum DrawStyle
    {
        strokeOnly = 0,
        fillOnly = 1,
        fillAndStroke = 2,
    };

    // Kind 0 draws the gate's envelope, kind 1 the compressor's.
    explicit CtimeCurve(int kind);

    int getKind() const { return kind; }

    void paint(juce::Graphics& g) override;

    // The strip whose envelope is drawn; strips without that section draw the background only.
    int channel = 0;

private:
    int kind;
    juce::Colour background = juce::Colours::black;
    juce::Colour line = juce::Colour(0xff63a9ffu);
    juce::Colour fill = juce::Colour(0xff63a9ffu).withAlpha(0.5f);
    DrawStyle drawStyle = fillAndStroke;
    float strokeThickness = 1.8f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CtimeCurve)
};
