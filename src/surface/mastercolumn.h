// The master column of the main section: the master strip (a `ChannelStrip` re-targeted to the bank's strip 21-35)
// with, for the buses and the main LR, the equaliser or graphic-EQ thumbnail, the compressor thumbnail with its
// gain-reduction meter, the pan fader and the two overlays over the thumbnails. Its widgets are children of the
// section and placed in the section's coordinates. Also `AltClickButton`, the text button that tells whether its
// click came with Ctrl or the right mouse button. Everything here runs on the GUI thread.
#pragma once

#include "controls/buttoncontrol.h"
#include "controls/dyngraph.h"
#include "controls/eq_curve.h"
#include "controls/fadercontrol.h"
#include "controls/gradmetercontrol.h"
#include "pages/geq.h"
#include "surface/channelstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MainContentComponent;
struct sMSG;

// A text button that remembers whether its last click was an alternate one: Ctrl held or the right mouse button
// (the listener learns of a click without its modifiers).
class AltClickButton : public xButton
{
public:
    using xButton::xButton;

    bool lastClickWasAlternate() const { return alternate; }

protected:
    using xButton::clicked;
    void clicked(const juce::ModifierKeys& mods) override
    {
        alternate = mods.isCtrlDown() || mods.isRightButtonDown();
        xButton::clicked(mods);
    }

private:
    bool alternate = false;
};

class MasterColumn : private juce::Button::Listener
{
public:
    // Builds the widgets as children of `section`; the master strip starts on the main LR. `main` (not owned) is
    // kept. GUI thread.
    MasterColumn(MainContentComponent* main, juce::Component& section);
    ~MasterColumn() override;

    // Places every widget for a section `width` wide. GUI thread.
    void place(int width);
    // Shows bank 0-14: the column's widgets for the buses and the main LR (bound to the bank's strip), hidden for the
    // effect sends and DCAs; the master strip re-targeted; the master's meters at the floor. GUI thread.
    void show(int bank);
    // Reloads the equaliser thumbnail from `strip`'s equaliser. GUI thread.
    void calcEqGraph(int strip);

    // The master's part of a change record: dynamics, band and graphic-EQ records of the shown strip, the pan
    // fader, and what the master strip gets (its mix, DCA, mute-group, solo, preference and selection records).
    // GUI thread.
    void processMessage(const sMSG& msg);
    // A meter record: the master fader's bars and the gain-reduction meter, by bank. GUI thread.
    void showMeters(const sMSG& msg);

    // The widgets, for the section and the tests.
    ChannelStrip& getStrip() { return strip; }
    CeqCurve& getEqCurve() { return eqCurve; }
    GeqGraph& getGeqGraph() { return geqGraph; }
    Cdyngraph& getDynGraph() { return dynGraph; }
    gMeter& getReductionMeter() { return reductionMeter; }
    xFader& getPanFader() { return panFader; }
    AltClickButton& getEqOverlay() { return eqOverlay; }
    AltClickButton& getDynOverlay() { return dynOverlay; }

private:
    void buttonClicked(juce::Button* b) override;
    // The compressor thumbnail's line from dyn/on: 2.2 pixels in the accent when on, 1.0 in grey when off.
    void showDynLine();
    void setColumnVisible(bool visible);

    MainContentComponent* const mainContentComponent;
    int bank;

    CeqCurve eqCurve{0, nullptr};
    GeqGraph geqGraph;
    Cdyngraph dynGraph{Cdyngraph::compressor, 32, 32};
    gMeter reductionMeter{gmThin};
    AltClickButton eqOverlay;
    AltClickButton dynOverlay;
    xFader panFader{xFaderVertical};
    ChannelStrip strip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MasterColumn)
};
