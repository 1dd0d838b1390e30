// `ChannelSends`, the page of the "Sends" tab, in two views. The channel view (strips 0-20) shows the strip's ten
// sends (buses 1-6 and effect sends 1-4) as columns: the tap of each send as a column of radio toggles, its level
// fader and box, its destination's name, the on switch of a bus send in sub-group mode and the pan of a linked bus
// pair. The bus view (strips 21-30) shows the tap of every input's send to that bus, one column of toggles per input.
// Strips above 30 hide the page. With the link-all switch on, a tap chosen in either view goes to the same send of
// all 21 inputs.
//
// A tap toggle refreshed from a record changes its state without notification, and a click acts only on the toggle
// turned on, so refreshing never writes a tap back. The rules without a window (the view, the toggles a row shows,
// the taps a click writes, the name a send shows) are the plain functions of `sendspage`.
#pragma once

#include "controls/buttoncontrol.h"
#include "controls/fadercontrol.h"
#include "controls/meterfadercontrol.h"
#include "controls/textbox.h"
#include "pages/inputfield.h"
#include "pages/outputfield.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class Cparam;
class MainContentComponent;
struct sMSG;

namespace sendspage
{
constexpr int numInputs = 21; // the strips with sends, 0-20
constexpr int numSends = 10;  // buses 1-6, effect sends 1-4
constexpr int numBusSends = 6;
constexpr int numTaps = 6; // "Input" .. "Sub Group"
constexpr int numPairs = 3;

enum class View
{
    channel, // strips 0-20: the strip's sends
    bus,     // strips 21-30: every input's send to it
    hidden,
};
View viewOf(int strip);

// How many tap toggles row `row` (0-20) shows: in the channel view six for the bus sends (rows 0-5), five for the
// effect sends (rows 6-9), none below; in the bus view six into a bus, five into an effect send.
int tapsShown(View view, int strip, int row);

// The tap parameters a click on row `row` writes while strip `strip` is shown: the row's send of the strip in the
// channel view, the send to the strip of input `row` in the bus view; with `linkAll` that send of all 21 inputs.
std::vector<Cparam*> tapTargets(int strip, int row, bool linkAll);

// The name send `send` (0-9) shows: its destination's name while the bus-names preference is on and the name is not
// empty, else "Bus 1".."Bus 6", "FX 1".."FX 4". GUI thread.
juce::String sendName(int send);
} // namespace sendspage

class ChannelSends : public juce::Component, private juce::Button::Listener
{
public:
    explicit ChannelSends(MainContentComponent* main);
    ~ChannelSends() override;

    // Shows strip `strip` (0-35) in its view, or hides the page above 30; lays the page out again. GUI thread.
    void setParams(int strip);
    // Change records of sends, of the destinations' names and colours and of the link-all and bus-names
    // preferences; meter rows of slots 0 and 1. GUI thread.
    void processMessage(sMSG* msg);

    int getStrip() const { return strip; }
    sendspage::View getView() const { return view; }
    // The input strip the channel view showed last, 31 while the page is hidden.
    int getLastChannel() const { return lastchn; }

    // The widgets, for the page's tests. GUI thread.
    juce::ToggleButton& tapButton(int row, int tap) { return taps[static_cast<size_t>(row)][static_cast<size_t>(tap)]; }
    struct SendColumn
    {
        explicit SendColumn(int send);
        mFader level{mfKnobSends};
        xTextbox box;
        NameField name;
    };
    SendColumn& send(int n) { return *columns[static_cast<size_t>(n)]; }
    iButton& onButton(int n) { return onButtons[static_cast<size_t>(n)]; }
    xFader& panFader(int pair) { return *pans[static_cast<size_t>(pair)]; }
    iButton linkAll;
    ChannelInputField inField;
    ChannelOutputField outField;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked(juce::Button* b) override;
    void showTap(int row, int value);
    void showName(int send);
    void showColour(int send);
    void paintChannelView(juce::Graphics& g);
    void paintBusView(juce::Graphics& g);

    MainContentComponent* const mainContentComponent;
    int strip = 0;
    sendspage::View view = sendspage::View::channel;
    int lastchn = 31;
    std::array<std::array<juce::ToggleButton, sendspage::numTaps>, sendspage::numInputs> taps;
    std::array<std::unique_ptr<SendColumn>, sendspage::numSends> columns;
    std::array<iButton, sendspage::numBusSends> onButtons;
    std::array<std::unique_ptr<xFader>, sendspage::numPairs> pans;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelSends)
};
