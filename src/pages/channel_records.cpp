// The channel details page: binding the shown strip, refreshing from records, and the user's insert, automix, DCA
// and mute choices.
#include "pages/channel.h"

#include "controls/controlimages.h"
#include "model/application.h"
#include "model/os_msg.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/input.h"
#include "pages/insertcodes.h"
#include "pages/pagelook.h"

namespace
{
using detailspage::Control;
using detailspage::StripClass;
using pagelook::bindOrHide;
using pagelook::isParam;

// The curve thumbnails show their block's on switch by their line.
void showOnSwitch(Cdyngraph& graph, const Cparam* on)
{
    // A missing switch counts as off, giving the thin grey line.
    const bool lit = on != nullptr && on->getInt() != 0;
    graph.strokeThickness = lit ? 2.2f : 1.0f;
    graph.setLineColour(juce::Colour(lit ? 0xff63a9ffu : 0xff808080u));
    graph.repaint();
}

} // namespace

// Safe to call again for the same strip, which processMessage does when a change affects the page
// as a whole. The strip and its class are stored first because the helpers called below read them
// from the members, not from an argument.
void ChannelDetails::setParams(int s)
{
    strip = s;
    shownClass = detailspage::classOf(s);
    // Only hides the page and leaves the old bindings in place. While the class is `none`,
    // processMessage stops before it reaches them, and the next served strip binds everything
    // anew.
    if (shownClass == StripClass::none || root == nullptr)
    {
        setVisible(false);
        repaint();
        return;
    }
    setVisible(true);
    inField.setParams(s);
    outField.setParams(s);

    const int model = Xmdl.load();
    // Strip and model are fixed once for the whole bind, so all the controls are decided for the
    // same pair.
    const auto param = [&](Control c) { return detailspage::paramOf(c, s, model); };
    bindOrHide(usbButton, param(Control::usb));
    bindOrHide(polarityButton, param(Control::polarity));
    bindOrHide(linkButton, param(Control::link));
    bindOrHide(insertButton, param(Control::insertOn));
    bindOrHide(lowCutButton, param(Control::lowCut));
    bindOrHide(lrButton, param(Control::mainLR));
    // Kept as a separate step because a change of the channel's source repeats just this part.
    bindHeadamp();
    bindOrHide(trimFader, param(Control::trim));
    bindOrHide(freqFader, param(Control::frequency));
    // A scale has no parameter of its own and follows its fader, so this has to come after the
    // faders are bound.
    trimScale.setVisible(trimFader.param != nullptr);
    freqScale.setVisible(freqFader.param != nullptr);
    bindOrHide(gateThreshold, param(Control::gateThreshold));
    bindOrHide(compThreshold, param(Control::compThreshold));
    bindOrHide(gateButton, param(Control::gateOn));
    bindOrHide(compButton, param(Control::compOn));
    bindOrHide(eqButton, param(Control::eqOn));
    bindOrHide(panFader, param(Control::pan));
    bindOrHide(panBox, param(Control::pan));
    // Both insert combos only show: the page runs the assignment itself.
    for (auto [box, control] : {std::pair<xCombobox*, Control>{&insertBox, Control::insertSel},
                                std::pair<xCombobox*, Control>{&mainInsertBox, Control::mainInsertSel}})
    {
        box->setParamWithoutListener(param(control));
        if (box->param == nullptr)
            box->setVisible(false);
    }

    // Channels: the second of a pair (odd index) shows the right-hand images; buses: the first (21, 23, 25) the left.
    const bool left = shownClass == StripClass::bus ? s % 2 == 1 : s % 2 == 0;
    linkButton.setButtonImages(controlImage(left ? "leftButtonOff_png" : "rightButtonOff_png"),
                               controlImage(left ? "leftButtonOn_png" : "rightButtonOn_png"));
    // The same rectangle as in resized(); change both together.
    linkButton.setBounds(98, 107, 24, 24);

    bindSends();
    // The levels fed so far belonged to the strip shown before, so the meters are initialised at
    // every bind.
    gateMeter.initMeter();
    compMeter.initMeter();
    gateThreshold.initMeter();
    compThreshold.initMeter();
    showGraphs();

    const bool input = shownClass == StripClass::channel;
    automixX.setVisible(input);
    automixY.setVisible(input);
    for (int n = 0; n < 4; ++n)
    {
        // The main LR (31) has no group memberships on this page. The same limit guards the reads
        // of `grp` below and in processMessage.
        dcaButtons[static_cast<size_t>(n)].setVisible(s < 31);
        muteButtons[static_cast<size_t>(n)].setVisible(s < 31);
    }
    // The group buttons show the tree's memberships; a bind sends nothing to the mixer.
    const Cchannel& ch = *root->ch[s];
    if (input)
        showAutomixGroup(ch.automix->group->getInt());
    if (s < 31)
    {
        showDca(ch.grp->dca->getInt());
        showMutes(ch.grp->mute->getInt());
    }

    eqCurve.setFreqlines(0);
    eqCurve.setActiveSlots(s > 20 ? 6 : 4);
    // Strips up to 20 use four bands and have the remaining slots cleared, so that no band of a
    // previously shown bus stays in the curve.
    for (int k = 0; k < CeqCurve::numSlots; ++k)
        if (k < 4 || s > 20)
            setEqBand(k);
        else
            eqCurve.clearCoeffs(k);
    // The low cut of a channel goes into slot 4, which the loop above has just cleared; done
    // earlier, it would be wiped again.
    if (input)
        eqCurve.setHpfCoeffs(4, 2, ch.preamp->hpf->getFloat());
    // Two switches packed into one number: 1 for the equaliser and 2 for the low cut, so a channel
    // with both on gives 3 and one with only the low cut gives 2. Other strips give 0 or 1.
    eqCurve.eqState = ch.eq->on->getInt() + (input ? 2 * ch.preamp->hpon->getInt() : 0);
    eqCurve.repaint();
    repaint();
}

