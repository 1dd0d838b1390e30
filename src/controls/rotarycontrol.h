// The film-strip knob `FxRotary` of the effect panels and its hidden rotary slider `xRotary`. The knob draws one frame
// of a strip of N frames side by side, chosen from the bound parameter's position; the transparent slider on top
// takes the mouse and writes the position. All of it runs on the GUI thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Cparam;

// A bound rotary slider named "xRotary", dragged horizontally or vertically. A user move writes the truncated
// position; the value pop-up shows the parameter's text at that position with its unit suffix, without writing it.
class xRotary : public juce::Slider, private juce::Slider::Listener
{
public:
    xRotary();
    ~xRotary() override;

    Cparam* param = nullptr;

    juce::String getTextFromValue(double value) override;

private:
    void sliderValueChanged(juce::Slider*) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(xRotary)
};

class FxRotary : public juce::Component
{
public:
    // The frame shown for value v of a parameter with numSteps positions, on a strip of `frames` frames: v * frames *
    // scale / divisor + offset, where the divisor is frames when an offset is given (so frame v * scale + offset) and
    // numSteps - 1 otherwise (the positions spread over the frames). Clamped into 0 to frames - 1; 0 when the divisor
    // is below 1.
    static int frameFor(int v, int numSteps, int frames, int scale, int offset);

    // A strip of `frames` frames (at least 1: a strip without frames is a programming error).
    FxRotary(juce::Image strip, int frames);
    FxRotary(juce::Image strip, int frames, int scale, int offset);

    // The parameter of the hidden slider (mirrors slider.param).
    Cparam* param = nullptr;

    // Binds the hidden slider (null unbinds it), sizes it to one frame at (0, 0) and shows the value. The knob's own
    // bounds are the page's.
    void setParam(Cparam* p);
    // Shows the bound value without notification and picks the frame; repaints.
    void resetValue();
    // Hides and disables the slider: the knob only shows its parameter.
    void setAsMeter();

    int getFrame() const { return frame; }
    int getFrameWidth() const { return frameWidth; }
    int getFrameHeight() const { return frameHeight; }

    void paint(juce::Graphics& g) override;

    xRotary slider;

private:
    juce::Image strip;
    int frames;
    int scale = 1;
    int offset = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    int frame = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FxRotary)
};
