// The parametric equaliser page: binding, set-up, records, band selection, band power and RESET (its widgets are
// built, placed and painted in peq_view.cpp); and the parked band gains.
#include "pages/peq.h"

#include "controls/colours.h"
#include "model/logic.h"
#include "model/os_msg.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "model/pfactory_strip.h"
#include "pages/eqcommon.h"
#include "pages/pagelook.h"

namespace
{
// The gain position of 0 dB of a band's `g` (position 60 of 121).
int zeroOf(const Cparam& g)
{
    // Taking the middle step gives 0 dB only for a range that is symmetric around it: with 121
    // steps, (121 - 1) / 2 = 60.
    return (g.getNumSteps() - 1) / 2;
}

// Types whose gain shapes the band: a 0 dB shelf or peak band is flat, so a mixer change to exactly 0 dB leaves its
// power button as it is.
bool gainShapesType(int type)
{
    // The type box offers types 0 to 5, so 0 and 5 fall outside: a record for such a band lights
    // its power button whatever the gain.
    return type >= 1 && type <= 4;
}

// The band of strip `id` whose gain is `p`, or -1.
int bandOfGain(int id, const void* p)
{
    if (root == nullptr || id < 0 || id >= numStrips || root->ch[id]->eq == nullptr)
        return -1;
    const Cchpeq* eq = root->ch[id]->eq;
    // The loop is bounded by both the strip's own count and the array size, and skips empty
    // entries.
    for (int i = 0; i < eq->bands && i < Cchpeq::maxBands; ++i)
        if (eq->band[i] != nullptr && eq->band[i]->g == p)
            return i;
    return -1;
}

// One buffer at file scope, since the static `getrtacurve` hands it out without an instance; all
// pages of this class would share it.
short bufRta[eqoverlay::numBands];
} // namespace

// ---- ParkedGains

ParkedGains::ParkedGains()
{
    // Position 0 is a real gain, the lowest one, so "nothing parked" needs a value outside the
    // range.
    for (auto& row : gains)
        row.fill(-1);
}

void ParkedGains::park(int strip, int band, int position)
{
    // The limits are the class's own 32 strips and 6 bands. For anything beyond them nothing is
    // stored, and `parked` answers -1.
    if (strip >= 0 && strip < numStrips && band >= 0 && band < numBands)
        gains[static_cast<size_t>(strip)][static_cast<size_t>(band)] = position;
}

void ParkedGains::drop(int strip, int band)
{
    park(strip, band, -1);
}

void ParkedGains::dropStrip(int strip)
{
    for (int band = 0; band < numBands; ++band)
        drop(strip, band);
}

void ParkedGains::gainChanged(int strip, int band, int position, int zero)
{
    // A change to exactly 0 dB keeps the entry, because `bandPower` itself moves the gain there
    // right after parking it; the record of that move must not void the parked gain.
    if (position != zero)
        drop(strip, band);
}

int ParkedGains::parked(int strip, int band, int position, int zero) const
{
    // With 75 parked and zero at 60, a band standing at 60 gives 75, while one standing at 61
    // gives -1.
    if (strip < 0 || strip >= numStrips || band < 0 || band >= numBands || position != zero)
        return -1;
    return gains[static_cast<size_t>(strip)][static_cast<size_t>(band)];
}

// ---- ChannelPeq

const char* const ChannelPeq::button_txt[maxBands] = {"Low", "Low2", "LoMid", "HiMid", "High2", "High"};

short* ChannelPeq::getrtacurve()
{
    return bufRta;
}

Cchannel* ChannelPeq::channel() const
{
    if (root == nullptr || strip < 0 || strip >= numStrips)
        return nullptr;
    // A strip without an equaliser counts as no channel, so callers that get a non-null result can
    // use its `eq` without another test.
    return root->ch[strip]->eq != nullptr ? root->ch[strip] : nullptr;
}

bool ChannelPeq::hasLowCut() const
{
    const Cchannel* ch = channel();
    // Depends on `bands` as well as `strip`, so the answer is right for a new strip only once
    // `setParams` has stored both.
    return ch != nullptr && bands == 4 && strip < numInputs && ch->preamp != nullptr && ch->preamp->hpf != nullptr;
}

bool ChannelPeq::overlayOn() const
{
    return local != nullptr && local->rta->oneq->getInt() != 0;
}

bool ChannelPeq::onScreen() const
{
    return local != nullptr && eqoverlay::onScreen(isCurrentTab(), local->chntab->getInt());
}

bool ChannelPeq::overlayOnScreen() const
{
    return onScreen() && overlayOn();
}