// Run on every bind and again when the source of the shown channel changes, since another source
// can mean another headamp, another gain scale or none at all.
void ChannelDetails::bindHeadamp()
{
    const int model = Xmdl.load();
    const int h = detailspage::headampOf(strip, model);
    // The scale type is looked up only for a real headamp. Without one the gain parameter is null
    // as well, and the scale is hidden below.
    if (h >= 0)
        gainScale.setType(inputpage::gainScaleOf(h));
    bindOrHide(gainFader, detailspage::paramOf(Control::gain, strip, model));
    gainScale.setVisible(gainFader.param != nullptr);
    bindOrHide(phantomButton, detailspage::paramOf(Control::phantom, strip, model));
}

// Passes every send control through bindOrHide, including those with null, so what the previous
// strip showed disappears without a separate reset. For a bus or the main LR all the entries are
// null.
void ChannelDetails::bindSends()
{
    const detailspage::Sends sends = detailspage::sendsOf(strip);
    for (int n = 0; n < detailspage::numSends; ++n)
    {
        xFader& f = *sendFaders[static_cast<size_t>(n)];
        bindOrHide(f, sends.level[static_cast<size_t>(n)]);
        // A hidden fader keeps its old colour; it gets the right one here when it is next bound.
        if (f.param != nullptr)
            f.setColour(juce::Slider::rotarySliderFillColourId, juce::Colour(sends.colour[static_cast<size_t>(n)]));
    }
    for (int n = 0; n < detailspage::numBusSends; ++n)
        bindOrHide(sendOnButtons[static_cast<size_t>(n)], sends.groupOn[static_cast<size_t>(n)]);
    for (int p = 0; p < detailspage::numBusPairs; ++p)
        bindOrHide(*pairPanFaders[static_cast<size_t>(p)], sends.pairPan[static_cast<size_t>(p)]);
}

