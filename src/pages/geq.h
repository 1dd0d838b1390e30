// `GeqGraph`, the thumbnail of a bus's or the main LR's graphic equaliser: one vertical line per band, one pixel per
// whole dB above or below a centre line. The master strip, the mixer strip and the bus section show it; they call
// setParams when their strip changes and repaint it when a band of that strip changes. GUI thread only.
//
// `ChannelGeq`, the 31-band graphic equaliser page of the buses and the main LR, shown by the EQ tab page under both
// "GEQ" and "TEQ": 31 image-skinned band faders in front of the analyser overlay, the EQ switch, RESET, the mode
// selector and the overlay's "RTA", "Post" and "Spec" switches, between the header columns. It shows the strip of its
// last accepted setParams. Everything here runs on the GUI thread.
#pragma once

#include "controls/buttoncontrol.h"
#include "controls/fadercontrol.h"
#include "controls/rta_curve.h"
#include "pages/inputfield.h"
#include "pages/outputfield.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class Cchannel;
class MainContentComponent;
struct sMSG;

class GeqGraph : public juce::Component
{
public:
    GeqGraph();

    // Shows strip 21-26 or 31 and repaints; any other strip is ignored. GUI thread.
    void setParams(int strip);
    int getStrip() const { return strip; }
    void setBackgroundColor(juce::Colour colour) { background = colour; }
    void setLineColor(juce::Colour colour) { line = colour; }
    juce::Colour getLineColor() const { return line; }

    void paint(juce::Graphics& g) override;

private:
    int strip = 21;
    juce::Colour background{0xff000000};
    juce::Colour line{0xff2e79ff};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GeqGraph)
};

class ChannelGeq : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int numBands = 31;
    static constexpr const char* resetTitle = "Reset GEQ and lose";
    static constexpr const char* resetMessage = "current settings?";

    // The widgets; tests reach them through widgets().
    struct Widgets
    {
        explicit Widgets(MainContentComponent* main);

        std::array<std::unique_ptr<FxFader>, numBands> faders;
        xButton eqButton;
        xButton resetButton;
        rButton modeSelector;
        CrtaCurve rta{nullptr};
        xButton rtaButton;
        xButton postButton;
        xButton specButton;
        ChannelInputField inField;
        ChannelOutputField outField;
    };

    // Builds the widgets, bound to strip 21; `main` (may be null) is kept for the header columns and the analyser
    // window's state. GUI thread.
    explicit ChannelGeq(MainContentComponent* main);
    ~ChannelGeq() override;

    // Binds the page to bus 21-26 or the main LR 31; any other strip is ignored. GUI thread.
    void setParams(int strip);
    // Change records of the bound strip and the overlay settings, and meter records (slots 0 and 4). GUI thread.
    void processMessage(sMSG* msg);
    // Brings the 31 band faders in front of the analyser display. GUI thread.
    void fadersToFront();
    // The analyser source rule of this page. GUI thread.
    void setRtaSource();
    // The band buffer of this page's overlay. GUI thread.
    static short* getRtaCurve();

    // Whether the page is its tab page's current tab (set by the EQ tab page; true when standing alone).
    std::function<bool()> isCurrentTab = [] { return true; };
    // Whether the overlay is on screen: the page is on screen and its overlay switch is on. GUI thread.
    bool overlayOnScreen() const;

    int getStrip() const { return strip; }
    Widgets& widgets() { return *ui; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked(juce::Button* button) override;
    void reset();
    bool overlayOn() const;
    Cchannel* channel() const;

    MainContentComponent* const mainContentComponent;
    int strip = 21;
    std::unique_ptr<Widgets> ui;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelGeq)
};
