// `MonitorSetup`, the "Monitor Settings" page of the setup module: the monitor and solo bus /config/solo with its
// source, the PFL/AFL modes of channel and bus solo, PFL dim, dim, mono and mute, and three fader columns for the
// monitor level, the source trim and the dim gain. Every control is a bound widget that writes its own parameter;
// the page only refreshes the one bound to a changed parameter.
#pragma once

#include "controls/buttoncontrol.h"
#include "controls/combobox.h"
#include "controls/fadercontrol.h"
#include "controls/faderscale.h"
#include "controls/textbox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

struct sMSG;

class MonitorSetup : public juce::Component
{
public:
    static constexpr int numSources = 15;
    static constexpr int numColumns = 3; // level, source trim, dim gain

    // Created once by the main content component after the trees; builds and binds the widgets. GUI thread.
    MonitorSetup();

    // Every queue record; only changes of /config/solo are read. GUI thread.
    void processMessage(sMSG* msg);

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    // One fader column: its scale (added first, so the fader lies on top), fader and value box.
    struct sColumn
    {
        explicit sColumn(FaderScaleType kind) : scale(kind) {}
        Cfaderscale scale;
        xFader fader{xFaderVertical};
        xTextbox box;
    };

    xCombobox source;
    rButton channelSolo;
    rButton busSolo;
    tButton pflDim{"PFL-Dim", 0};
    xButton dim;
    xButton mono;
    xButton mute;
    std::array<sColumn, numColumns> columns;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MonitorSetup)
};
