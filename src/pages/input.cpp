// The input page: its tables, the headamp rules, the binding table and the page itself.
#include "pages/input.h"

#include "controls/colours.h"
#include "controls/controlimages.h"
#include "effects/fx.h"
#include "model/application.h"
#include "model/logic.h"
#include "model/os_msg.h"
#include "model/pfactory_console.h"
#include "model/pfactory_fx.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/insertcodes.h"
#include "pages/pagelook.h"

#include <array>

// Works out which parameters an input strip has on the current mixer model and runs the page on
// that answer. viewOf sorts the strip into channel, USB return or hidden, headampOf finds the
// headamp behind it, and paramOf turns a control into its parameter or null.
// ChannelInput::setParams binds the widgets to these results and hides those that get null;
// processMessage then matches change records to the bound parameters by address. The `serving`
// flag set by setParams decides whether records are handled and whether paint draws more than the
// background.
const char* const inputs[19] = {"INP 01", "INP 02", "INP 03",  "INP 04",  "INP 05", "INP 06", "INP 07",
                                "INP 08", "INP 09", "INP 10",  "INP 11",  "INP 12", "INP 13", "INP 14",
                                "INP 15", "INP 16", "LINE 17", "LINE 18", "OFF"};
const char* const inputs_pv30[19] = {"INP 01", "INP 02", "INP 03", "INP 04", "INP 05", "INP 06", "INP 07",
                                     "INP 08", "INP 09", "INP 10", "INP 11", "INP 12", "INP 13", "INP 14",
                                     "INP 15", "INP 16", "USB L",  "USB R",  "OFF"};
// The four missing inputs keep their places as "[OFF]", so "USB L" stays at index 16 and "OFF" at
// 18, as in the table above. The index is what `insrc` holds, so the entries must not be closed
// up.
const char* const inputs_pv20[19] = {"INP 01", "INP 02", "INP 03", "INP 04", "INP 05", "INP 06", "INP 07",
                                     "INP 08", "INP 09", "INP 10", "INP 11", "INP 12", "[OFF]",  "[OFF]",
                                     "[OFF]",  "[OFF]",  "USB L",  "USB R",  "OFF"};
const char* const usbin[18] = {"USB 01", "USB 02", "USB 03", "USB 04", "USB 05", "USB 06",
                               "USB 07", "USB 08", "USB 09", "USB 10", "USB 11", "USB 12",
                               "USB 13", "USB 14", "USB 15", "USB 16", "USB 17", "USB 18"};
// Entry n stands for the pair 2n + 1 and 2n + 2: entry 0 is 01/02 and entry 8 is 17/18.
const char* const usbin_rtn[9] = {"USB 01/02", "USB 03/04", "USB 05/06", "USB 07/08", "USB 09/10",
                                  "USB 11/12", "USB 13/14", "USB 15/16", "USB 17/18"};

