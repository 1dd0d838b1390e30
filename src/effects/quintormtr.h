// `Cquintormtr`, one band meter of the multiband compressor panel: a column of 21 band-coloured LEDs (LED 0 at the
// top) that shows a band's level, its gain reduction hanging below the band gain's marker, or the spectrum balance's
// one light. The dB thresholds of the level ladder are here too.
#pragma once

#include "controls/metercontrol.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// The level ladder's thresholds in dB below full scale, one per LED from the top.
inline constexpr std::array<float, 21> quintorThresholdsDb = {0.2f, 2,  4,  6,  8,  10, 12, 15, 18, 21, 24,
                                                              27,   30, 33, 36, 39, 42, 45, 48, 51, 54};

class Cquintormtr : public juce::Component
{
public:
    static constexpr int leds = 21;
    static constexpr int ledPitch = 6;

    // `band` 0 (lowest) to 4 (highest) picks the LED colour.
    explicit Cquintormtr(int band);

    // All LEDs off; the level boundary back at the bottom. GUI thread.
    void clrMeter();
    // A level in dB: the boundary moves toward the first LED whose threshold the level exceeds, lighting the LEDs it
    // passes upward and darkening those it passes downward. GUI thread.
    void setLevel(float dB);
    // Gain reduction `steps` (in LEDs, rounded by the caller) below the marker of band gain `gainDb`. GUI thread.
    void setGR(float steps, float gainDb);
    // The spectrum balance: exactly one LED, `steps` from the centre LED 10. GUI thread.
    void setSBC(float steps);

    int getBand() const { return band; }
    int getBoundary() const { return boundary; }
    bool isLit(int led) const;
    // The LEDs lit, top first, as a string of '1' and '0' (for tests and checks).
    juce::String pattern() const;

    void resized() override;

private:
    void light(int led, bool on);

    int band;
    int boundary = leds - 1;
    std::array<std::unique_ptr<gui_meter_led>, leds> led;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Cquintormtr)
};
