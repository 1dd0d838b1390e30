// The multiband compressor's band meter: its three display rules and the LED column.
#include "effects/quintormtr.h"

// The band is an offset from metLedLow, so the limit to 0-4 keeps the light kind within five
// consecutive values. The lights get their places in resized().
Cquintormtr::Cquintormtr(int b) : band(juce::jlimit(0, 4, b))
{
    setInterceptsMouseClicks(false, false);
    for (int j = 0; j < leds; ++j)
    {
        led[static_cast<size_t>(j)] = std::make_unique<gui_meter_led>(static_cast<MetType>(metLedLow + band), j);
        led[static_cast<size_t>(j)]->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(*led[static_cast<size_t>(j)]);
    }
}

void Cquintormtr::resized()
{
    for (int j = 0; j < leds; ++j)
        led[static_cast<size_t>(j)]->setBounds(0, ledPitch * j, 13, 5);
}

// Ignores indexes outside the column, so the display rules can pass computed ones unchecked.
void Cquintormtr::light(int j, bool on)
{
    if (j >= 0 && j < leds)
        led[static_cast<size_t>(j)]->setLedState(on);
}

bool Cquintormtr::isLit(int j) const
{
    return j >= 0 && j < leds && led[static_cast<size_t>(j)]->getLedState();
}

juce::String Cquintormtr::pattern() const
{
    juce::String s;
    for (int j = 0; j < leds; ++j)
        s << (isLit(j) ? "1" : "0");
    return s;
}

void Cquintormtr::clrMeter()
{
    for (int j = 0; j < leds; ++j)
        light(j, false);
    // Matches the dark column, so the next setLevel() starts its walk at the last light.
    boundary = leds - 1;
}

void Cquintormtr::setLevel(float dB)
{
    int target = leds;
    for (int k = 0; k < leds; ++k)
        if (dB > -quintorThresholdsDb[static_cast<size_t>(k)])
        {
            target = k;
            break;
        }
    // From boundary 8 to target 5 this lights 8, 7 and 6; the way back clears 5, 6 and 7.
    while (target < boundary)
        light(boundary--, true);
    while (boundary < target)
        light(boundary++, false);
    // A target of leds, when no threshold is passed, would leave the boundary one past the last
    // light.
    boundary = juce::jmin(boundary, leds - 1);
}

void Cquintormtr::setGR(float steps, float gainDb)
{
    // A gain of 3 dB gives t = 2 and reference light 8. With steps at -3, h is 11 before its
    // limit, so the run starts at 9 and ends there.
    const int t = static_cast<int>(gainDb - 0.5f);
    light(10 - t, true);
    int c = juce::jmax(0, 11 - t);
    const int h = juce::jlimit(0, leds - 1, 10 - t - static_cast<int>(steps));
    for (; c <= h; ++c)
        light(c, true);
    for (; c < leds; ++c)
        light(c, false);
}

void Cquintormtr::setSBC(float steps)
{
    // Steps between -1 and 1 truncate to 0 and light 10; a result outside the column leaves it
    // dark.
    const int c = static_cast<int>(steps) + 10;
    for (int k = 0; k < leds; ++k)
        light(k, k == c);
}
