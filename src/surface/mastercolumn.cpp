// The master column: bindings by bank, thumbnails, overlays and their clicks, records and meters.
#include "surface/mastercolumn.h"

#include "app/shell.h"
#include "model/os_msg.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/eqthumb.h"
#include "surface/mainrules.h"

namespace
{
constexpr juce::uint32 accent = 0xff63a9ff;
constexpr juce::uint32 inactive = 0xff808080;
constexpr juce::uint32 transparent = 0x00000000;
constexpr int eqTab = 4;
constexpr int compTab = 5;

// Gives null without a root or for a strip outside 0 to numStrips - 1, so callers test one pointer
// instead of the index.
Cchannel* channelOf(int strip)
{
    return root != nullptr && strip >= 0 && strip < numStrips ? root->ch[strip] : nullptr;
}

// A missing parameter counts as off.
bool isOn(const Cparam* p)
{
    return p != nullptr && p->getInt() != 0;
}

// The overlays are see-through: only their on-text colour (no text) is set.
void styleOverlay(xButton& b)
{
    b.setColour(juce::TextButton::buttonColourId, juce::Colour(transparent));
    b.setColour(juce::TextButton::buttonOnColourId, juce::Colour(transparent));
    b.setColour(juce::TextButton::textColourOffId, juce::Colour(transparent));
    b.setColour(juce::TextButton::textColourOnId, juce::Colour(accent));
}
} // namespace

// The bank comes from the local busmaster setting, or is mainBank when local does not exist yet.
// The channel strip always starts on stripMain, so the two are sure to agree only after show has
// run. The section becomes the parent of the widgets, but they remain members of this object.
MasterColumn::MasterColumn(MainContentComponent* main, juce::Component& section)
    : mainContentComponent(main), bank(local != nullptr ? local->busmaster->getInt() : mainsection::mainBank),
      strip(main, stripMain)
{
    section.addAndMakeVisible(reductionMeter);
    section.addAndMakeVisible(dynGraph);

    eqCurve.setLineColour(0, juce::Colour(accent));
    eqCurve.setLineColour(1, juce::Colour(accent));
    eqCurve.setFillColour(0, juce::Colour(accent));
    eqCurve.setFillColour(1, juce::Colour(accent));
    eqCurve.setDrawStyle(CeqCurve::fillOnly);
    eqCurve.setFreqlines(0);
    // The thumbnails take no clicks of their own; the overlays on top of them do.
    eqCurve.setInterceptsMouseClicks(false, false);
    calcEqGraph(mainsection::bankStrip(bank));
    eqCurve.eqState = 1;
    section.addAndMakeVisible(eqCurve);

    geqGraph.setLineColor(juce::Colour(accent));
    geqGraph.setInterceptsMouseClicks(false, false);
    section.addAndMakeVisible(geqGraph);
    dynGraph.setInterceptsMouseClicks(false, false);

    for (AltClickButton* b : {&eqOverlay, &dynOverlay})
    {
        styleOverlay(*b);
        b->addListener(this);
        section.addAndMakeVisible(*b);
    }

    panFader.setName("pan");
    panFader.setSliderStyle(juce::Slider::LinearBar);
    panFader.setColour(juce::Slider::backgroundColourId, juce::Colour(transparent));
    panFader.setColour(juce::Slider::rotarySliderFillColourId, juce::Colour(accent));
    panFader.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0xff4b4b4b));
    panFader.setPopupDisplayEnabled(true, false, nullptr, 2000);
    section.addAndMakeVisible(panFader);

    section.addAndMakeVisible(strip);
}

MasterColumn::~MasterColumn()
{
    eqOverlay.removeListener(this);
    dynOverlay.removeListener(this);
}