namespace inputpage
{
namespace
{
constexpr int auxReturn = 16;
constexpr int lastReturn = 20;
constexpr int auxHeadamp = 16; // /headamp/17

// Models 0 and 1 behave alike on this page: on them an input channel also has a return switch, a
// USB trim and a USB source, and strips 16-20 have a page.
bool oldModel(int model)
{
    return model < 2;
}

// Accepts -1, so the result of headampOf can be passed on untested. root must not be null.
Cheadamp* headampAt(int h)
{
    return h >= 0 && h < numHeadamps ? root->headamp[h] : nullptr;
}
} // namespace

// The model matters for strips 16-20: strip 17 is a USB return on model 1 and hidden on model 2.
// Negative strips and those above 20 are hidden on any model, which lets callers use the result as
// their range check.
View viewOf(int strip, int model)
{
    if (strip >= 0 && strip < numInputs)
        return View::channel;
    if (strip >= auxReturn && strip <= lastReturn && oldModel(model))
        return View::usbReturn;
    return View::hidden;
}

const char* const* sourceTable(int model)
{
    return model == 3 ? inputs_pv20 : model == 2 ? inputs_pv30 : inputs;
}

int headampForSource(int source, int model)
{
    return headampIndexFor(source, model);
}

// Differs from headampForSource on models 0 and 1 alone: there sources 0-17 are the headamp index
// themselves, and 18, "OFF", gives -1.
int detailsHeadampForSource(int source, int model)
{
    if (oldModel(model))
        return source >= 0 && source <= 17 ? source : -1;
    return headampIndexFor(source, model);
}

// A channel's headamp follows its `insrc` and so moves when the user picks another source. Of the
// USB returns, strip 16 has the fixed headamp 16 and strips 17-20 have none. The result -1 means
// that there is no gain to show.
int headampOf(int strip, int model)
{
    if (root == nullptr)
        return -1;
    switch (viewOf(strip, model))
    {
        case View::channel:
            return headampForSource(root->ch[strip]->config->insrc->getInt(), model);
        case View::usbReturn:
            return strip == auxReturn ? auxHeadamp : -1;
        case View::hidden:
            break;
    }
    return -1;
}

// An index of -1 would also get the 60 scale, so the caller has to test for a headamp first, as
// bindHeadamp does.
FaderScaleType gainScaleOf(int headamp)
{
    return headamp >= 16 ? fsGain18 : fsGain60;
}

// The table behind the page: one control on one strip and model gives one parameter, or null where
// the control does not exist. The returned pointer belongs to the tree. Two controls may share a
// parameter, as the AD and USB buttons do.
Cparam* paramOf(Control c, int strip, int model)
{
    const View view = viewOf(strip, model);
    // Must come before root->ch is indexed, because a strip out of range is caught here as hidden.
    if (root == nullptr || view == View::hidden)
        return nullptr;
    const Cchannel& ch = *root->ch[strip];
    const Cheadamp* amp = headampAt(headampOf(strip, model));
    if (view == View::usbReturn)
        switch (c)
        {
            case Control::ad:
                // Only strip 16 has an analog input to switch to; strips 17-20 get just the USB
                // button for the same switch.
                return strip == auxReturn ? ch.preamp->rtnsw : nullptr;
            case Control::usb:
                return ch.preamp->rtnsw;
            case Control::gain:
                return amp != nullptr ? amp->gain : nullptr;
            case Control::trim:
                return ch.preamp->rtntrim;
            case Control::stereoUsbSource:
                return ch.config->rtnsrc;
            default:
                return nullptr;
        }

    const bool old = oldModel(model);
    switch (c)
    {
        case Control::ad:
        case Control::usb:
            // Both buttons get the same switch. On models 2 and 3 a channel has none, and both are
            // hidden.
            return old ? ch.preamp->rtnsw : nullptr;
        case Control::phantom:
            return amp != nullptr ? amp->phantom : nullptr;
        case Control::polarity:
            return ch.preamp->invert;
        case Control::link:
            return ch.link;
        case Control::lowCut:
            return ch.preamp->hpon;
        case Control::insertOn:
            return ch.insert->on;
        case Control::gain:
            // Null when the source has no headamp, which hides the gain fader together with its
            // box and scale.
            return amp != nullptr ? amp->gain : nullptr;
        case Control::trim:
            return old ? ch.preamp->rtntrim : nullptr;
        case Control::frequency:
            return ch.preamp->hpf;
        case Control::source:
            return ch.config->insrc;
        case Control::usbSource:
            return old ? ch.config->rtnsrc : nullptr;
        case Control::insertSel:
            return ch.insert->sel;
        case Control::stereoUsbSource:
            return nullptr;
    }
    return nullptr;
}
} // namespace inputpage

namespace
{
using inputpage::Control;
using pagelook::bindOrHide;
using pagelook::isParam;
using pagelook::PageText;
using pagelook::Weight;

using pagelook::When;

// The page's strip classes as bits of its label table.
enum : unsigned
{
    // Single bits, so one label row can serve several classes: kAux | kReturn is 6 and matches
    // strip 16 as well as strips 17-20.
    kChannel = 1,
    kAux = 2,
    kReturn = 4,
};

// "USB Return" and "USB Trim" have two rows each because the condition differs by class: a channel
// shows them on old models only, the returns whenever their page is shown.
const pagelook::PageLabel labels[] = {
    {{"Channel Source", 246, 16, 126, pagelook::centred, Weight::title}, kChannel | kAux, When::always},
    {{"Channel Source", 296, 16, 126, pagelook::centred, Weight::title}, kReturn, When::always},
    {{"Channel Insert", 540, 16, 126, pagelook::left, Weight::title}, kChannel, When::always},
    {{"Low Cut", 442, 88, 80, pagelook::left, Weight::label}, kChannel, When::always},
    {{"Mic/Line", 186, 48, 100, pagelook::left, Weight::label}, kChannel, When::oldModel},
    {{"Aux Input", 186, 48, 100, pagelook::left, Weight::label}, kAux, When::always},
    {{"USB Return", 320, 88, 100, pagelook::left, Weight::label}, kChannel, When::oldModel},
    {{"USB Return", 320, 88, 100, pagelook::left, Weight::label}, kAux | kReturn, When::always},
    {{"Phantom", 128, 110, 100, pagelook::left, Weight::label}, kChannel, When::phantomShown},
    {{"Polarity", 128, 174, 100, pagelook::left, Weight::label}, kChannel, When::always},
    {{"Stereo Link", 128, 238, 100, pagelook::left, Weight::label}, kChannel, When::always},
    {{"Analog Input", 218, 88, 100, pagelook::left, Weight::label}, kChannel, When::always},
    {{"Frequency", 440, 274, 80, pagelook::left, Weight::label}, kChannel, When::always},
    {{"Mic Gain", 230, 274, 56, pagelook::left, Weight::label}, kChannel, When::always},
    {{"Gain", 230, 274, 50, pagelook::centred, Weight::label}, kAux, When::always},
    {{"USB Trim", 330, 274, 56, pagelook::left, Weight::label}, kChannel, When::oldModel},
    {{"USB Trim", 330, 274, 56, pagelook::left, Weight::label}, kAux | kReturn, When::always},
};
} // namespace

