// The vintage room's level meter and the vintage reverb's LED ladder.
#include "effects/vntmeters.h"

#include "images/ImageResources.h"

namespace
{
// LED j lights while the level in dB is above -t[j].
constexpr float thresholds[Cvntroommtr::leds] = {0.1f, 1,  2,  4,  6,  8,  10, 12, 14, 16,
                                                 18,   22, 26, 30, 34, 36, 42, 48, 54, 60};
constexpr int ledPitch = 7;
constexpr int ledWidth = 15;
constexpr int ledHeight = 3;
// gui_meter_led draws kinds up to 4 as a plain red square.
constexpr MetType redSquare = static_cast<MetType>(4);
} // namespace

// The array owns the LEDs; adding them as children only makes them visible and does not hand over
// ownership.
Cvntroommtr::Cvntroommtr()
{
    for (int j = 0; j < leds; ++j)
    {
        led[static_cast<size_t>(j)] = std::make_unique<gui_meter_led>(redSquare, j);
        addAndMakeVisible(*led[static_cast<size_t>(j)]);
    }
}

void Cvntroommtr::resized()
{
    for (int j = 0; j < leds; ++j)
        led[static_cast<size_t>(j)]->setBounds(0, ledPitch * j, ledWidth, ledHeight);
}

// -2560 is -10 dB. The comparison is strict, so the 10 dB LED stays dark and LED 7 (12 dB) is the
// first one lit.
void Cvntroommtr::setMeter(short level)
{
    const float dB = static_cast<float>(level) / 256.0f;
    int b = leds;
    // The thresholds rise down the column, so the first match is the topmost LED to light.
    for (int j = 0; j < leds; ++j)
        if (dB > -thresholds[j])
        {
            b = j;
            break;
        }
    // At most one of the two loops runs. Going from 10 to 7 lights LEDs 9, 8 and 7, and firstLit
    // ends equal to b.
    while (firstLit < b)
        led[static_cast<size_t>(firstLit++)]->setLedState(false);
    while (firstLit > b)
        led[static_cast<size_t>(--firstLit)]->setLedState(true);
}

bool Cvntroommtr::isLit(int j) const
{
    return j >= 0 && j < leds && led[static_cast<size_t>(j)]->getLedState();
}

Cledrnd::Cledrnd(int ledKind, int ledCount) : kind(ledKind), count(ledCount) {}

void Cledrnd::setLit(int index)
{
    // An index outside the ladder becomes -1, which matches no LED in paint.
    lit = index >= 0 && index < count ? index : -1;
    repaint();
}

int Cledrnd::ledTop(int j) const
{
    // Truncating after the multiplication keeps the error below one pixel instead of adding it up:
    // LEDs 1, 2 and 3 start at 11, 23 and 35.
    return kind <= 1 ? static_cast<int>(11.7 * j) : 29 * j;
}

void Cledrnd::paint(juce::Graphics& g)
{
    const bool red = kind == 0 || kind == 2;
    const juce::Image off = corvel::getImage(red ? "VintageReverb_RedLED_Off_png" : "VintageReverb_GreenLED_Off_png");
    const juce::Image on = corvel::getImage(red ? "VintageReverb_RedLED_On_png" : "VintageReverb_GreenLED_On_png");
    for (int j = 0; j < count; ++j)
        g.drawImageAt(j == lit ? on : off, 0, ledTop(j));
}