void ChannelPeq::setParams(int s)
{
    // Stored before the test, because `channel()` looks the strip up through this member.
    strip = s;
    Cchannel* ch = channel();
    if (ch == nullptr)
    {
        // Without an equaliser the old bindings and band count stay. The page is hidden, and
        // methods that test `channel()` stop before using them.
        setVisible(false);
        repaint();
        return;
    }
    setVisible(true);
    Widgets& w = *ui;
    w.inField.setParams(s);
    w.outField.setParams(s);
    Cchpeq* eq = ch->eq;
    // The widget arrays have six entries, so the count is clamped before it serves as an index
    // limit.
    bands = juce::jlimit(0, maxBands, eq->bands);

    // The low cut is unbound and hidden first and bound again only where the strip has one.
    // Otherwise it would go on controlling the previous strip's filter.
    w.lowCutBox.setParam(nullptr);
    w.lowCutButton.setParam(nullptr);
    w.lowCutBox.setVisible(false);
    w.lowCutButton.setVisible(false);
    if (bands == maxBands)
    {
        // Curve slot 4 has two uses: the fifth band of a six-band strip and the low cut of an
        // input channel. Its colour is therefore set again when the strip changes.
        w.curve.setFreqColour(4, juce::Colour(eqcol6[4]));
        w.modeSelector.setParam(eq->mode);
    }
    else
    {
        if (hasLowCut())
        {
            w.lowCutBox.setParam(ch->preamp->hpf);
            w.lowCutButton.setParam(ch->preamp->hpon);
            w.lowCutBox.setVisible(true);
            w.lowCutButton.setVisible(true);
            w.curve.setFreqColour(4, juce::Colour(eqcol_lc));
        }
        w.modeSelector.setParam(nullptr);
        // Hidden explicitly, since binding null does not change a widget's visibility.
        w.modeSelector.setVisible(false);
    }
    for (int i = 0; i < maxBands; ++i)
    {
        const size_t k = static_cast<size_t>(i);
        // Columns past the band count get null, which unbinds all four of their boxes from the
        // previous strip.
        Cpeqband* band = i < bands ? eq->band[i] : nullptr;
        w.typeBox[k].setParam(band != nullptr ? band->type : nullptr);
        w.gainBox[k].setParam(band != nullptr ? band->g : nullptr);
        w.freqBox[k].setParam(band != nullptr ? band->f : nullptr);
        w.qBox[k].setParam(band != nullptr ? band->q : nullptr);
        if (band == nullptr)
            for (juce::Component* c :
                 {static_cast<juce::Component*>(&w.typeBox[k]), static_cast<juce::Component*>(&w.gainBox[k]),
                  static_cast<juce::Component*>(&w.freqBox[k]), static_cast<juce::Component*>(&w.qBox[k])})
                c->setVisible(false);
    }
    // The sliders follow the new strip at once (a band a 4-band strip lacks starts it at band 0); the selection
    // record below only confirms the band.
    if (local != nullptr)
    {
        const int b = local->chan->eqband->getInt();
        // `selectBand` alone would clamp band 5 to 3, the last band of a 4-band strip; the test
        // here sends it to 0 instead.
        selectBand(bands == 4 && b > 3 ? 0 : b);
        local->chan->eqband->notify();
    }
    // Called even when the size is unchanged, because `resized` also decides the visibility of the
    // overlay and the low cut from the new strip.
    resized();
    repaint();
}