ChannelInput::ChannelInput(MainContentComponent* main) : inField(main, 0), outField(main, 0), mainContentComponent(main)
{
    setName("ChannelInput");
    // The AD button's images are swapped: it is lit while the return switch is 0 (the analog input).
    pagelook::addImageButtons(*this, {{&adButton, "ADButtonOn_png", "ADButtonOff_png"},
                                      {&phantomButton, "_48VButtonOff_png", "_48VButtonOn_png"},
                                      {&polarityButton, "phaseButtonOff_png", "phaseButtonOn_png"},
                                      {&linkButton, "leftButtonOff_png", "leftButtonOn_png"},
                                      {&usbButton, "usbButtonOff_png", "usbButtonOn_png"},
                                      {&lowCutButton, "lowCutButtonOff_png", "lowCutButtonOn_png"},
                                      {&insertButton, "fxInsertButtonsOff_png", "fxInsertButtonsOn_png"}});
    // Each scale is paired with its fader; setParams and bindHeadamp later show or hide the two
    // together.
    pagelook::addScaledFaders(*this, {{&gainScale, &gainFader}, {&trimScale, &trimFader}, {&freqScale, &freqFader}});
    for (xTextbox* b : {&gainBox, &trimBox, &freqBox})
    {
        pagelook::styleValueBox(*b);
        addAndMakeVisible(*b);
    }
    pagelook::styleCombo(sourceBox, inputs, 19);
    pagelook::styleCombo(usbSourceBox, usbin, 18);
    pagelook::styleCombo(insertBox, fxins, 9);
    pagelook::styleCombo(stereoUsbBox, usbin_rtn, 9);
    for (xCombobox* c : {&sourceBox, &usbSourceBox, &insertBox, &stereoUsbBox})
        addAndMakeVisible(*c);
    // The page listens to this combo alone, because a new insert may need questions answered
    // before anything is written. comboBoxChanged takes it from there.
    insertBox.addListener(this);
    addAndMakeVisible(inField);
    addAndMakeVisible(outField);
    // Last, because it triggers resized, which places the widgets set up above.
    setSize(882, 333);
}

ChannelInput::~ChannelInput()
{
    insertBox.removeListener(this);
}

