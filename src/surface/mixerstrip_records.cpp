// The mixer strip's reactions: the change and meter records its owner forwards, and the clicks on its display-only
// switches (open a channel page and select, or flip the switch with Ctrl or a right click).
#include "surface/mixerstrip.h"

#include "app/shell.h"
#include "controls/buttoncontrol.h"
#include "controls/dyngraph.h"
#include "controls/eq_curve.h"
#include "controls/fadercontrol.h"
#include "controls/gradmetercontrol.h"
#include "controls/textbox.h"
#include "model/application.h"
#include "model/os_msg.h"
#include "model/pfactory_console.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/geq.h"
#include "pages/pagelook.h"

#include <utility>

// Routes each record to the smallest refresh that covers it, and turns clicks on the switches into
// a page change or a parameter flip. Change records are matched by comparing their pointer with
// the parameters the widgets are bound to now, so correct refreshes depend on the bindings being
// current. Gain, phantom, link and send-layout changes are tested before the strip index, because
// their parameters can lie outside the strip's own node. What remains must carry this strip's
// index and is dispatched by node type.
void MixerStrip::processMessage(sMSG* msg)
{
    if (msg == nullptr || root == nullptr)
        return;
    if (isMeterRecord(*msg))
    {
        // Meter records end here whatever their slot, so they cannot reach the parameter
        // comparisons below.
        if (msg->id == 6 && msg->ptr != nullptr)
            showMeters(static_cast<const short*>(msg->ptr));
        return;
    }
    // Columns without widgets (effect sends, DCAs, blank slots) have nothing to refresh, and no strip node to read.
    if (msg->kind != 'N' || eqGraph == nullptr)
        return;
    const void* ptr = msg->ptr;
    if (gainFader != nullptr && pagelook::isParam(ptr, gainFader->param))
    {
        gainFader->resetValue();
        gainBox->resetValue();
    }
    if (phantom != nullptr && pagelook::isParam(ptr, phantom->param))
        phantom->setValue();
    if (link != nullptr && pagelook::isParam(ptr, link->param))
        link->setValue();
    // A moved send layout re-binds and redraws the whole column, so no finer refresh is needed
    // afterwards.
    if (sendFaders[0] != nullptr && movesSendDisplay(ptr))
    {
        setParams();
        return;
    }
    if (msg->id != strip || msg->op < ntConfig || msg->op > ntMix)
        return;
    const Cchannel& ch = *root->ch[strip];
    switch (msg->op)
    {
        case ntConfig:
            // A new input source can move the gain fader to another headamp or to the trim, so the
            // strip is bound again.
            if (strip < 16 && ptr == ch.config->insrc)
                setParams();
            break;
        case ntPreamp:
            preampChanged(ptr);
            break;
        case ntGate:
            if (gateGraph != nullptr)
                dynamicsChanged(*gateGraph, *gateOverlay, ptr == ch.gate->on);
            break;
        case ntDyn:
            if (compGraph != nullptr)
                dynamicsChanged(*compGraph, *compOverlay, ptr == ch.dyn->on);
            break;
        case ntEq:
            eqChanged(ptr);
            break;
        case ntEqband:
            calcEqGraph();
            break;
        case ntGeq:
            if (geqGraph != nullptr)
                geqGraph->repaint();
            break;
        case ntSend:
            // A row's hidden widgets have a null parameter, so the record is compared with all
            // three kinds and refreshes those now bound to it. Tap changes were handled earlier.
            for (auto& f : sendFaders)
                if (f != nullptr && pagelook::isParam(ptr, f->param))
                    f->resetValue();
            for (auto& b : onButtons)
                if (b != nullptr && pagelook::isParam(ptr, b->param))
                    b->setValue();
            for (auto& f : pairPans)
                if (f != nullptr && pagelook::isParam(ptr, f->param))
                    f->resetValue();
            break;
        case ntMix:
            if (panFader != nullptr && pagelook::isParam(ptr, panFader->param))
                panFader->resetValue();
            break;
        default:
            break;
    }
}

// Taps are compared for this strip alone, while links and the colours of channels 21-30 concern
// every strip with sends.
bool MixerStrip::movesSendDisplay(const void* ptr) const
{
    for (const Cparam* p : root->config->buslink)
        if (ptr == p)
            return true;
    const Cchmix& mix = *root->ch[strip]->mix;
    for (int k = 0; k < numOnButtons; ++k)
        if (ptr == mix.send[k]->tap)
            return true;
    for (int s = 21; s <= 30; ++s)
        if (ptr == root->ch[s]->config->color)
            return true;
    return false;
}

