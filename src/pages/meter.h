// The two meter displays fed only by meter records: `MeterIO`, the page of the "Meter" tab (every input, return,
// send, bus and main level of the mixer on one screen: 64 small meters and two large stereo ones), and
// `MainSoloMeter`, the content of the small Mon window (the main and the monitor/solo levels). Which meter shows
// which value of which slot is the table `meterio::layout()`, so it can be checked without a window.
#pragma once

#include "controls/gradmetercontrol.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class MainContentComponent;
struct sMSG;

// The page's index texts: "1".."16", "17/18"; and "FX1".."FX4".
extern const char* const meter_idx[17];
extern const char* const fxret_idx[4];

namespace meterio
{
inline constexpr int numSmallMeters = 64;
inline constexpr int monSoloMeter = 64; // index of the Mon/Solo meter in the layout
inline constexpr int mainMeter = 65;    // index of the Main meter
inline constexpr int numMeters = 66;

// One meter of the page: where it sits, the meter slot that feeds it and the values of the slot's row its sides
// take (right is -1 for a one-bar meter), and whether it shows its scale.
struct Entry
{
    juce::Rectangle<int> bounds;
    int slot;
    int left;
    int right;
    bool scale;
    GradMeterType kind;
};

// Meters 1-64 at indexes 0-63, then Mon/Solo and Main. Any thread.
const std::array<Entry, numMeters>& layout();
} // namespace meterio

class MeterIO : public juce::Component
{
public:
    // Builds and shows all 66 meters. GUI thread.
    explicit MeterIO(MainContentComponent* main);
    ~MeterIO() override;

    // Drops every meter to its floor; called each time the Meter tab is selected. GUI thread.
    void initMeters();
    // Meter records of slots 1, 2 and 5 move their meters; every other record is ignored. GUI thread.
    void processMessage(sMSG* msg);

    // Meter `index` of the layout (0-65), or null. GUI thread.
    gMeter* getMeter(int index) const;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    MainContentComponent* const mainContentComponent;
    std::array<std::unique_ptr<gMeter>, meterio::numMeters> meters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MeterIO)
};

class MainSoloMeter : public juce::Component
{
public:
    static constexpr int windowWidth = 128;
    static constexpr int windowHeight = 270;

    // Builds the two stereo meters. GUI thread.
    MainSoloMeter();
    ~MainSoloMeter() override;

    // Drops both meters to their floor; called each time the Mon window opens. GUI thread.
    void initMeters();
    // Every record, whether the Mon window is open or not; only slot 1 moves the meters. GUI thread.
    void processMessage(sMSG* msg);

    gMeter& getMainMeter() { return mainLevel; }
    gMeter& getMonSoloMeter() { return monSolo; }

    void paint(juce::Graphics& g) override;
    // Places the two meters (47 by 200 each) in the 128 by 270 window. GUI thread.
    void resized() override;

private:
    gMeter monSolo{gmLevel};
    gMeter mainLevel{gmLevel};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainSoloMeter)
};