// Run after `setParams`, whose bindings and band count it relies on: boxes are shown or hidden by
// whether they have a parameter.
void ChannelPeq::initeq()
{
    Cchannel* ch = channel();
    if (ch == nullptr || local == nullptr)
        return;
    Widgets& w = *ui;
    Cchpeq* eq = ch->eq;
    // The same fallback as in `setParams`, needed here because the band written back to `eqband`
    // below comes from `selectedBand`.
    if (bands == 4 && selectedBand > 3)
        selectedBand = 0;

    const Crtasetup* rta = local->rta;
    eqoverlay::sDisplaySettings settings;
    settings.overlayOn = overlayOn();
    settings.spectrogram = rta->modeeq->getInt() != 0;
    settings.spanDb = eqoverlay::peqSpanDb;
    if (eqoverlay::setUpDisplay(w.rta, bufRta, &ChannelPeq::getrtacurve, settings))
        setrtasource();

    for (int i = 0; i < maxBands; ++i)
    {
        const size_t k = static_cast<size_t>(i);
        for (xTextbox* box : {&w.gainBox[k], &w.freqBox[k], &w.qBox[k]})
        {
            // The binding decides, so the columns a 4-band strip lacks stay hidden.
            box->setVisible(box->param != nullptr);
            box->resetValue();
        }
        w.typeBox[k].setVisible(w.typeBox[k].param != nullptr);
        w.typeBox[k].setValue();
    }
    w.eqButton.setParam(eq->on);
    // The analyser window changes these while another tab is shown: each switch shows what its next click undoes.
    w.rtaButton.setValue();
    w.preButton.setValue();
    w.specButton.setValue();

    const bool six = bands == maxBands;
    // A 4-band strip's buttons 1-3 read "LoMid", "HiMid", "High".
    constexpr int fourBandText[4] = {0, 2, 3, 5};
    // Button 0 reads "Low" for both band counts and buttons 4 and 5 are hidden on a 4-band strip,
    // so only 1 to 3 need new texts.
    for (int i = 1; i <= 3; ++i)
        w.bandButton[static_cast<size_t>(i)]->setButtonText(TRANS(button_txt[six ? i : fourBandText[i]]));
    w.powerButton[4].setVisible(six);
    w.powerButton[5].setVisible(six);

    // Writes the band really selected back to the shared parameter. If it still held 5 on a 4-band
    // strip, a later record would make `selectBand` choose band 3.
    local->chan->eqband->setInt(selectedBand);
    for (int i = 0; i < maxBands; ++i)
        w.bandButton[static_cast<size_t>(i)]->setVisible(i < bands);
    showPowerStates();

    // A 4-band strip with a low cut has a fifth line, for the filter in slot 4.
    w.curve.setFreqlines(six ? 6 : hasLowCut() ? 5 : 4);
    for (int i = 0; i < maxBands; ++i)
    {
        if (i < bands)
            calcEqGraph(i);
        else
            w.curve.clearCoeffs(i);
    }
    // Must follow the loop: on a 4-band strip the loop clears slot 4, and this call then fills it
    // with the low cut. The other way round, the low cut would vanish from the curve.
    refreshLowCut();
    w.curve.setActiveSlots(bands);
    w.curve.repaint();
    if (settings.overlayOn)
        eqoverlay::subscribe();
}

// Derives the power buttons from the parked gains and copies those of the shown strip into
// `cheqgain`; `parked` stays the store that covers the other strips.
void ChannelPeq::showPowerStates()
{
    Cchannel* ch = channel();
    if (ch == nullptr || local == nullptr)
        return;
    Widgets& w = *ui;
    for (int i = 0; i < maxBands; ++i)
    {
        const Cpeqband* band = i < bands ? ch->eq->band[i] : nullptr;
        // The current gain is passed in, so a parked value the band has since moved away from is
        // not reported.
        const int held = band != nullptr ? parked.parked(strip, i, band->g->getInt(), zeroOf(*band->g)) : -1;
        Cparam* cheqgain = local->chan->cheqgain[i];
        if (held >= 0)
            cheqgain->setInt(held);
        else
            cheqgain->setFloat(0.0f);
        // A band is off exactly when a parked gain counts for it. No notification is sent, as this
        // only displays a state.
        w.powerButton[static_cast<size_t>(i)].setToggleState(held < 0, juce::dontSendNotification);
    }
}

void ChannelPeq::calcEqGraph(int band)
{
    Cchannel* ch = channel();
    // The range is tested before the array access, so calls for bands the strip lacks do nothing.
    if (ch == nullptr || band < 0 || band >= bands || ch->eq->band[band] == nullptr)
        return;
    const Cpeqband* b = ch->eq->band[band];
    ui->curve.setCoeffs(strip, band, b->type->getInt(), b->f->getFloat(), b->g->getFloat(), b->q->getFloat());
    ui->curve.repaint();
}

void ChannelPeq::refreshLowCut()
{
    Cchannel* ch = channel();
    if (ch == nullptr)
        return;
    Widgets& w = *ui;
    w.eqButton.setValue();
    const int eqOn = ch->eq->on->getInt() != 0 ? 1 : 0;
    if (hasLowCut())
    {
        w.lowCutButton.setValue();
        w.curve.setHpfCoeffs(4, 2, ch->preamp->hpf->getFloat());
        // Two flags in one number: bit 0 is the EQ switch and bit 1 the low cut. Low cut alone
        // gives 2, both give 3.
        w.curve.eqState = eqOn + 2 * (ch->preamp->hpon->getInt() != 0 ? 1 : 0);
    }
    else
        w.curve.eqState = eqOn;
    w.curve.repaint();
}

void ChannelPeq::setrtasource()
{
    if (local == nullptr)
        return;
    // The `preeq` switch is inverted on the way: 0 passes 1, any other value passes 0.
    eqoverlay::applySource(onScreen(), overlayOn(), true, local->rta->preeq->getInt() == 0 ? 1 : 0);
}

