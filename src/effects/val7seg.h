// `Cval7seg`, the four-digit red seven-segment readout of the vintage room with its unit legend, and `jRotary`, the
// invisible drag control over it that edits the parameter. The readout's kind fixes how a value turns into digits and
// a decimal point; it shows a parameter through the panel's table like any bound widget.
#pragma once

#include "effects/fxtable.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The framework's slider with nothing added, named "Rotary".
class jRotary : public juce::Slider
{
public:
    jRotary() : juce::Slider("Rotary") {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(jRotary)
};

class Cval7seg : public FxView, private juce::Slider::Listener
{
public:
    static constexpr int readoutWidth = 120;
    static constexpr int readoutHeight = 22;

    explicit Cval7seg(int kind);
    ~Cval7seg() override;

    // Shows `value` (in the parameter's unit) with legend `unit` (a unit code 0-9) by the kind's rule; when a
    // parameter is bound the drag control takes its position without notification. GUI thread.
    void set(float value, int unit);
    // Binds the parameter (null: unbinds) and the drag control to it, and shows it. GUI thread.
    void setParam(Cparam* p) override;
    // Shows the bound parameter's value and unit again. GUI thread.
    void resetValue() override;

    int getDigits() const { return digits; }
    int getPoint() const { return point; }
    int getLegend() const { return legend; }
    bool isNegative() const { return negative; }
    // The image of digit cell k (0-3, thousands to units).
    const char* digitImage(int k) const;
    // The legend's image.
    const char* legendImage() const;

    jRotary drag;

    void paint(juce::Graphics& g) override;

private:
    void sliderValueChanged(juce::Slider*) override;

    int kind;
    int digits = 0;
    int legend = 0;
    int point = 0;
    bool negative = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Cval7seg)
};
