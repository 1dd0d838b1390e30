// The plain meter pieces of the control kit: the gradient bar `xMeter` that every level and gain-reduction display is
// built from, the single LED `gui_meter_led` of the effect panels' LED ladders, their kinds `MetType`, and the one
// place where the meters ask whether the link is online.
//
// A bar spans its floor (empty) to 0 dB (full); a level bar fills from the bottom, a gain-reduction bar from the top.
// Bars and LEDs ask for a repaint only when what they show changes, because every meter record feeds many of them.
// All of it runs on the GUI thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Whether the link to the mixer is online (the link object's online flag; offline while there is no link object), as
// every meter reads it: while it is not, a meter that is fed a value shows its floor instead, so the meters fall to
// rest when the mixer is gone. GUI thread.
bool meterLinkOnline();

// Kinds of an xMeter bar or of a gui_meter_led.
enum MetType : int
{
    metLevel = 0,        // level bar from the bottom, gradient with a red-yellow top tenth
    metReduction = 1,    // gain-reduction bar from the top, bar colour to the accent blue
    metLevelAlt = 2,     // as metLevel
    metReductionRed = 3, // gain-reduction bar from the top, transparent to red
    metLedLow = 5,       // band LEDs, low to high
    metLedLoMid = 6,
    metLedMid = 7,
    metLedHiMid = 8,
    metLedHigh = 9,
    metGrLed1 = 10, // gain-reduction LEDs 1 to 7
    metGrLed7 = 16,
    metGrLedHi1 = 17, // bright gain-reduction LEDs 1 to 7
    metGrLedHi7 = 23,
    metLimiterLed = 24, // the limiter's gain-reduction LED
};

// A bar that shows one value in dB between its floor (empty) and 0 dB (full); above 0 dB it stays full.
class xMeter : public juce::Component
{
public:
    static constexpr juce::uint32 defaultColour = 0xff00ec27;

    explicit xMeter(MetType kind);

    // Stores the floor and the top; the bar always spans floor to 0 dB (the top and the step are not used).
    void setRange(float floor, float top, float step);
    void setColour(juce::Colour colour);
    // Shows the value; repaints only when it differs from the value shown.
    void setValue(float dB);

    float getValue() const { return value; }
    float getFloor() const { return floor; }
    float getTop() const { return top; }
    MetType getKind() const { return kind; }
    // The bar edge for a bar `height` pixels high: height at or below the floor, else height x dB / floor (0 at 0
    // dB, negative above it).
    float barEdge(float height) const;
    // How many repaints the bar has asked for since it was made.
    int repaintRequests() const { return repaints; }

    void paint(juce::Graphics& g) override;

private:
    MetType kind;
    juce::Colour colour{defaultColour};
    float floor = -80.0f;
    float top = 0.0f;
    float value = -80.0f;
    int repaints = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(xMeter)
};

// One LED, on or off: band LEDs and gain-reduction LEDs draw embedded images, kinds up to 4 a plain red square.
class gui_meter_led : public juce::Component
{
public:
    // `index` is the LED's place in its ladder; it does not change the LED.
    gui_meter_led(MetType kind, int index);

    // Stores the state; repaints only when it changes.
    void setLedState(bool on);
    bool getLedState() const { return on; }
    int repaintRequests() const { return repaints; }

    void paint(juce::Graphics& g) override;

private:
    MetType kind;
    bool on = false;
    int repaints = 0;
    juce::Image onImage, offImage; // kinds 5 to 9; kinds 10 to 24 keep their two-state image in onImage

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(gui_meter_led)
};
