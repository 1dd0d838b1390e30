// The LED gain-reduction meters of the de-esser and limiter panels. `Cdeessermtr` is an arc of seven lights whose
// lit run starts at the arc's end and moves its boundary one light at a time toward the reading; `Climitmtr` is a bar
// of twenty lights that grows downward from the top, rewritten by every reading. Both are fed the scaled meter value
// of their panel's meter record. GUI thread only.
#pragma once

#include "controls/metercontrol.h"

#include <array>
#include <memory>

class Cdeessermtr : public juce::Component
{
public:
    static constexpr int lights = 7;

    // Meter `n`: the even ones bend one way, the odd ones the mirror way.
    explicit Cdeessermtr(int n);

    // Moves the boundary toward the light that `g` (the scaled reading) names, switching each light it passes.
    void setGR(float g);

    int getIndex() const { return n; }
    int getBoundary() const { return boundary; }
    const gui_meter_led& light(int j) const { return *leds[static_cast<size_t>(j)]; }

    // The light `g` names: 0 above 0.9 through 7 at 0.01 or below.
    static int targetFor(float g);

private:
    int n;
    int boundary = 0;
    std::array<std::unique_ptr<gui_meter_led>, lights> leds;
};

class Climitmtr : public juce::Component
{
public:
    static constexpr int lights = 20;

    explicit Climitmtr(int n);

    // Lights the top lights for `g`, one per 1/192 of the value, the others off.
    void setGR(float g);

    int getIndex() const { return n; }
    int getCount() const { return count; }
    const gui_meter_led& light(int j) const { return *leds[static_cast<size_t>(j)]; }

    // How many lights `g` lights (0-20).
    static int litFor(float g);

private:
    int n;
    int count = 0;
    std::array<std::unique_ptr<gui_meter_led>, lights> leds;
};