// The overlay takes its new value and the line its new style before the curve is recomputed.
void MixerStrip::dynamicsChanged(Cdyngraph& graph, xButton& overlay, bool switchChanged)
{
    if (switchChanged)
    {
        overlay.setValue();
        styleThumbnail(graph, isOn(overlay.param));
    }
    showDynamics(graph);
}

// Strip 16 gets past the first test on models 0 and 1 alone, and then just for the trim switch,
// which can change its gain source. The low cut part below is for strips 0-15.
void MixerStrip::preampChanged(const void* ptr)
{
    const bool usbModel = Xmdl.load() == 0 || Xmdl.load() == 1;
    if (strip > 16 || (strip == 16 && !usbModel))
        return;
    const Cchannel& ch = *root->ch[strip];
    if (polarity != nullptr && ptr == ch.preamp->invert)
        polarity->setValue();
    if (ptr == ch.preamp->rtnsw)
        bindGain();
    if (strip == 16 || eqGraph == nullptr)
        return;
    if (ptr == ch.preamp->hpf)
    {
        eqGraph->setHpfCoeffs(4, 2, ch.preamp->hpf->getFloat());
        eqGraph->repaint();
    }
    else if (ptr == ch.preamp->hpon)
    {
        // The mask is rebuilt from both switches: EQ off with low cut on gives 2, both on give 3.
        // A frequency change leaves it alone and replaces just the filter's coefficients.
        eqGraph->eqState = mixerstrip::eqStateMask(strip, isOn(ch.eq->on), isOn(ch.preamp->hpon));
        eqGraph->repaint();
    }
}

void MixerStrip::eqChanged(const void* ptr)
{
    if (eqGraph == nullptr)
        return;
    const Cchannel& ch = *root->ch[strip];
    if (ptr == ch.eq->on)
    {
        eqOverlay->setValue();
        calcEqGraph();
        // Passing the current visibility back keeps the same graph on show and updates its line
        // colour.
        if (geqGraph != nullptr)
            showGeq(geqGraph->isVisible());
    }
    else if (geqGraph != nullptr && ptr == ch.eq->mode)
    {
        const bool geq = ch.eq->mode->getInt() != 0;
        showGeq(geq);
        // `setParams` skips the EQ curve while a bus shows its GEQ, so the curve is reloaded when
        // the EQ returns.
        if (!geq)
            calcEqGraph();
        resized();
    }
}

// An index of -1 means the strip does not feed that meter; without the test it would read before
// the start of the row.
void MixerStrip::showMeters(const short* row)
{
    const mixerstrip::MeterIndexes m = mixerstrip::slot6IndexesOf(strip);
    if (gateMeter != nullptr && m.gate >= 0)
        gateMeter->setMeter(0, row[m.gate]);
    if (compMeter != nullptr && m.comp >= 0)
        compMeter->setMeter(0, row[m.comp]);
}

// The button's `clicked` has already stored the modifiers. Widgets the strip lacks are null in the
// table and are skipped.
void MixerStrip::buttonClicked(juce::Button* b)
{
    const std::pair<juce::Button*, mixerstrip::Switch> switches[] = {
        {polarity.get(), mixerstrip::Switch::polarity}, {phantom.get(), mixerstrip::Switch::phantom},
        {link.get(), mixerstrip::Switch::link},         {gateOverlay.get(), mixerstrip::Switch::gate},
        {eqOverlay.get(), mixerstrip::Switch::eq},      {compOverlay.get(), mixerstrip::Switch::comp}};
    for (const auto& [button, which] : switches)
    {
        if (button == nullptr || button != b)
            continue;
        if (clickMods.isCtrlDown() || clickMods.isRightButtonDown())
        {
            // The switches are of two button classes, so the cast finds which `flipParam` to call.
            // An unbound button does nothing, and the return keeps a modified click from opening a
            // page.
            if (iButton* i = dynamic_cast<iButton*>(b); i != nullptr && i->param != nullptr)
                i->flipParam();
            else if (xButton* x = dynamic_cast<xButton*>(b); x != nullptr && x->param != nullptr)
                x->flipParam();
            return;
        }
        openPage(mixerstrip::tabOf(which));
        return;
    }
}

// The strip is selected even when no tab component is found. Selection goes through the `selidx`
// parameter, which `isSelected` reads when painting.
void MixerStrip::openPage(int tab)
{
    if (juce::TabbedComponent* tabs = shell::channelTabsOf(mainContentComponent))
        tabs->setCurrentTabIndex(tab, true);
    if (local != nullptr)
        local->chan->selidx->setInt(strip);
}