void ChannelPeq::selectBand(int b)
{
    Cchannel* ch = channel();
    // With no bands the upper limit below would be -1, so the method leaves before clamping.
    if (ch == nullptr || bands <= 0)
        return;
    Widgets& w = *ui;
    selectedBand = juce::jlimit(0, bands - 1, b);
    for (int i = 0; i < bands; ++i)
    {
        const size_t k = static_cast<size_t>(i);
        const juce::Colour colour(i == selectedBand ? pagelook::active : pagelook::text);
        for (xTextbox* box : {&w.gainBox[k], &w.freqBox[k], &w.qBox[k]})
        {
            box->setColour(juce::TextEditor::textColourId, colour);
            // A TextEditor uses its text colour only for text inserted later, so the value is
            // reset after the colour change.
            box->resetValue();
        }
    }
    repaint();
    Cpeqband* band = ch->eq->band[selectedBand];
    const juce::Colour fill(eqcol6[static_cast<size_t>(selectedBand)]);
    // Same order as `sliders`: gain, frequency, Q. The three sliders are shared and move to the
    // parameters of the selected band.
    Cparam* const params[3] = {band->g, band->f, band->q};
    for (size_t k = 0; k < w.sliders.size(); ++k)
    {
        w.sliders[k]->setColour(juce::Slider::rotarySliderFillColourId, fill);
        w.sliders[k]->setParam(params[k]);
    }
    // The buttons form a radio group, so lighting one puts out the others. Without a notification
    // this does not come back as a click.
    w.bandButton[static_cast<size_t>(selectedBand)]->setToggleState(true, juce::dontSendNotification);
    w.curve.set_actfreq(selectedBand);
    w.curve.repaint();
}

// The caller must have checked that `channel()` is not null and that band `i` exists;
// `processMessage` does both.
void ChannelPeq::refreshColumn(int i)
{
    Widgets& w = *ui;
    const size_t k = static_cast<size_t>(i);
    calcEqGraph(i);
    w.typeBox[k].setValue();
    w.gainBox[k].resetValue();
    w.freqBox[k].resetValue();
    w.qBox[k].resetValue();
    // The sliders show the selected band only, so a change in another column does not concern
    // them.
    if (i == selectedBand)
        for (auto& s : w.sliders)
            s->resetValue();
    const Cpeqband* band = channel()->eq->band[i];
    // At 0 dB the record may be the one caused by switching the band off, and lighting the button
    // again would undo that display.
    if (band->g->getFloat() == 0.0f && gainShapesType(band->type->getInt()))
        return;
    w.powerButton[k].setToggleState(true, juce::dontSendNotification);
}

void ChannelPeq::processMessage(sMSG* msg)
{
    if (msg == nullptr)
        return;
    Widgets& w = *ui;
    // Meter records end here, before the parameter comparisons below.
    if (eqoverlay::takeMeters(*msg, w.inField, w.outField, bufRta, w.rta))
        return;
    if (msg->kind != 'N' || local == nullptr)
        return;
    const void* p = msg->ptr;
    // Any gain but 0 dB, of any strip, voids that band's parked gain.
    if (msg->op == ntEqband)
        if (const int band = bandOfGain(msg->id, p); band >= 0)
        {
            const Cparam* g = root->ch[msg->id]->eq->band[band]->g;
            parked.gainChanged(msg->id, band, g->getInt(), zeroOf(*g));
        }

    Cchannel* ch = channel();
    if (ch == nullptr)
        return;
    Cchpeq* eq = ch->eq;
    // Null when the page shows no low cut, which switches off both low cut comparisons further
    // down.
    const Cchpreamp* preamp = hasLowCut() ? ch->preamp : nullptr;
    if (p == eq->on)
    {
        refreshLowCut();
        return;
    }
    // `mode` can be null, and without the test a record with a null pointer would match it.
    if (eq->mode != nullptr && p == eq->mode)
    {
        w.modeSelector.setValue();
        return;
    }
    if (p == local->chan->selidx)
    {
        // The order matters: `setParams` binds the new strip and takes its band count, then
        // `initeq` builds the display from them.
        setParams(local->chan->selidx->getInt());
        initeq();
        repaint();
        return;
    }
    // Strip and kind are tested first, so records of other strips skip the search through the
    // bands.
    if (msg->op == ntEqband && msg->id == strip)
    {
        for (int i = 0; i < bands; ++i)
        {
            const Cpeqband* band = eq->band[i];
            if (band != nullptr && (p == band->type || p == band->f || p == band->g || p == band->q))
            {
                refreshColumn(i);
                return;
            }
        }
    }
    if (preamp != nullptr && p == preamp->hpon)
    {
        refreshLowCut();
        return;
    }
    if (p == local->chan->eqband)
    {
        selectBand(local->chan->eqband->getInt());
        return;
    }
    if (preamp != nullptr && p == preamp->hpf)
    {
        w.lowCutBox.resetValue();
        refreshLowCut();
        return;
    }
    reactToRta(p);
}