void MasterColumn::place(int w)
{
    // The curve and the graphic-EQ graph share one rectangle because show makes only one of them
    // visible. The compressor overlay covers two widgets: 39 pixels of graph and the 4-pixel
    // reduction meter right after it make up its 43.
    eqOverlay.setBounds(w - 45, 251, 43, 32);
    dynOverlay.setBounds(w - 45, 287, 43, 32);
    eqCurve.setBounds(w - 45, 251, 43, 32);
    geqGraph.setBounds(w - 45, 251, 43, 32);
    dynGraph.setBounds(w - 45, 287, 39, 32);
    reductionMeter.setBounds(w - 6, 287, 4, 32);
    panFader.setBounds(w - 45, 323, 43, 19);
    strip.setBounds(w - ChannelStrip::stripWidth, 342, ChannelStrip::stripWidth, ChannelStrip::stripHeight);
    // The overlays lie above the thumbnails they cover.
    eqOverlay.toFront(false);
    dynOverlay.toFront(false);
}

void MasterColumn::setColumnVisible(bool visible)
{
    for (juce::Component* c : std::initializer_list<juce::Component*>{&eqOverlay, &dynOverlay, &panFader, &eqCurve,
                                                                      &geqGraph, &dynGraph, &reductionMeter})
        c->setVisible(visible);
}

void MasterColumn::show(int b)
{
    // Stored first, since records, meters and overlay clicks all find their strip through it.
    bank = b;
    const int s = mainsection::bankStrip(bank);
    Cchannel* ch = channelOf(s);
    // The bank rule alone is not enough: the strip must also have an equaliser, dynamics and a
    // pan, because all three are dereferenced below.
    const bool column = mainsection::showsMasterColumn(bank) && ch != nullptr && ch->eq != nullptr &&
                        ch->dyn != nullptr && ch->mix->pan != nullptr;
    if (!column)
        setColumnVisible(false);
    else
    {
        // A strip without a mode parameter is treated as mode 0.
        const int mode = ch->eq->mode != nullptr ? ch->eq->mode->getInt() : 0;
        if (mainsection::thumbnailOf(bank, mode) == mainsection::Thumbnail::graphic)
        {
            eqCurve.setVisible(false);
            geqGraph.setParams(s);
            geqGraph.setLineColor(juce::Colour(isOn(ch->eq->on) ? accent : inactive));
            geqGraph.setVisible(true);
            geqGraph.repaint();
        }
        else
        {
            geqGraph.setVisible(false);
            eqCurve.setVisible(true);
            calcEqGraph(s);
        }
        for (juce::Component* c :
             std::initializer_list<juce::Component*>{&dynGraph, &reductionMeter, &dynOverlay, &eqOverlay, &panFader})
            c->setVisible(true);
        // The bindings set here are also what processMessage compares record pointers with, so
        // they must change along with the bank.
        dynOverlay.setParamWithoutListener(ch->dyn->on);
        eqOverlay.setParamWithoutListener(ch->eq->on);
        panFader.setParam(ch->mix->pan);
        // Integer halving gives the middle step: with 101 steps the value is 50. A double click
        // returns to it, and so does a single click with Alt held.
        panFader.setDoubleClickReturnValue(true, ch->mix->pan->getNumSteps() / 2, juce::ModifierKeys::altModifier);
        // The curve of the strip shown, not of the one shown before.
        dynGraph.setDynDiag(s);
        // Must come after the overlay has been bound, because it takes the on state from the
        // overlay's parameter.
        showDynLine();
    }
    // Done for every bank, including those without a column. The meters are then reset so that no
    // level from the previous bank stays on show.
    strip.setParams(s);
    strip.getFader().initMeter();
    reductionMeter.initMeter();
}

void MasterColumn::calcEqGraph(int s)
{
    loadEqThumbnail(eqCurve, s);
}

void MasterColumn::showDynLine()
{
    const bool on = isOn(dynOverlay.param);
    dynGraph.strokeThickness = on ? 2.2f : 1.0f;
    dynGraph.setLineColour(juce::Colour(on ? accent : inactive));
    dynGraph.repaint();
}

// ---- records

