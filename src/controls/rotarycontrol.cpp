// The film-strip knob: frame choice, binding and drawing, and its hidden rotary slider.
#include "controls/rotarycontrol.h"

#include "controls/fadercontrol.h"
#include "controls/valuetext.h"
#include "model/pfactory.h"

#include <cstdint>

// ---- xRotary

// Built in its style and without a text box, so the framework makes no text box only to throw it away.
xRotary::xRotary() : juce::Slider(juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox)
{
    setName("xRotary");
    setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    setColour(juce::Slider::thumbColourId, juce::Colour(0xff9f2f2fu));
    setColour(juce::Slider::rotarySliderFillColourId, juce::Colour(0xfffdbb30u));
    setColour(juce::Slider::rotarySliderOutlineColourId, juce::Colour(0x66000000u));
    addListener(this);
    setVisible(true);
}

xRotary::~xRotary()
{
    removeListener(this);
}

// Runs on the slider's value before it is written; the cast matches the one in sliderValueChanged,
// so the pop-up names the position that a move stores. Unbound, it falls back to the plain number.
juce::String xRotary::getTextFromValue(double value)
{
    if (param == nullptr)
        return juce::Slider::getTextFromValue(value);
    return sliderValueText(*param, static_cast<int>(value));
}

// Reached through the slider's own listener registration. Binding and resetValue set the value
// without notification, so showing a parameter does not write it back.
void xRotary::sliderValueChanged(juce::Slider*)
{
    if (param != nullptr)
        param->setInt(static_cast<int>(getValue()));
}

// ---- FxRotary

int FxRotary::frameFor(int v, int numSteps, int frames, int scale, int offset)
{
    // Without an offset, 101 positions on 51 frames at scale 1 give 50 * 51 / 100 = 25 for v = 50,
    // while v = 100 gives 51 and is clamped to 50. With scale 2 and offset 3, v = 4 gives frame
    // 11.
    const int divisor = offset != 0 ? frames : numSteps - 1;
    if (divisor < 1 || frames < 1)
        return 0;
    // The product is formed in 64 bits so that a large position cannot overflow before the
    // division.
    const int64_t f = int64_t(v) * frames * scale / divisor + offset;
    if (f < 0)
        return 0;
    if (f >= frames)
        return frames - 1;
    return static_cast<int>(f);
}

FxRotary::FxRotary(juce::Image image, int numFrames) : FxRotary(std::move(image), numFrames, 1, 0) {}

FxRotary::FxRotary(juce::Image image, int numFrames, int frameScale, int frameOffset)
    : strip(image.createCopy()), frames(numFrames), scale(frameScale), offset(frameOffset)
{
    jassert(frames > 0);
    slider.setColour(juce::Slider::thumbColourId, juce::Colours::transparentBlack);
    slider.setPopupDisplayEnabled(true, true, nullptr, 2000);
    addAndMakeVisible(slider);
}

// The range must be set before the value, because a slider clamps its value to the current range.
void FxRotary::setParam(Cparam* p)
{
    frameWidth = frames > 0 ? strip.getWidth() / frames : 0;
    frameHeight = strip.getHeight();
    param = p;
    slider.param = p;
    if (p != nullptr)
    {
        setSliderRangeFor(slider, *p);
        slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
        slider.setColour(juce::Slider::thumbColourId, juce::Colours::transparentBlack);
        slider.setValue(p->getInt(), juce::dontSendNotification);
    }
    slider.setBounds(0, 0, frameWidth, frameHeight);
    resetValue();
    repaint();
}

void FxRotary::resetValue()
{
    if (param != nullptr)
    {
        slider.setValue(param->getInt(), juce::dontSendNotification);
        // Skipped when unbound, so the last frame stays on show after setParam(null).
        frame = frameFor(param->getInt(), param->getNumSteps(), frames, scale, offset);
    }
    repaint();
}

void FxRotary::setAsMeter()
{
    slider.setVisible(false);
    slider.setEnabled(false);
}

void FxRotary::paint(juce::Graphics& g)
{
    if (frameWidth > 0 && frameHeight > 0)
        g.drawImage(strip, 0, 0, frameWidth, frameHeight, frame * frameWidth, 0, frameWidth, frameHeight);
}
