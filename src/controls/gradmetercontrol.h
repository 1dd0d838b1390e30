// The graduated meter `gMeter`: one or two xMeter bars beside a painted dB scale, for levels (rise at once, fall at
// most 3 dB a call, hold within 1 dB) and for gain reductions (shown as they come). The kind fixes the floor, the
// bars, the scale and where it is used. GUI thread only.
#pragma once

#include "controls/metercontrol.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Kinds of gMeter.
enum GradMeterType : int
{
    gmLevel = 0,     // level meters with labels (pages, effect side panel, recorder, main meter)
    gmLevelDark = 1, // the meter page's level meters, on a dark background, no labels
    gmGate = 2,      // gate gain reduction
    gmComp = 3,      // compressor gain reduction
    gmOutput = 4,    // output page gain reduction
    gmThin = 5,      // thin bar on black in strips and sections
    gmThinMixer = 6, // thin bar on black in the mixer strip
};

inline constexpr int numGradMeterTypes = 7;

// The floor of each kind in dB.
extern const float meter_min[numGradMeterTypes];

class gMeter : public juce::Component
{
public:
    explicit gMeter(GradMeterType kind);
    ~gMeter() override;

    // Both shown values and bars to the floor.
    void initMeter();
    // Feeds side 0 or 1 with a value in 1/256 dB (a gain reduction as a negative number of dB). While the link is
    // offline both sides go to the floor whatever the value.
    void setMeter(int side, short value);
    // Two bars (true) or one (false); takes effect at the next layout.
    void setStereoMeter(bool stereo);
    // The scale's colours for a dark or a light background.
    void setBackgroundDark(bool dark);

    GradMeterType getKind() const { return kind; }
    float getFloor() const { return floor; }
    float getShownValue(int side) const;
    // The bar of a side; null when the kind has no bars.
    const xMeter* getBar(int side) const;
    float getLinePitch() const { return pitch; }

    // Whether the scale labels are painted; set by the kind, and switchable before the meter is laid out. A kind-1
    // meter with its scale shown puts a 12-pixel label column at its left and moves its bars and lines right by that.
    bool showScale = true;

    void resized() override;
    void paint(juce::Graphics& g) override;

private:
    bool isLevelKind() const { return kind == gmLevel || kind == gmLevelDark; }
    // What the bar shows for a shown value while online.
    float displayValue(float shown) const;
    void showFloor();

    GradMeterType kind;
    float floor;
    bool dark = false;
    float shown[2];
    int stereo = 1;
    int topOffset = 5;
    int lines = 6;
    float pitch = 0.0f;
    std::unique_ptr<xMeter> bars[2];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(gMeter)
};
