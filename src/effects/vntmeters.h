// The LED displays of the vintage panels: `Cvntroommtr`, the vintage room's 20-LED level meter, and `Cledrnd`, the
// vintage reverb's LED ladder that lights one LED for a value.
#pragma once

#include "controls/metercontrol.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class Cvntroommtr : public juce::Component
{
public:
    static constexpr int leds = 20;

    Cvntroommtr();

    // Shows a level in 1/256 dB: LEDs b-19 lit, b the first LED whose threshold the level exceeds (20: none); only
    // the LEDs that change repaint. GUI thread.
    void setMeter(short level);
    // The first lit LED (20 when none is lit).
    int getFirstLit() const { return firstLit; }
    bool isLit(int led) const;

    void resized() override;

private:
    std::array<std::unique_ptr<gui_meter_led>, leds> led;
    int firstLit = leds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Cvntroommtr)
};

// Kinds 0 and 2 red, 1 and 3 green; kinds 0 and 1 at an 11.7-pixel pitch, 2 and 3 at 29 pixels.
class Cledrnd : public juce::Component
{
public:
    Cledrnd(int kind, int count);

    // Lights LED `index` alone (-1 or any number outside the ladder: none) and repaints. GUI thread.
    void setLit(int index);
    int getLit() const { return lit; }
    int getCount() const { return count; }
    // The top of LED j.
    int ledTop(int j) const;

    void paint(juce::Graphics& g) override;

private:
    int kind;
    int count;
    int lit = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Cledrnd)
};
