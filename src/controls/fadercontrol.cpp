// The bound linear faders: xFader's binding and value text, FxFader's skins, scale and drawing.
#include "controls/fadercontrol.h"

#include "controls/colours.h"
#include "images/ImageResources.h"
#include "controls/valuetext.h"
#include "model/pfactory.h"

// Positions count from 0, so 201 steps give the range 0 to 200.
void setSliderRangeFor(juce::Slider& slider, const Cparam& p)
{
    const int last = p.getNumSteps() - 1;
    slider.setRange(0.0, last > 0 ? static_cast<double>(last) : 1.0, 1.0);
}

// ---- xFader

// Built in its style and without a text box: the framework's named constructor makes a text box, a change of style
// makes another, and both were thrown away again.
xFader::xFader(xFaderType faderKind)
    : juce::Slider(faderKind == xFaderHorizontal ? juce::Slider::LinearHorizontal : juce::Slider::LinearVertical,
                   juce::Slider::NoTextBox),
      kind(faderKind)
{
    setName("xFader");
    // A provisional range that setParam replaces with the parameter's own.
    setRange(0.0, 4096.0, 1.0);
    setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    setColour(juce::Slider::thumbColourId,
              kind == xFaderHidden ? juce::Colours::transparentBlack : juce::Colour(palette::darkTrack));
    setColour(juce::Slider::trackColourId, juce::Colour(palette::darkTrack));
    setColour(juce::Slider::rotarySliderOutlineColourId, juce::Colour(palette::outline));
    setColour(juce::Slider::backgroundColourId, juce::Colour(palette::black));
    // A click on the track does not make the thumb jump to the mouse; a drag moves it relative to
    // where it was.
    setSliderSnapsToMousePosition(false);
    setVelocityBasedMode(false);
    // Holding Ctrl or Alt while dragging switches to the finer velocity mode.
    setVelocityModeParameters(
        0.2, 1, 0.0, true,
        static_cast<juce::ModifierKeys::Flags>(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
    // The fader listens to itself: a user's move reaches the parameter through sliderValueChanged.
    // The destructor takes the listener off again.
    addListener(this);
}

xFader::~xFader()
{
    removeListener(this);
}

// The range must be set before the value, because the slider clamps a value to its current range.
// The value is shown without notification, so binding does not write back to the parameter. The
// pointer is not owned and must stay valid while bound.
void xFader::setParam(Cparam* p)
{
    param = p;
    if (p == nullptr)
        return;
    setSliderRangeFor(*this, *p);
    juce::Slider::setValue(p->getInt(), juce::dontSendNotification);
    setVisible(true);
}

void xFader::resetValue()
{
    if (param != nullptr)
        juce::Slider::setValue(param->getInt(), juce::dontSendNotification);
}

// The notification is synchronous, so the parameter is already written when this returns. The
// framework sends none when the position does not change.
void xFader::setValue(int position, bool notify)
{
    juce::Slider::setValue(position, notify ? juce::sendNotificationSync : juce::dontSendNotification);
}

juce::String xFader::getTextFromValue(double value)
{
    if (param == nullptr)
        return juce::Slider::getTextFromValue(value);
    return sliderValueText(*param, static_cast<int>(value));
}

void xFader::sliderValueChanged(juce::Slider*)
{
    if (param != nullptr)
        param->setInt(static_cast<int>(getValue()));
}

// ---- FxFader

FxFader::Skin FxFader::skin(FadType type)
{
    // Each row follows the field order of Skin: travel, slider width, height and top, background,
    // cap, then the cap's x and y offsets.
    switch (type)
    {
        case fadHidden:
            return {82, 0, 0, 0, nullptr, nullptr, 0, 0};
        case fadPlain64:
            return {64, 12, 82, 0, nullptr, nullptr, 0, 0};
        case fadPlain150:
            return {150, 17, 182, 0, nullptr, nullptr, 0, 0};
        case fadGeqPanel:
            return {102, 19, 126, 0, "LargeFaderBackground_Geq_png", "Effects_Devices_Geq_FaderCap_png", 0, 0};
        case fadGeqPage:
            return {102, 19, 126, 0, nullptr, "Effects_Devices_Geq_FaderCap_png", 0, 0};
        case fadHallF1F6:
            return {96, 47, 114, 0, "LargeFaderBackground_HallF1F6_png", "HallReverb_FaderCap_png", 0, 0};
        case fadHallF2F5:
            return {96, 47, 114, 0, "LargeFaderBackground_HallF2F5_png", "HallReverb_FaderCap_png", 0, 0};
        case fadHallF3F4:
            return {96, 47, 114, 0, "LargeFaderBackground_HallF3F4_png", "HallReverb_FaderCap_png", 0, 0};
        case fadVintageLarge:
            return {142, 41, 180, 10, "VintRevFader_Background_Large_png", "VintageReverb_RedFader_png", 8, 4};
        case fadVintageMedium:
            return {116, 41, 154, 10, "VintRevFader_Background_Medium_png", "VintageReverb_GreyFader_png", 9, 4};
        case fadEmpty:
            return {82, 0, 0, 0, nullptr, nullptr, 0, 0};
        case fadLimiter:
            return {109, 20, 146, 8, "PrecisionLimiter_FaderTrack_png", "PrecisionLimiter_FaderCap_png", 0, 0};
    }
    return {};
}

// A position below lo puts the cap at full travel and one at or above hi puts it at 0. With lo 0,
// hi 200 and scale 0.51, position 140 gives 60 * 0.51 = 30.6, rounded to 31. The distance is not
// negative while lo <= hi, so adding 0.5 and truncating rounds correctly.
int FxFader::capOffset(int position, int lo, int hi, float scale)
{
    int d = 0;
    if (position < lo)
        d = hi - lo;
    else if (position < hi)
        d = hi - position;
    return static_cast<int>(static_cast<float>(d) * scale + 0.5f);
}

FxFader::FxFader(FadType skinType, int lowestPosition, int highestPosition)
    : type(skinType), lowest(lowestPosition), highest(highestPosition)
{
    // Computes the first scale, which needs type and lowest already initialised.
    setRange(highestPosition);
    slider.setPopupDisplayEnabled(true, true, nullptr, 2000);
    addAndMakeVisible(slider);
}

// Changes only the cap's scale: the inner slider keeps its range and nothing is repainted. 102
// pixels of travel over 200 positions give 0.51; a scale of 0 leaves the cap at the top.
void FxFader::setRange(int highestPosition)
{
    highest = highestPosition;
    const int span = highest - lowest;
    scale = span != 0 ? static_cast<float>(skin(type).travel) / static_cast<float>(span) : 0.0f;
}

// Unlike xFader::setParam, a null pointer does not clear the binding: the earlier parameter stays
// bound. Hiding with skin 0 leaves an earlier binding in place as well.
void FxFader::setParam(Cparam* p)
{
    if (p == nullptr || type > fadLimiter || type < fadHidden)
        return;
    if (type == fadHidden)
    {
        setVisible(false);
        return;
    }
    const Skin s = skin(type);
    sliderWidth = s.sliderWidth;
    sliderHeight = s.sliderHeight;
    sliderTop = s.sliderTop;
    // Only the highest position follows the parameter; the lowest stays as given to the
    // constructor.
    setRange(p->getNumSteps() - 1);
    repaint();
    param = p;
    // Sets the inner slider's own range and value and makes it visible, so the cap and the slider
    // work from the same parameter.
    slider.setParam(p);
    slider.setBounds(0, sliderTop, sliderWidth, sliderHeight);
}

void FxFader::resetValue()
{
    if (param != nullptr)
        slider.resetValue();
    repaint();
}

void FxFader::setDoubleClickReturnValue(bool enable, double position)
{
    slider.setDoubleClickReturnValue(enable, position);
}

// Clamps the position and remembers it, so if param is cleared later the cap stays where it was
// last drawn.
int FxFader::drawnPosition()
{
    int position = param != nullptr ? param->getInt() : lastPosition;
    if (position < lowest)
        position = lowest;
    else if (position > highest)
        position = highest;
    lastPosition = position;
    return position;
}

// Leaves the remembered position alone. It still agrees with paint, because capOffset clamps an
// out-of-range position itself.
int FxFader::getCapOffset() const
{
    return capOffset(param != nullptr ? param->getInt() : lastPosition, lowest, highest, scale);
}

void FxFader::paint(juce::Graphics& g)
{
    const Skin s = skin(type);
    // The cap's place is read from the parameter, not from the slider, so a change made elsewhere
    // shows at the next repaint even before resetValue has moved the slider.
    const int y = capOffset(drawnPosition(), lowest, highest, scale);
    if (s.background != nullptr)
        g.drawImageAt(corvel::getImage(s.background), 0, 0);
    if (s.cap != nullptr)
        g.drawImageAt(corvel::getImage(s.cap), s.capX, y + s.capY);
}