// Reads `root` and the stored strip unchecked, so it may only be called for a strip the page
// serves. Curves are computed only for the blocks the class has; the others are hidden and keep
// their old shape.
void ChannelDetails::showGraphs()
{
    const Cchannel& ch = *root->ch[strip];
    const bool gate = shownClass == StripClass::channel;
    const bool dyn = gate || shownClass == StripClass::bus || shownClass == StripClass::mainLR;
    gateGraph.setVisible(gate);
    gateMeter.setVisible(gate);
    compGraph.setVisible(dyn);
    compMeter.setVisible(dyn);
    if (gate)
    {
        gateGraph.setGateDiag(strip);
        showOnSwitch(gateGraph, ch.gate->on);
    }
    if (dyn)
    {
        compGraph.setDynDiag(strip);
        showOnSwitch(compGraph, ch.dyn->on);
    }
}

void ChannelDetails::setEqBand(int k)
{
    const Cchpeq& eq = *root->ch[strip]->eq;
    // setParams asks for every slot of the curve on buses and the main LR, which may be more than
    // the strip has bands; a surplus slot is left untouched.
    if (k >= eq.bands || eq.band[k] == nullptr)
        return;
    const Cpeqband& b = *eq.band[k];
    eqCurve.setCoeffs(strip, k, b.type->getInt(), b.f->getFloat(), b.g->getFloat(), b.q->getFloat());
}

// Refreshes the bands only. The low cut curve and `eqState` keep what setParams or a frequency
// record last gave them.
void ChannelDetails::calcEqGraph()
{
    if (root == nullptr || root->ch[strip]->eq == nullptr)
        return;
    for (int k = 0; k < root->ch[strip]->eq->bands; ++k)
        setEqBand(k);
    eqCurve.repaint();
}

// Group 1 lights X, group 2 lights Y, and any other value leaves both dark. The states are set
// without notification because a notified change would come back through buttonClicked and write
// to the parameter.
void ChannelDetails::showAutomixGroup(int group)
{
    automixX.setToggleState(group == 1, juce::dontSendNotification);
    automixY.setToggleState(group == 2, juce::dontSendNotification);
}

void ChannelDetails::showDca(int mask)
{
    // Bit n belongs to button n, counted from 0: a mask of 5 lights the buttons "1" and "3".
    for (int n = 0; n < 4; ++n)
        dcaButtons[static_cast<size_t>(n)].setToggleState((mask >> n & 1) != 0, juce::dontSendNotification);
}

void ChannelDetails::showMutes(int mask)
{
    for (int n = 0; n < 4; ++n)
        muteButtons[static_cast<size_t>(n)].setToggleState((mask >> n & 1) != 0, juce::dontSendNotification);
}

void ChannelDetails::recolourDcaButton(int n)
{
    if (root == nullptr || n < 0 || n >= 4)
        return;
    const detailspage::DcaColours c = detailspage::dcaColoursOf(root->dca[n]->config->color->getInt());
    gButton& b = dcaButtons[static_cast<size_t>(n)];
    b.setColour(juce::TextButton::buttonOnColourId, juce::Colour(c.buttonOn));
    b.setColour(juce::TextButton::textColourOnId, juce::Colour(c.textOn));
}

