// The green readouts: the mode rules that turn a value into number, point and sign, and the cell painting from the
// green seven-segment images. A readout repaints only when what it shows changes.
#include "effects/green7seg.h"

#include "images/ImageResources.h"
#include "model/pfactory.h"

#include <cmath>

namespace
{
const char* const digitImages[10] = {"GreenDigit_0_png", "GreenDigit_1_png", "GreenDigit_2_png", "GreenDigit_3_png",
                                     "GreenDigit_4_png", "GreenDigit_5_png", "GreenDigit_6_png", "GreenDigit_7_png",
                                     "GreenDigit_8_png", "GreenDigit_9_png"};
constexpr int cellPitch = 12;
constexpr int pointY = 16;

// The delay patterns "1/4" .. "1" and their cross forms "1/4X" .. "1X" in hundredths of a beat.
constexpr int patternHundredths[14] = {25, 33, 38, 50, 67, 75, 100, 25, 33, 38, 50, 67, 75, 100};
// Patterns 7 to 13 repeat the fractions of 0 to 6, so only the sign tells a cross pattern from its
// straight one.
constexpr int lastStraightPattern = 6;
} // namespace

GreenReadout::GreenReadout(int displayMode) : mode(displayMode)
{
    setSize(readoutWidth, readoutHeight);
    setInterceptsMouseClicks(false, false);
}

int GreenReadout::rounded(float value)
{
    // Limiting comes first because converting a float outside int's range is undefined. The cast
    // truncates, so 12.5 gives 13 and -12.7 gives -12.
    constexpr float bound = 1.0e6f; // far beyond what four cells show, well inside int
    return static_cast<int>(juce::jlimit(-bound, bound, value) + 0.5f);
}

// 12.34 becomes 1234 with the point after cell 1. 99.996 rounds to 10000, which set() then cuts to
// 9999, shown as 99.99.
void GreenReadout::twoDecimals(float value)
{
    if (value < 100.0f)
    {
        number = rounded(100.0f * value);
        point = 2;
    }
    else
        number = rounded(value);
}

void GreenReadout::set(float value)
{
    const int oldNumber = number, oldPoint = point;
    const bool oldNegative = negative;
    number = 0;
    point = noPoint;
    negative = value < 0.0f;
    // An infinity or NaN skips the rule and shows a plain 0; negative infinity keeps its minus.
    if (std::isfinite(value))
        convert(value);
    // digitImage() indexes the digit table with remainders of this number, so it must not be
    // negative.
    number = juce::jlimit(0, largest, number);
    if (number != oldNumber || point != oldPoint || negative != oldNegative)
        repaint();
}

void GreenReadout::setParam(Cparam* p)
{
    param = p;
    resetValue();
}

void GreenReadout::resetValue()
{
    if (param != nullptr)
        set(param->getFloat());
}

const char* GreenReadout::digitImage(int k) const
{
    // The minus takes the thousands cell, so -1234 in mode 4 shows as -234.
    if (k == 0 && negative)
        return "GreenDigit_minus_png";
    if (k >= 3)
        return digitImages[number % 10];
    int place = 1;
    for (int n = k; n < 3; ++n)
        place *= 10;
    // A zero is leading only while number is below this place: 1050 keeps its hundreds zero, and 5
    // with the point at 2 shows as 0.05.
    const int d = (number / place) % 10;
    // Leading zeros vanish; a zero beside the point stays.
    if (d == 0 && number < place && point != k && point != k + 1)
        return "GreenDigit_none_png";
    return digitImages[d];
}

void GreenReadout::paint(juce::Graphics& g)
{
    for (int k = 0; k < 4; ++k)
        g.drawImageAt(corvel::getImage(digitImage(k)), cellPitch * k, 0);
    // noPoint is 4 and matches none of these, so a whole number draws three unlit points.
    for (int p = 1; p <= 3; ++p)
        g.drawImageAt(corvel::getImage(p == point ? "GreenDigit_doton_png" : "GreenDigit_dotoff_png"),
                      cellPitch * p - 1, pointY);
}

void GreenReadout::commonMode(float value)
{
    if (mode == 2)
        twoDecimals(value);
    else if (mode == 3)
        number = rounded(value);
}

void Cmoddel7seg::convert(float value)
{
    if (mode != 1)
        commonMode(value);
    else if (value < 100.0f)
    {
        // 99.96 becomes 1000 and still fits the cells, as 100.0.
        number = rounded(10.0f * value);
        point = 3;
    }
    else
        number = rounded(value);
}

void Cgreen7seg::convert(float value)
{
    switch (mode)
    {
        case 0:
        {
            const int pattern = juce::jlimit(0, 13, static_cast<int>(value));
            number = patternHundredths[pattern];
            point = 2;
            // Replaces the sign set() took from the value, which is an index here: pattern 8 shows
            // as -0.33.
            negative = pattern > lastStraightPattern;
            break;
        }
        case 1:
            negative = value / 1000.0f < 0.0f;
            twoDecimals(value / 1000.0f);
            break;
        case 4:
            // Takes the magnitude because set() cuts negative numbers to 0; the sign is already in
            // negative. The fraction is dropped, so -12.7 shows as -12.
            number = static_cast<int>(std::fabs(juce::jlimit(-1.0e6f, 1.0e6f, value)));
            break;
        default:
            commonMode(value);
            break;
    }
}