// Uses `local` without a test; `processMessage` returns before this call when it is null.
void ChannelPeq::reactToRta(const void* p)
{
    Widgets& w = *ui;
    const Crtasetup* rta = local->rta;
    if (p == rta->oneq)
    {
        if (overlayOn())
        {
            w.rta.setVisible(true);
            // Turning the overlay on rebuilds the whole page; `initeq` also subscribes to the
            // analyser data.
            setParams(strip);
            initeq();
            return;
        }
        // The analyser window may still need the data, so the subscription ends only when that
        // window is closed.
        eqoverlay::unsubscribeUnlessWindowOpen(mainContentComponent);
        w.rta.setVisible(false);
        w.rtaButton.setValue();
        setrtasource();
        return;
    }
    if (p == rta->modeeq)
    {
        w.rta.setSpecMode(rta->modeeq->getInt() != 0);
        w.rta.repaint();
        w.specButton.setValue();
        return;
    }
    // A solo change is handled like the pre switch, since both lead to the source being applied
    // again.
    if (p == rta->preeq || (root != nullptr && p == root->stat->solo))
    {
        setrtasource();
        w.rta.repaint();
        w.preButton.setValue();
        return;
    }
    if (p == rta->visibility)
        w.rta.setOverlay(eqoverlay::opacityOf(rta->visibility->getInt()));
}

void ChannelPeq::buttonClicked(juce::Button* button)
{
    Widgets& w = *ui;
    if (button == &w.resetButton)
    {
        reset();
        return;
    }
    for (int i = 0; i < maxBands; ++i)
    {
        if (button == w.bandButton[static_cast<size_t>(i)].get())
        {
            // Only the parameter is written. The selection follows when `processMessage` receives
            // the record of `eqband` and calls `selectBand`.
            if (local != nullptr)
                local->chan->eqband->setInt(i);
            return;
        }
        if (button == &w.powerButton[static_cast<size_t>(i)])
        {
            bandPower(i);
            return;
        }
    }
}

void ChannelPeq::bandPower(int i)
{
    Cchannel* ch = channel();
    if (ch == nullptr || i >= bands || ch->eq->band[i] == nullptr || local == nullptr)
        return;
    iButton& power = ui->powerButton[static_cast<size_t>(i)];
    Cparam* g = ch->eq->band[i]->g;
    Cparam* cheqgain = local->chan->cheqgain[i];
    const int zero = zeroOf(*g);
    const int now = g->getInt();
    // The toggle state is still the one from before the click; the branches below switch it. For
    // example, a gain at 75 is parked, the band goes to 60 and the button goes off; the next click
    // brings 75 back.
    if (power.getToggleState())
    {
        // A band already at 0 dB has no gain to put aside, so the button stays lit and any older
        // entry is dropped.
        if (now == zero)
        {
            parked.drop(strip, i);
            cheqgain->setFloat(0.0f);
            return;
        }
        parked.park(strip, i, now);
        cheqgain->setInt(now);
        g->setInt(zero);
        power.setToggleState(false, juce::dontSendNotification);
        return;
    }
    if (now == zero)
    {
        // Read before the entry is dropped, because it is restored just below.
        const int held = parked.parked(strip, i, now, zero);
        parked.drop(strip, i);
        if (held >= 0)
            g->setInt(held);
        cheqgain->setFloat(0.0f);
        power.setToggleState(true, juce::dontSendNotification);
        return;
    }
    // The button is off but the gain has moved away from 0 dB: the band is made flat and nothing
    // is parked.
    g->setInt(zero);
}

void ChannelPeq::reset()
{
    if (channel() == nullptr)
        return;
    // The strip and its band count as the user saw them when asked; records keep arriving while the box is open.
    const int resetStrip = strip;
    const int resetBands = bands;
    if (!eqoverlay::confirmReset(resetTitle, resetMessage))
        return;
    // Dropped before loading: if the loaded gain were 0 dB, a leftover entry would count again and
    // show the band as switched off.
    parked.dropStrip(resetStrip);
    loadIniteqfile(resetStrip, resetBands);
    // If another strip was selected while the box was open, the buttons now show that strip and
    // are left alone.
    if (strip == resetStrip)
        showPowerStates();
}
