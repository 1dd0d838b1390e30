// The meter fader `mFader`: a bound fader (the channel strip's main fader, or a knob-style fader on the pages) with
// one or two level bars beside it and, on the strip fader, the automix gain bar and the automix slider.
//
// The fader binds under the kit's contract: its value slider has the parameter's positions and a user move writes the
// position. A moved strip fader also selects its strip when the "Channel fader move" preference is on. The level bars
// rise at once and fall by 3 dB a call, holding smaller falls; while the link is offline every fed value puts them at
// the floor. GUI thread only.
#pragma once

#include "controls/metercontrol.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Cparam;

// Kinds of mFader.
enum MeterFaderType : int
{
    mfStrip = 0,     // channel-strip fader with stereo level bars and automix
    mfKnobGate = 1,  // knob-style fader with one level bar, floor -80 dB
    mfKnobComp = 2,  // knob-style fader with one level bar
    mfKnobSends = 3, // knob-style fader with one level bar and the strip's display law
};

// The automix weight slider: a three-value slider whose outer thumbs stay at the ends. A press anywhere on it moves
// nothing; a drag moves only the middle thumb, by the pointer's travel (positions = pixels x (steps - 1) / track
// length), never to the pointer. The wheel, a double click and an Alt-click act as on any slider.
class AutomixSlider : public juce::Slider
{
public:
    AutomixSlider();

    // The track length in pixels: from the lowest position to the highest.
    double trackLength() const;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

private:
    bool dragging = false;  // a drag of the middle thumb is under way
    bool framework = false; // the framework's own press handling runs (the Alt-click reset)
    double valueAtPress = 0.0;
    float yAtPress = 0.0f;
};

class mFader : public juce::Component, private juce::Slider::Listener
{
public:
    explicit mFader(MeterFaderType kind);
    ~mFader() override;

    // The fader's parameter and the automix parameter; non-owning, null until bound.
    Cparam* param = nullptr;
    Cparam* amixParam = nullptr;
    // Written by the owning strip, which then repaints or lays the fader out: the scale text is bright while
    // selected; the automix slider and bar show while showAmix is set.
    bool selected;
    bool showAmix = false;

    // Binds the fader: range 0 to getNumSteps() - 1, shows getInt() without notification, makes the mFader visible.
    void setParam(Cparam* p);
    // Binds the automix slider: range 0 to getNumSteps() - 1, middle value getInt() without notification.
    void setAmixParam(Cparam* p);
    void resetValue();
    void resetAmixValue();

    // Both level values to the kind's floor, both bars empty.
    void initMeter();
    // Feeds level bar 0 or 1 with a value in 1/256 dB.
    void setMeter(int side, short value);
    // Feeds the automix gain bar with a gain reduction in 1/256 dB (the side is not used).
    void setAmixMeter(int side, short value);
    void setFaderCapColour(juce::Colour colour);
    // Two level bars or one, then lays out again.
    void setStereoMeter(bool stereo);

    MeterFaderType getKind() const { return kind; }
    float getFloor() const { return floor; }
    float getShownValue(int side) const;
    float getAmixShownValue() const { return amixShown; }
    const xMeter& getBar(int side) const { return side == 1 ? bar1 : bar0; }
    const xMeter& getAmixBar() const { return amixBar; }
    juce::Slider& getValueSlider() { return valueSlider; }
    juce::Slider& getAmixSlider() { return amixSlider; }

    void resized() override;
    void paint(juce::Graphics& g) override;

private:
    void sliderValueChanged(juce::Slider* slider) override;
    // The bar value of a shown level while online.
    float displayValue(float shown) const;
    void followWheelPreference();
    void paintStripScale(juce::Graphics& g);
    void paintKnobScale(juce::Graphics& g);

    MeterFaderType kind;
    float floor;
    int stereo = 1;
    float shown[2];
    float amixShown = -20.0f;

    // Children, in this order.
    xMeter bar0{metLevel};
    xMeter bar1{metLevel};
    xMeter amixBar{metReduction};
    // Built in their styles and without text boxes, so the framework makes no text box only to throw it away.
    AutomixSlider amixSlider;
    juce::Slider valueSlider{juce::Slider::LinearVertical, juce::Slider::NoTextBox};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(mFader)
};
