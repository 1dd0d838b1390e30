// `ChannelInput`, the page of the "Input" tab: the input stage of strips 0-20 (channel source and the gain and
// phantom power of the headamp feeding it, USB return switch, source and trim, polarity, low cut, stereo link, the
// effect insert). It binds its controls to the shown strip, refreshes them from the records the fader section hands
// it, and hides itself for every other strip (and for the returns on the 16- and 12-input models).
//
// Which parameter each control shows for a strip and model is the plain function `inputpage::paramOf`, and the
// headamp that feeds a channel `inputpage::headampOf`, so both are checked without a window. The headamp rule of the
// channel details page, which differs for the line sources, sits beside it.
#pragma once

#include "controls/buttoncontrol.h"
#include "controls/combobox.h"
#include "controls/fadercontrol.h"
#include "controls/faderscale.h"
#include "controls/textbox.h"
#include "pages/inputfield.h"
#include "pages/outputfield.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Cparam;
class MainContentComponent;
struct sMSG;

// Channel sources by `config/insrc` value: models 0 and 1, model 2, model 3.
extern const char* const inputs[19];
extern const char* const inputs_pv30[19];
extern const char* const inputs_pv20[19];
// USB sources of a channel (`config/rtnsrc`, 18 values) and of a return (9 stereo pairs).
extern const char* const usbin[18];
extern const char* const usbin_rtn[9];

namespace inputpage
{
// What the page shows for a strip.
enum class View
{
    channel,   // input channels 0-15
    usbReturn, // the aux and effect returns 16-20 on models 0 and 1
    hidden,    // every other strip, and the returns on models 2 and 3
};
View viewOf(int strip, int model);

// The channel source table of a model.
const char* const* sourceTable(int model);

// The 0-based headamp a channel source feeds on a model, -1 for none (line, USB and off sources).
int headampForSource(int source, int model);
// The headamp a strip's gain fader shows on this page (the aux return uses headamp 16 on models 0 and 1), -1 for
// none. Reads the channel's source. GUI thread.
int headampOf(int strip, int model);
// The headamp the channel details page binds for a source: as headampForSource, except that on models 0 and 1 the
// line sources "LINE 17" and "LINE 18" feed headamps 16 and 17.
int detailsHeadampForSource(int source, int model);
// The gain scale of a headamp: -12..+60 dB for headamps 0-15, -12..+20 dB above.
FaderScaleType gainScaleOf(int headamp);

// The page's bound controls.
enum class Control
{
    ad,
    phantom,
    polarity,
    link,
    usb,
    lowCut,
    insertOn,
    gain,
    trim,
    frequency,
    source,
    usbSource,
    insertSel,
    stereoUsbSource,
};
inline constexpr int numControls = 14;

// The parameter a control shows for the strip on a model, null when the control is hidden. GUI thread.
Cparam* paramOf(Control control, int strip, int model);
} // namespace inputpage

class ChannelInput : public juce::Component, private juce::ComboBox::Listener
{
public:
    explicit ChannelInput(MainContentComponent* main);
    ~ChannelInput() override;

    // Shows strip `strip` (0-35) on the current model; hides the page for a strip it does not serve. GUI thread.
    void setParams(int strip);
    // A change record refreshes the controls bound to its parameter; a type change of the effect in the shown
    // channel's insert slot renews its name and picture; slot-0 meter records feed the header columns. GUI thread.
    void processMessage(sMSG* msg);

    int getStrip() const { return strip; }
    // The algorithm number of the effect in the shown channel's insert, -1 for none.
    int getInsertEffect() const { return insertEffect; }

    // The controls, for the page's owner and its tests. GUI thread.
    iButton adButton, phantomButton, polarityButton, linkButton, usbButton, lowCutButton, insertButton;
    xFader gainFader{xFaderVertical}, trimFader{xFaderVertical}, freqFader{xFaderVertical};
    Cfaderscale gainScale{fsGain60}, trimScale{fsTrim}, freqScale{fsFreq};
    xTextbox gainBox, trimBox, freqBox;
    xCombobox sourceBox, usbSourceBox, insertBox, stereoUsbBox;
    ChannelInputField inField;
    ChannelOutputField outField;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    // The insert combo: the user's choice runs the insert assignment; afterwards the combo shows the real value.
    void comboBoxChanged(juce::ComboBox* box) override;
    // Binds the gain fader, its box and scale and the phantom button to the headamp the channel's source feeds.
    void bindHeadamp();
    void setLinkImages();

    MainContentComponent* const mainContentComponent;
    int strip = 0;
    bool serving = false;
    int insertEffect = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelInput)
};
