// The de-esser's arc meter and the limiter's bar meter: the places and kinds of their lights and the rules that
// switch them.
#include "effects/grledmeters.h"

namespace
{
constexpr int arcY[Cdeessermtr::lights] = {0, 10, 20, 28, 34, 38, 40};
constexpr int arcXEven[Cdeessermtr::lights] = {0, 2, 6, 12, 21, 30, 41};
constexpr int arcXOdd[Cdeessermtr::lights] = {40, 38, 34, 28, 20, 11, 0};
constexpr int arcLight = 8;

constexpr int barPitch = 6;
constexpr int barLightWidth = 13;
constexpr int barLightHeight = 5;
constexpr float barLightsPerUnit = 32.0f * 6.0f;
} // namespace

// ---- Cdeessermtr

Cdeessermtr::Cdeessermtr(int meter) : n(meter)
{
    const bool even = n % 2 == 0;
    for (int j = 0; j < lights; ++j)
    {
        const auto kind = static_cast<MetType>((even ? metGrLed1 : metGrLedHi1) + j);
        auto& led = leds[static_cast<size_t>(j)];
        led = std::make_unique<gui_meter_led>(kind, j);
        led->setBounds((even ? arcXEven : arcXOdd)[j], arcY[j], arcLight, arcLight);
        addAndMakeVisible(*led);
    }
}

int Cdeessermtr::targetFor(float g)
{
    if (g > 0.9f)
        return 0;
    if (g > 0.7f)
        return 1;
    if (g > 0.5f)
        return 2;
    if (g > 0.35f)
        return 3;
    if (g > 0.2f)
        return 4;
    if (g > 0.1f)
        return 5;
    if (g > 0.01f)
        return 6;
    return 7;
}

void Cdeessermtr::setGR(float g)
{
    const int b = targetFor(g);
    // The boundary is at most 6, so every light it passes exists.
    while (b < boundary)
        leds[static_cast<size_t>(boundary--)]->setLedState(true);
    while (boundary < b)
        leds[static_cast<size_t>(boundary++)]->setLedState(false);
    boundary = juce::jmin(boundary, lights - 1);
}

// ---- Climitmtr

Climitmtr::Climitmtr(int meter) : n(meter)
{
    for (int j = 0; j < lights; ++j)
    {
        auto& led = leds[static_cast<size_t>(j)];
        led = std::make_unique<gui_meter_led>(metLimiterLed, j);
        led->setBounds(0, barPitch * j, barLightWidth, barLightHeight);
        addAndMakeVisible(*led);
    }
}

int Climitmtr::litFor(float g)
{
    const float scaled = g * barLightsPerUnit;
    const double rounded = static_cast<double>(scaled) + 0.5;
    // Out of range readings (and a NaN) light nothing or everything; the conversion must stay defined.
    if (!(rounded > 0.0))
        return 0;
    if (rounded >= lights)
        return lights;
    return static_cast<int>(rounded);
}

void Climitmtr::setGR(float g)
{
    count = litFor(g);
    for (int j = 0; j < lights; ++j)
        leds[static_cast<size_t>(j)]->setLedState(j < count);
}
