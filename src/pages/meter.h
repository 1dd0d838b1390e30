// `MainSoloMeter`, the content of the Mon window: the main and the monitor/solo stereo meters. This is the shell's
// stand-in until the real page exists: it has its size and records every call it receives.
#pragma once

#include "app/StandInPage.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MainContentComponent;
struct sMSG;

// `MeterIO`, the page of the "Meter" tab: every input, return, bus, send and main level. Until its page is built it
// stands in with its name and records the calls it receives.
class MeterIO : public StandInPage
{
public:
    explicit MeterIO(MainContentComponent*) : StandInPage("MeterIO") {}

    // Resets every meter; called each time the Meter tab is selected. GUI thread.
    void initMeters() { recordCall("initMeters"); }
};

class MainSoloMeter : public juce::Component
{
public:
    static constexpr int windowWidth = 128;
    static constexpr int windowHeight = 270;

    MainSoloMeter();

    // Resets both meters; called each time the Mon window opens. GUI thread.
    void initMeters();
    // Every record, whether the Mon window is open or not. GUI thread.
    void processMessage(sMSG* msg);

    void paint(juce::Graphics& g) override;
    // Places the two meters (47 by 200 each) in the 128 by 270 window. GUI thread.
    void resized() override;
};