void MasterColumn::processMessage(const sMSG& record)
{
    if (record.kind != 'N' || root == nullptr || local == nullptr)
        return;
    // A copy, because the strip's processMessage takes a pointer to a record it may change, while
    // this one is const.
    sMSG msg = record;
    const int m = mainsection::bankStrip(bank);
    const void* ptr = msg.ptr;
    // The selection concerns only the strip's look, so nothing else in the column is touched.
    if (ptr == local->chan->selidx)
    {
        strip.processMessage(&msg);
        return;
    }
    const Clocalprefs* prefs = root->localprefs;
    switch (msg.op)
    {
        case ntDyn:
            // The on switch is known by its pointer and changes just the line's style. Other
            // dynamics records are matched by strip number and load the curve again.
            if (dynOverlay.param != nullptr && ptr == dynOverlay.param)
            {
                dynOverlay.setValue();
                showDynLine();
            }
            else if (msg.id == m)
                dynGraph.setDynDiag(m);
            break;
        case ntEqband:
            if (msg.id == m)
                calcEqGraph(m);
            break;
        case ntGeq:
            if (msg.id == m)
                geqGraph.repaint();
            break;
        case ntMix:
        case ntDca:
            // Only the bound pan parameter moves the fader. The strip gets each mix and DCA record
            // without a check of its id, so it has to pick out its own.
            if (panFader.param != nullptr && ptr == panFader.param)
                panFader.resetValue();
            strip.processMessage(&msg);
            break;
        case ntMutegroup:
        case ntSolosw:
        case ntPrefs:
            strip.processMessage(&msg);
            break;
        case ntLocalprefs:
            // The hard-mute look and the DCA colours follow the preferences as on the fader section's strips.
            if (ptr == prefs->fdrfine || ptr == prefs->invertmutes || ptr == prefs->newdcacolor)
                strip.processMessage(&msg);
            else if (ptr == prefs->mousewheeloff)
                strip.getFader().resized();
            break;
        default:
            break;
    }
}

void MasterColumn::showMeters(const sMSG& msg)
{
    // The slot is checked before the data is read as a row of shorts. Any other slot, or a record
    // without data, is ignored.
    if (msg.ptr == nullptr || (msg.id != mainsection::levelMeterSlot && msg.id != mainsection::reductionMeterSlot &&
                               msg.id != mainsection::dcaMeterSlot))
        return;
    const auto* row = static_cast<const short*>(msg.ptr);
    // The bank and slot decide which elements of the row feed which bar; a count of 0 leaves the
    // meters alone. The indices are used without a bounds check, so the row must be long enough
    // for them.
    const mainsection::sMeterFeeds feeds = mainsection::masterMeterFeeds(bank, msg.id);
    for (int k = 0; k < feeds.count; ++k)
    {
        const mainsection::sMeterFeed& f = feeds.feeds[static_cast<size_t>(k)];
        switch (f.target)
        {
            case mainsection::MeterTarget::faderBar0:
                strip.getFader().setMeter(0, row[f.index]);
                break;
            case mainsection::MeterTarget::faderBar1:
                strip.getFader().setMeter(1, row[f.index]);
                break;
            case mainsection::MeterTarget::gainReduction:
                reductionMeter.setMeter(0, row[f.index]);
                break;
        }
    }
}

// ---- overlay clicks

void MasterColumn::buttonClicked(juce::Button* b)
{
    // An overlay that was never bound to a strip does nothing.
    auto* overlay = b == &eqOverlay ? &eqOverlay : b == &dynOverlay ? &dynOverlay : nullptr;
    if (overlay == nullptr || overlay->param == nullptr)
        return;
    // Ctrl or the right button switches the block itself; a plain click opens its page for the master strip.
    if (overlay->lastClickWasAlternate())
    {
        overlay->flipParam();
        return;
    }
    if (juce::TabbedComponent* tabs = shell::channelTabsOf(mainContentComponent))
        tabs->setCurrentTabIndex(overlay == &eqOverlay ? eqTab : compTab);
    // Selects the master strip even when there are no tabs to switch. The selection record then
    // comes back through processMessage.
    if (local != nullptr)
        local->chan->selidx->setInt(mainsection::bankStrip(bank));
}