// Sorts records from the general to the particular: meters first, then colours, then the
// parameters bound to controls, and last the cases that depend on the record's strip and kind.
// Parameters are recognised by address, so most branches need no look at `id`. A branch that
// returns claims the record; one that does not leaves it for later branches.
void ChannelDetails::processMessage(sMSG* msg)
{
    if (msg == nullptr || root == nullptr)
        return;
    const bool input = shownClass == StripClass::channel;
    const bool dyn = input || shownClass == StripClass::bus || shownClass == StripClass::mainLR;
    if (isMeterRecord(*msg))
    {
        // Returns for every other meter slot, and for a page that shows nothing.
        if (msg->id != 0 || msg->ptr == nullptr || shownClass == StripClass::none)
            return;
        const auto* w = static_cast<const short*>(msg->ptr);
        if (input)
        {
            // Words 2 and 6 feed the gate's meter and threshold bar, words 3 and 7 those of the
            // compressor. The header columns take the whole block and pick their own words.
            gateMeter.setMeter(0, w[2]);
            gateThreshold.setMeter(0, w[6]);
        }
        if (dyn)
        {
            compMeter.setMeter(0, w[3]);
            compThreshold.setMeter(0, w[7]);
        }
        inField.setMeter(w);
        outField.setMeter(w);
        return;
    }
    if (msg->kind != 'N')
        return;
    const void* p = msg->ptr;

    // The DCA colours hold for every strip, so they follow even while an effect send is shown.
    if (msg->op == ntConfig)
        for (int n = 0; n < 4; ++n)
            if (isParam(p, root->dca[n]->config->color))
            {
                recolourDcaButton(n);
                return;
            }
    if (shownClass == StripClass::none)
        return;
    // A recoloured bus or effect send recolours the fader of the send to it at once.
    if (msg->op == ntConfig)
        if (const int n = detailspage::sendOfColour(p); n >= 0)
        {
            xFader& f = *sendFaders[static_cast<size_t>(n)];
            // An unbound fader is hidden; bindSends colours it when it is next shown.
            if (f.param != nullptr)
            {
                f.setColour(juce::Slider::rotarySliderFillColourId, juce::Colour(detailspage::sendColourOf(n)));
                f.repaint();
            }
            return;
        }
    const Cchannel& ch = *root->ch[strip];

    if (input && isParam(p, ch.config->insrc))
    {
        bindHeadamp();
        // The phantom caption is painted by the page according to the button's visibility, so
        // rebinding the button alone would not update it.
        repaint();
        return;
    }
    if (isParam(p, eqButton.param))
    {
        eqButton.setValue();
        // The combined `eqState` is worked out only in setParams, so a change of either switch
        // that feeds it runs the whole bind again.
        setParams(strip);
        return;
    }
    if (isParam(p, lowCutButton.param))
    {
        lowCutButton.setValue();
        setParams(strip);
        return;
    }
    // Does not return on a match: the same switch also sets the line of its graph, which the gate
    // and compressor branches further down take care of.
    for (xButton* b : {&gateButton, &compButton})
        if (isParam(p, b->param))
            b->setValue();
    // The fader and the number box show the same parameter and must be refreshed together.
    if (isParam(p, panFader.param))
    {
        panFader.resetValue();
        panBox.resetValue();
    }
    for (xCombobox* c : {&insertBox, &mainInsertBox})
        if (isParam(p, c->param))
            c->setValue();
    for (iButton* b : {&usbButton, &phantomButton, &polarityButton, &linkButton, &insertButton, &lrButton})
        if (isParam(p, b->param))
            b->setValue();
    for (xFader* f : {&gainFader, &trimFader})
        if (isParam(p, f->param))
            f->resetValue();
    if (isParam(p, freqFader.param))
    {
        freqFader.resetValue();
        // The thumbnail contains the low cut, so its curve moves along with the frequency. Only
        // channels bind this fader, hence no class test.
        eqCurve.setHpfCoeffs(4, 2, ch.preamp->hpf->getFloat());
        eqCurve.repaint();
        return;
    }
    for (auto& f : sendFaders)
        if (isParam(p, f->param))
            f->resetValue();

    if (input)
    {
        const Cchgate& g = *ch.gate;
        // Each of these settings shapes the curve or its line, so any of them recomputes both; the
        // threshold bar is touched only when the threshold itself changed.
        if (isParam(p, g.thr) || isParam(p, g.range) || isParam(p, g.on) || isParam(p, g.mode))
        {
            gateGraph.setGateDiag(strip);
            showOnSwitch(gateGraph, g.on);
            if (isParam(p, gateThreshold.param))
                gateThreshold.resetValue();
            return;
        }
    }
    if (dyn)
    {
        const Cchcomp& d = *ch.dyn;
        if (isParam(p, d.thr) || isParam(p, d.knee) || isParam(p, d.ratio) || isParam(p, d.on) || isParam(p, d.mode))
        {
            compGraph.setDynDiag(strip);
            showOnSwitch(compGraph, d.on);
            if (isParam(p, compThreshold.param))
                compThreshold.resetValue();
            return;
        }
    }
    if (msg->id != strip)
    {
        // The pair pans are matched by parameter alone, so a send record refreshes them even when
        // its `id` differs from the shown strip. Everything after this block needs a matching
        // `id`.
        if (msg->op == ntSend)
            for (auto& f : pairPanFaders)
                if (isParam(p, f->param))
                    f->resetValue();
        return;
    }
    switch (msg->op)
    {
        case ntEqband:
            for (int k = 0; k < ch.eq->bands; ++k)
            {
                const Cpeqband& b = *ch.eq->band[k];
                if (isParam(p, b.type) || isParam(p, b.f) || isParam(p, b.g) || isParam(p, b.q))
                {
                    // One matching parameter is enough to recompute all the bands, so the search
                    // stops at the first hit.
                    calcEqGraph();
                    break;
                }
            }
            break;
        case ntAutomix:
            if (input && isParam(p, ch.automix->group))
                showAutomixGroup(ch.automix->group->getInt());
            break;
        case ntMix:
            if (strip < 31 && isParam(p, ch.grp->dca))
                showDca(ch.grp->dca->getInt());
            else if (strip < 31 && isParam(p, ch.grp->mute))
                showMutes(ch.grp->mute->getInt());
            break;
        case ntSend:
            for (iButton& b : sendOnButtons)
                if (isParam(p, b.param))
                    b.setValue();
            for (auto& f : pairPanFaders)
                if (isParam(p, f->param))
                    f->resetValue();
            break;
        default:
            break;
    }
}