void ChannelInput::setParams(int s)
{
    // Stored for a hidden strip too; `serving` then keeps the other methods from using it.
    strip = s;
    const int model = Xmdl.load();
    const inputpage::View view = inputpage::viewOf(s, model);
    serving = view != inputpage::View::hidden && root != nullptr;
    if (!serving)
    {
        // Forgets the last effect, so that no name or picture of an earlier strip remains.
        insertEffect = -1;
        setVisible(false);
        return;
    }
    setVisible(true);
    inField.setParams(s);
    outField.setParams(s);

    const auto param = [&](Control c) { return inputpage::paramOf(c, s, model); };
    // Binds gain and phantom, which depend on the headamp and not on the strip alone.
    bindHeadamp();
    bindOrHide(trimFader, param(Control::trim));
    bindOrHide(freqFader, param(Control::frequency));
    // The boxes take their parameter from the fader, so the faders must be bound first.
    bindOrHide(trimBox, trimFader.param);
    bindOrHide(freqBox, freqFader.param);
    trimScale.setVisible(trimFader.param != nullptr);
    freqScale.setVisible(freqFader.param != nullptr);

    bindOrHide(adButton, param(Control::ad));
    bindOrHide(polarityButton, param(Control::polarity));
    bindOrHide(linkButton, param(Control::link));
    bindOrHide(usbButton, param(Control::usb));
    bindOrHide(lowCutButton, param(Control::lowCut));
    bindOrHide(insertButton, param(Control::insertOn));
    setLinkImages();

    // The entries depend on the model and have to be in place before the bind below selects one of
    // them. A USB return has no source combo and skips this.
    if (view == inputpage::View::channel)
        pagelook::fillCombo(sourceBox, inputpage::sourceTable(model), 19);
    bindOrHide(sourceBox, param(Control::source));
    bindOrHide(usbSourceBox, param(Control::usbSource));
    // This combo has the page as its listener, so a value set while binding must not come back to
    // comboBoxChanged as if the user had chosen it.
    insertBox.setParamWithoutListener(param(Control::insertSel));
    if (insertBox.param == nullptr)
        insertBox.setVisible(false);
    bindOrHide(stereoUsbBox, param(Control::stereoUsbSource));

    // Looked up once per binding and kept for paint. processMessage calls setParams again when the
    // insert selection or the type of the effect changes.
    insertEffect = view == inputpage::View::channel ? inserts::insertAlgorithmOf(s) : -1;
    repaint();
}

// Kept apart from setParams because a new source can move the channel to another headamp while the
// strip stays the same; processMessage then calls this alone.
void ChannelInput::bindHeadamp()
{
    const int model = Xmdl.load();
    const int h = inputpage::headampOf(strip, model);
    // Without a headamp the scale keeps its old type, which does not show: the gain parameter is
    // null and the scale is hidden below.
    if (h >= 0)
        gainScale.setType(inputpage::gainScaleOf(h));
    bindOrHide(gainFader, inputpage::paramOf(Control::gain, strip, model));
    bindOrHide(gainBox, gainFader.param);
    gainScale.setVisible(gainFader.param != nullptr);
    bindOrHide(phantomButton, inputpage::paramOf(Control::phantom, strip, model));
}

void ChannelInput::setLinkImages()
{
    // The second channel of a pair shows the right-hand link images.
    const bool second = strip % 2 == 1;
    linkButton.setButtonImages(controlImage(second ? "rightButtonOff_png" : "leftButtonOff_png"),
                               controlImage(second ? "rightButtonOn_png" : "leftButtonOn_png"));
    // The same bounds as in resized; a change to one has to be made in the other.
    linkButton.setBounds(96, 234, 24, 24);
}

void ChannelInput::processMessage(sMSG* msg)
{
    if (msg == nullptr || !serving)
        return;
    // Handled first and always ended here, so a meter row's pointer is never compared with a
    // parameter. Only slot 0 feeds the header columns.
    if (isMeterRecord(*msg))
    {
        if (msg->id == 0 && msg->ptr != nullptr)
        {
            inField.setMeter(static_cast<const short*>(msg->ptr));
            outField.setMeter(static_cast<const short*>(msg->ptr));
        }
        return;
    }
    if (msg->kind != 'N')
        return;
    const void* p = msg->ptr;

    // A new effect type in the shown channel's insert slot renews its name and picture.
    if (msg->op == ntFxunit)
    {
        // The id is tested against the number of units before it indexes root->fx. The record then
        // counts only if it is that unit's type that changed and the unit sits in this strip's
        // insert slot.
        if (msg->id < Croot::numFxUnits && isParam(p, root->fx[msg->id]->type) &&
            inserts::insertSlotOf(strip) == msg->id &&
            inputpage::viewOf(strip, Xmdl.load()) == inputpage::View::channel)
            setParams(strip);
        return;
    }

    if (isParam(p, sourceBox.param))
    {
        sourceBox.setValue();
        // The new source may have another headamp or none, so gain and phantom are bound again.
        // The repaint is for the "Phantom" label, which is drawn only while its button is visible.
        bindHeadamp();
        repaint();
        return;
    }
    // The two buttons can share the return switch and show opposite states of it, so both are
    // refreshed.
    if (isParam(p, adButton.param) || isParam(p, usbButton.param))
    {
        adButton.setValue();
        usbButton.setValue();
    }
    for (iButton* b : {&phantomButton, &polarityButton, &linkButton, &lowCutButton, &insertButton})
        if (isParam(p, b->param))
            b->setValue();
    const std::array<std::pair<xFader*, xTextbox*>, 3> faders = {
        {{&gainFader, &gainBox}, {&trimFader, &trimBox}, {&freqFader, &freqBox}}};
    // A fader and its box show the same parameter, so testing the fader covers both.
    for (auto [fader, box] : faders)
        if (isParam(p, fader->param))
        {
            fader->resetValue();
            box->resetValue();
        }
    for (xCombobox* c : {&usbSourceBox, &stereoUsbBox})
        if (isParam(p, c->param))
            c->setValue();
    // More than the combo changes: the effect's name and picture depend on the selection, so the
    // whole page is bound again.
    if (isParam(p, insertBox.param))
        setParams(strip);
}

