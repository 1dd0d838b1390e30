// The vintage room's readout: digits, point and legend by kind, painted from the seven-segment images; the drag
// control writes the parameter, and the readout shows the value only when its record comes back.
#include "effects/val7seg.h"

#include "images/ImageResources.h"
#include "model/pfactory.h"

#include <cstdlib>

namespace
{
const char* const digitImages[10] = {
    "Fx_ContentArea_7Seg_0_png", "Fx_ContentArea_7Seg_1_png", "Fx_ContentArea_7Seg_2_png", "Fx_ContentArea_7Seg_3_png",
    "Fx_ContentArea_7Seg_4_png", "Fx_ContentArea_7Seg_5_png", "Fx_ContentArea_7Seg_6_png", "Fx_ContentArea_7Seg_7_png",
    "Fx_ContentArea_7Seg_8_png", "Fx_ContentArea_7Seg_9_png"};
// Indexed by the unit code, so the order of the entries matters; set keeps the index within 0 to
// 9.
const char* const legendImages[10] = {"Effect_SI_units_clr_png", "Effect_SI_units_ms_png", "Effect_SI_units_s_png",
                                      "Effect_SI_units_Hz_png",  "Effect_SI_units_dB_png", "Effect_SI_units_perc_png",
                                      "Effect_SI_units_ft_png",  "Effect_SI_units_m_png",  "Effect_SI_units_kHz_png",
                                      "Effect_SI_units_X_png"};
constexpr int kHzLegend = 8;
// The largest number the four digit cells can hold.
constexpr int maxDigits = 9999;
constexpr int digitPitch = 20;

// Two decimals below 100, whole numbers from 100 on.
void twoDecimals(float value, int& digits, int& point)
{
    // 12.34 gives 1234 with the point at 2, and 250 gives 250. The second branch leaves the point
    // alone, so the caller must have cleared it.
    if (value < 100.0f)
    {
        digits = static_cast<int>(100.0f * value + 0.5f);
        point = 2;
    }
    else
        digits = static_cast<int>(value + 0.5f);
}
} // namespace

// The slider is a child laid over the digits, with neither text box nor visible thumb, so it only
// catches the mouse.
Cval7seg::Cval7seg(int readoutKind) : kind(readoutKind)
{
    drag.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    drag.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    drag.setColour(juce::Slider::thumbColourId, juce::Colours::transparentBlack);
    drag.addListener(this);
    addAndMakeVisible(drag);
    setSize(readoutWidth, readoutHeight);
}

Cval7seg::~Cval7seg()
{
    drag.removeListener(this);
}

void Cval7seg::set(float value, int unit)
{
    digits = 0;
    point = 0;
    negative = false;
    // An unknown unit falls back to entry 0, which keeps legendImage inside its table.
    legend = unit >= 0 && unit <= 9 ? unit : 0;
    switch (kind)
    {
        case 1:
        case 6:
        case 7:
            twoDecimals(value, digits, point);
            break;
        // Takes hertz and shows kilohertz whatever unit was passed: 2500 becomes 2.5, hence digits
        // 250 with the point at 2.
        case 9:
            legend = kHzLegend;
            twoDecimals(value / 1000.0f, digits, point);
            break;
        case 5:
            // One decimal, rounded away from zero, with the sign dropped because it is kept apart:
            // -3.25 gives -33 after the cast and shows as 3.3 with a minus.
            digits = std::abs(static_cast<int>(10.0f * value + (value > 0.0f ? 0.5f : -0.5f)));
            point = 3;
            break;
        case 0:
        case 2:
        case 3:
        case 4:
        case 8:
        case 10:
        case 11:
            digits = juce::jmax(0, static_cast<int>(value + 0.5f));
            break;
        default:
            break;
    }
    // Rounding can pass the four cells: 99.996 gives 10000 in twoDecimals and is held at 9999.
    digits = juce::jlimit(0, maxDigits, digits);
    negative = value < 0.0f;
    repaint();
    // The slider holds the parameter's integer position, not the displayed value. A notification
    // here would run sliderValueChanged and write the parameter back.
    if (param != nullptr)
        drag.setValue(param->getInt(), juce::dontSendNotification);
}

void Cval7seg::setParam(Cparam* p)
{
    param = p;
    // Unbinding leaves the last digits on display; sliderValueChanged then ignores the slider
    // because param is null.
    if (p == nullptr)
        return;
    drag.setBounds(0, 0, 100, readoutHeight);
    // One slider step per parameter step, so 128 steps give 0 to 127. The lower limit of 1 keeps
    // the range from being empty for a parameter with a single step.
    drag.setRange(0.0, juce::jmax(1, p->getNumSteps() - 1), 1.0);
    drag.setValue(p->getInt(), juce::dontSendNotification);
    resetValue();
}

void Cval7seg::resetValue()
{
    if (param != nullptr)
        set(param->getFloat(), static_cast<int>(param->getUnit()));
}

void Cval7seg::sliderValueChanged(juce::Slider*)
{
    // Writes the position only and leaves digits as they are; they change when set runs next.
    if (param != nullptr)
        param->setInt(static_cast<int>(drag.getValue()));
}

const char* Cval7seg::digitImage(int k) const
{
    // The minus takes the thousands cell, so a negative value has three cells left for digits.
    if (k == 0 && negative)
        return "Fx_ContentArea_7Seg_minus_png";
    if (k >= 3)
        return digitImages[digits % 10];
    // The weight of cell k: 1000, 100 and 10 for cells 0, 1 and 2. Cell 3 was handled above and
    // shows its digit even when that is 0.
    int place = 1;
    for (int n = k; n < 3; ++n)
        place *= 10;
    const int d = (digits / place) % 10;
    // Blanks a leading zero unless the point follows its cell: digits 5 with the point at 3 keeps
    // the zero in cell 2 and reads 0.5.
    if (d == 0 && digits < place && point != k + 1)
        return "Fx_ContentArea_7Seg_none_png";
    return digitImages[d];
}

const char* Cval7seg::legendImage() const
{
    return legendImages[legend];
}

void Cval7seg::paint(juce::Graphics& g)
{
    // Point p sits behind cell p - 1, so 2 lights the dot at x = 35, between the cells at 20 and
    // 40. A point of 0 leaves all three dots dark.
    for (int p = 1; p <= 3; ++p)
        g.drawImageAt(corvel::getImage(p == point ? "Fx_ContentArea_7Seg_dot_png" : "Fx_ContentArea_7Seg_dotoff_png"),
                      15 + digitPitch * (p - 1), 20);
    for (int k = 0; k < 4; ++k)
        g.drawImageAt(corvel::getImage(digitImage(k)), digitPitch * k, 0);
    g.drawImageAt(corvel::getImage(legendImage()), 80, 10);
}