void ChannelDetails::comboBoxChanged(juce::ComboBox* box)
{
    // Compares with both known combos to get back to the derived type without a cast; anything
    // else gives null and is ignored.
    xCombobox* const combo = box == &insertBox ? &insertBox : box == &mainInsertBox ? &mainInsertBox : nullptr;
    if (combo == nullptr || combo->param == nullptr)
        return;
    // What the user chose, for the strip shown now: the questions may outlast a change of the selection.
    const int chosenStrip = strip;
    const int value = combo->getSelectedItemIndex();
    // A combo without a selection reports index -1, which must not be assigned as an insert.
    if (value >= 0)
        inserts::assignInsert(chosenStrip, value, pagelook::pageDialogs());
    // A cancelled choice writes nothing and no record comes back to correct the combo.
    combo->setValue();
}

void ChannelDetails::buttonClicked(juce::Button* button)
{
    if (root == nullptr || shownClass == StripClass::none)
        return;
    const Cchannel& ch = *root->ch[strip];
    if ((button == &automixX || button == &automixY) && ch.automix != nullptr)
    {
        const int group = button == &automixX ? 1 : 2;
        // Clicking the group that is already set takes the channel out of it: with group 1, X
        // writes 0 and Y writes 2.
        ch.automix->group->setInt(ch.automix->group->getInt() == group ? 0 : group);
        return;
    }
    if (ch.grp == nullptr || ch.grp->dca == nullptr || ch.grp->mute == nullptr)
        return;
    for (int n = 0; n < 4; ++n)
    {
        const int bit = 1 << n;
        // A DCA click writes the whole mask, leaving the strip in that one group or in none, while
        // a mute click flips only its own bit. With a mask of 5, button "2" writes 2 for the DCAs
        // but 7 for the mutes.
        if (button == &dcaButtons[static_cast<size_t>(n)])
            ch.grp->dca->setInt((ch.grp->dca->getInt() & bit) != 0 ? 0 : bit);
        else if (button == &muteButtons[static_cast<size_t>(n)])
            ch.grp->mute->setInt(ch.grp->mute->getInt() ^ bit);
    }
}