void ChannelInput::comboBoxChanged(juce::ComboBox* box)
{
    if (box != &insertBox || insertBox.param == nullptr)
        return;
    // What the user chose, for the strip shown now: the questions may outlast a change of the selection.
    const int chosenStrip = strip;
    // The index is -1 when nothing is selected; nothing is assigned then, and the combo just
    // returns to the parameter's value.
    const int value = insertBox.getSelectedItemIndex();
    // Gets the strip saved above, because `strip` may already be another one by the time the
    // dialogs are answered.
    if (value >= 0)
        inserts::assignInsert(chosenStrip, value, pagelook::pageDialogs());
    // A cancelled choice writes nothing and no record comes back to correct the combo.
    insertBox.setValue();
}

void ChannelInput::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(pagelook::background));
    if (!serving)
        return;
    const bool channel = strip < numInputs;
    // The panel is as wide as the strip's controls need. Strip 16 and the returns end at the same
    // edge, 180 + 250 = 280 + 150 = 430; the returns begin 100 further right because they have no
    // analog column.
    const int panelX = channel ? 82 : strip == 16 ? 180 : 280;
    const int panelW = channel ? 712 : strip == 16 ? 250 : 150;
    g.setColour(juce::Colour(pagelook::panel));
    g.fillRect(panelX, 3, panelW, getHeight() - 6);

    // The old-model flag and the phantom button's visibility settle the rows with a condition, so
    // the button must have been bound before the page is painted.
    pagelook::drawPageLabels(g, labels,
                             channel       ? kChannel
                             : strip == 16 ? kAux
                                           : kReturn,
                             Xmdl.load() < 2, phantomButton.isVisible());

    // -1 stands for no insert effect. The upper bound keeps the index within 0-60 for both the
    // name table and the picture rows.
    if (channel && insertEffect >= 0 && insertEffect < 61)
    {
        pagelook::drawPageText(g, {effect_name[insertEffect], 640, 109, 200, pagelook::left, Weight::label});
        const juce::Image rack = corvel::getImageRow("FxRack240x67_png", insertEffect);
        // Source and target are both 240 by 67, so the picture is not scaled.
        g.drawImage(rack, 530, 170, 240, 67, 0, 0, 240, 67);
    }
}

void ChannelInput::resized()
{
    adButton.setBounds(244, 44, 24, 24);
    phantomButton.setBounds(96, 106, 24, 24);
    polarityButton.setBounds(96, 170, 24, 24);
    linkButton.setBounds(96, 234, 24, 24);
    usbButton.setBounds(342, 44, 24, 24);
    lowCutButton.setBounds(454, 106, 24, 24);
    insertButton.setBounds(530, 106, 24, 24);
    gainScale.setBounds(230, 164, 42, 106);
    trimScale.setBounds(340, 164, 42, 106);
    freqScale.setBounds(450, 164, 60, 106);
    gainFader.setBounds(241, 160, 32, 114);
    trimFader.setBounds(338, 160, 32, 114);
    freqFader.setBounds(450, 160, 32, 114);
    gainBox.setBounds(224, 142, 62, 17);
    trimBox.setBounds(322, 142, 62, 17);
    freqBox.setBounds(440, 142, 52, 17);
    sourceBox.setBounds(215, 106, 78, 24);
    // Shares its place with the stereo USB combo below. paramOf gives a channel at most this one
    // and a USB return only the other, so the two are never shown together.
    usbSourceBox.setBounds(315, 106, 78, 24);
    insertBox.setBounds(560, 106, 68, 24);
    stereoUsbBox.setBounds(315, 106, 98, 24);
    inField.setBounds(headercolumn::leftBounds);
    outField.setBounds(headercolumn::rightBounds);
}
