// `ChannelDetails`, the page of the "Channel" tab: a one-screen overview of the selected strip (input stage, gate,
// equaliser, compressor, the ten sends, main assignment and pan, automix, DCA and mute groups, the effect insert). It
// serves the channels, returns, buses and the main LR, and hides itself for the effect sends and the DCAs. Once the
// page is built, the fader section hands it every change record whatever tab is shown, so its controls stay current
// while it is hidden.
//
// The rules that need no window are plain functions in `detailspage`: the strip class, which parameter each control
// shows (the bind-or-hide matrix), what the sends show, and the DCA button colours.
#pragma once

#include "controls/buttoncontrol.h"
#include "controls/combobox.h"
#include "controls/dyngraph.h"
#include "controls/eq_curve.h"
#include "controls/fadercontrol.h"
#include "controls/faderscale.h"
#include "controls/gradmetercontrol.h"
#include "controls/meterfadercontrol.h"
#include "controls/textbox.h"
#include "pages/inputfield.h"
#include "pages/outputfield.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>

class Cparam;
class MainContentComponent;
struct sMSG;

// The section titles: "Channel Input", "Noise Gate", "Equalizer", "Compressor", "Aux Bus Sends", "Main Out".
extern const char* const field_txt[6];

namespace detailspage
{
enum class StripClass
{
    channel,   // 0-15
    auxReturn, // 16
    fxReturn,  // 17-20
    bus,       // 21-26
    mainLR,    // 31
    none,      // the effect sends 27-30 and everything else: the page is hidden
};
StripClass classOf(int strip);

// The page's bound controls.
enum class Control
{
    usb,
    phantom,
    polarity,
    link,
    insertOn,
    lowCut,
    mainLR,
    gain,
    trim,
    frequency,
    gateThreshold,
    compThreshold,
    gateOn,
    compOn,
    insertSel,
    mainInsertSel,
    eqOn,
    pan,
};
inline constexpr int numControls = 18;

// The headamp whose gain and phantom the page shows for a strip (-1 for none): a channel's source by the page's rule
// (inputpage::detailsHeadampForSource), the aux return's headamp 16 on models 0 and 1. GUI thread.
int headampOf(int strip, int model);
// The parameter a control shows for the strip on a model, null when the control is hidden. GUI thread.
Cparam* paramOf(Control control, int strip, int model);

inline constexpr int numSends = 10;
inline constexpr int numBusSends = 6;
inline constexpr int numBusPairs = 3;

// What the sends of strips 0-20 show: each send's level fader (null: hidden) with its fill colour, the on button of
// a bus send on a sub-group tap (null: hidden), and the pan fader of a linked bus pair (null: hidden). Strips above
// 20 show none. GUI thread.
struct Sends
{
    std::array<Cparam*, numSends> level{};
    std::array<uint32_t, numSends> colour{};
    std::array<Cparam*, numBusSends> groupOn{};
    std::array<Cparam*, numBusPairs> pairPan{};
};
Sends sendsOf(int strip);
// The fill colour of send n's fader (0-9): entry c & 7 of the strip colours, c being the colour of the send's
// destination (bus 1-6, effect send 1-4). GUI thread.
uint32_t sendColourOf(int n);
// The send (0-9) whose destination's colour parameter `p` is, else -1. GUI thread.
int sendOfColour(const void* p);

// The on colours of a DCA group button for DCA colour c (0-15).
struct DcaColours
{
    uint32_t buttonOn;
    uint32_t textOn;
};
DcaColours dcaColoursOf(int colour);
} // namespace detailspage

class ChannelDetails : public juce::Component, private juce::ComboBox::Listener, private juce::Button::Listener
{
public:
    explicit ChannelDetails(MainContentComponent* main);
    ~ChannelDetails() override;

    // Shows strip `strip` (0-35) on the current model; hides the page for a strip it does not serve. GUI thread.
    void setParams(int strip);
    // Every change record refreshes what it concerns, whether the page is shown or not; slot-0 meter records feed
    // the reduction meters, threshold bars and header columns. GUI thread.
    void processMessage(sMSG* msg);
    // Sets the equaliser thumbnail from every band of the shown strip and repaints it. GUI thread.
    void calcEqGraph();

    int getStrip() const { return strip; }

    // The controls, for the page's owner and its tests. GUI thread.
    iButton usbButton, phantomButton, polarityButton, linkButton, insertButton, lowCutButton, lrButton;
    xFader gainFader{xFaderVertical}, trimFader{xFaderVertical}, freqFader{xFaderVertical};
    Cfaderscale gainScale{fsGain60}, trimScale{fsTrim}, freqScale{fsFreq};
    mFader gateThreshold{mfKnobGate}, compThreshold{mfKnobComp};
    gMeter gateMeter{gmGate}, compMeter{gmComp};
    Cdyngraph gateGraph{Cdyngraph::gate, 100, 100}, compGraph{Cdyngraph::compressor, 100, 100};
    CeqCurve eqCurve{0, this};
    xButton gateButton, eqButton, compButton;
    xCombobox insertBox, mainInsertBox;
    std::array<std::unique_ptr<xFader>, detailspage::numSends> sendFaders;
    std::array<iButton, detailspage::numBusSends> sendOnButtons;
    std::array<std::unique_ptr<xFader>, detailspage::numBusPairs> pairPanFaders;
    xTextbox panBox;
    xFader panFader{xFaderVertical};
    gButton automixX, automixY;
    std::array<gButton, 4> dcaButtons;
    std::array<xButton, 4> muteButtons;
    ChannelInputField inField;
    ChannelOutputField outField;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void comboBoxChanged(juce::ComboBox* box) override;
    void buttonClicked(juce::Button* button) override;

    void bindHeadamp();
    void bindSends();
    void showGraphs();
    void setEqBand(int band);
    void showAutomixGroup(int group);
    void showDca(int mask);
    void showMutes(int mask);
    void recolourDcaButton(int dca);
    void styleBarFader(xFader& f, int middle);

    MainContentComponent* const mainContentComponent;
    int strip = 0;
    detailspage::StripClass shownClass = detailspage::StripClass::channel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelDetails)
};
