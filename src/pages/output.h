// `ChannelOutput`, the page of the "Main" tab: how the selected strip reaches the main LR bus and the groups. The
// main-LR switch, pan (a balance on the main LR), exclusive DCA membership, the free mute-group mask and, for the
// input channels, the automix group and weight with the automix gain-reduction meter. Strips 0-26 and the main LR get
// the whole page, the effect sends 27-30 the group panel only, the DCAs none.
//
// The rules that need no window (what shows for a strip, what a click writes, when the automix meter runs, the DCA
// button colours) are the plain functions of `outputpage`.
#pragma once

#include "controls/buttoncontrol.h"
#include "controls/fadercontrol.h"
#include "controls/faderscale.h"
#include "controls/gradmetercontrol.h"
#include "controls/textbox.h"
#include "pages/inputfield.h"
#include "pages/outputfield.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>

class MainContentComponent;
struct sMSG;

namespace outputpage
{
// What the page shows of a strip.
struct Shown
{
    bool page;    // strips 0-31
    bool mainLr;  // the main-LR switch: strips 0-26
    bool pan;     // pan or balance: strips 0-26 and 31
    bool automix; // automix group, weight and meter: input channels 0-15
    bool groups;  // DCA and mute groups: strips 0-30
    bool lrPanel; // the "Main Output" panel: every shown strip but the effect sends 27-30
};
Shown shownFor(int strip);

// The DCA mask after a click on DCA button n (0-3): membership is exclusive, a click on the DCA the strip is in
// leaves every DCA.
int dcaAfterClick(int mask, int n);
// The mute mask after a click on mute button n (0-3): that group's bit flips.
int muteAfterClick(int mask, int n);
// The automix group (0 off, 1 X, 2 Y) after a click on X (`group` 1) or Y (`group` 2).
int automixAfterClick(int current, int group);
// Whether the automix meter shows a channel in automix group `group` with the X and Y enables as given.
bool automixMeterRuns(int group, bool xEnabled, bool yEnabled);

// The on colours of a DCA button for DCA colour id `colour` (0-15): ids 0-7 fill with the strip colour and write in
// black (grey on the black colour 0), ids 8-15 are the inverted colours (coloured text on black, on grey for 8).
struct DcaColours
{
    uint32_t buttonOn, textOn;
};
DcaColours dcaColours(int colour);
} // namespace outputpage

class ChannelOutput : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int numGroups = 4;

    explicit ChannelOutput(MainContentComponent* main);
    ~ChannelOutput() override;

    // Shows strip `strip` (0-35) or hides the page for the DCAs; the group and automix buttons follow the records
    // the call provokes. GUI thread.
    void setParams(int strip);
    // Change records of the strip's mix, groups and automix, DCA colours, and meter rows of slots 0 and 7. GUI
    // thread.
    void processMessage(sMSG* msg);

    int getStrip() const { return strip; }

    // The widgets, for the page's tests. GUI thread.
    iButton mainLrButton;
    xTextbox panBox;
    xFader panFader{xFaderVertical};
    Cfaderscale weightScale{fsOutput};
    xFader weightFader{xFaderVertical};
    gMeter automixMeter{gmOutput};
    xTextbox weightBox;
    gButton automixX, automixY;
    std::array<gButton, numGroups> dcaButtons;
    std::array<xButton, numGroups> muteButtons;
    ChannelInputField inField;
    ChannelOutputField outField;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked(juce::Button* b) override;
    void showDcaColour(int dca);
    void showAutomixGroup();
    void showGroupMasks(const Cparam* p);

    MainContentComponent* const mainContentComponent;
    int strip = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelOutput)
};
