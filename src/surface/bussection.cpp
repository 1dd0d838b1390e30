// The bus section: its column rules, the widgets of each column, the click routing of the thumbnails, the record
// table and the meters.
#include "surface/bussection.h"

#include "app/shell.h"
#include "model/os_msg.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/eqthumb.h"

namespace
{
constexpr juce::uint32 activeColour = 0xff63a9ff;
constexpr juce::uint32 inactiveColour = 0xff808080;
constexpr int columnWidth = 47;
constexpr int thumbTop = 4, compTop = 39, panTop = 75, stripTop = 94;
// Positions in the channel tabs that buttonClicked opens; they have to follow the order in which
// those tabs are added.
constexpr int eqTab = 4, compTab = 5;
// The two meter rows this section reads. showLevels drops the rows of other slots.
constexpr int levelSlot = 1, reductionSlot = 6;

// A missing parameter counts as off.
bool isOn(const Cparam* p)
{
    return p != nullptr && p->getInt() != 0;
}

// Gives null for a missing model and for any strip out of range, so the -1 of stripOfColumn can be
// passed in directly. Callers must test the result.
Cchannel* channelOf(int strip)
{
    return root != nullptr && strip >= 0 && strip < numStrips ? root->ch[strip] : nullptr;
}
} // namespace

namespace bussection
{
int stripOfColumn(int column)
{
    if (column < 0 || column >= numColumns)
        return -1;
    return column == mainColumn ? stripMain : stripFirstBus + column;
}

// The reverse of stripOfColumn. Strips with no column here give -1, which callers must handle
// before they use it as an index.
int columnOfStrip(int strip)
{
    if (strip == stripMain)
        return mainColumn;
    return strip >= stripFirstBus && strip < stripFirstBus + mainColumn ? strip - stripFirstBus : -1;
}

int columnX(int column)
{
    // Bus columns are 47 pixels apart, so column 2 starts at 96. The main column has a fixed place
    // of its own.
    return column == mainColumn ? 302 : 2 + columnWidth * column;
}

sColumnMeters columnMeters(int column)
{
    // The main column has two levels, 36 and 37. A bus has one and marks the second with -1:
    // column 2 reads level 28 and reduction 34. Levels and reductions index different rows, so
    // equal numbers do not clash.
    if (column == mainColumn)
        return {36, 37, 38};
    return {26 + column, -1, 32 + column};
}
} // namespace bussection

// Everything but the text of the on state is transparent, and the text is empty, so the button
// takes the clicks while the graph below stays visible.
OverlayButton::OverlayButton()
{
    setButtonText({});
    setColour(juce::TextButton::buttonColourId, juce::Colour(0x00000000));
    setColour(juce::TextButton::buttonOnColourId, juce::Colour(0x00000000));
    setColour(juce::TextButton::textColourOffId, juce::Colour(0x00000000));
    setColour(juce::TextButton::textColourOnId, juce::Colour(activeColour));
}

void OverlayButton::clicked(const juce::ModifierKeys& mods)
{
    // On Linux the framework's pop-up modifier is the right button only, so Ctrl is tested on its own.
    popupClick = mods.isRightButtonDown() || mods.isCtrlDown();
    // JUCE calls clicked before it tells the listeners, so the flag is already up to date when
    // buttonClicked asks for it. Storing it after the base call would still work for them, but not
    // for anything the base call itself triggers.
    xButton::clicked(mods);
}

BusSection::Column::Column(MainContentComponent* main, int s) : strip(main, s) {}

BusSection::BusSection(MainContentComponent* main) : mainContentComponent(main)
{
    setName("Bus Section");
    // Double click or Alt-click returns the pan to the centre of its range (the same on every strip).
    const int middle = root != nullptr ? root->ch[stripMain]->mix->pan->getNumSteps() / 2 : 50;
    for (int c = 0; c < bussection::numColumns; ++c)
    {
        const int s = bussection::stripOfColumn(c);
        auto& col = columns[static_cast<size_t>(c)];
        col = std::make_unique<Column>(main, s);
        Cchannel* ch = channelOf(s);

        addAndMakeVisible(col->reduction);
        addAndMakeVisible(col->compGraph);

        col->eqCurve.setFreqlines(0);
        col->eqCurve.setActiveSlots(CeqCurve::numSlots);
        col->eqCurve.setDrawStyle(CeqCurve::fillOnly);
        for (int curve = 0; curve < 2; ++curve)
        {
            col->eqCurve.setLineColour(curve, juce::Colour(activeColour));
            col->eqCurve.setFillColour(curve, juce::Colour(activeColour));
        }
        addAndMakeVisible(col->eqCurve);
        col->geqGraph.setParams(s);
        addChildComponent(col->geqGraph);

        // Added after the graphs and the reduction meter so that they lie in front and receive the
        // mouse.
        for (OverlayButton* b : {&col->eqOverlay, &col->compOverlay})
        {
            b->addListener(this);
            addAndMakeVisible(*b);
        }
        if (ch != nullptr)
        {
            // The button is tied to the switch for its display only; a click goes through
            // buttonClicked, where a plain one opens a tab and leaves the switch alone.
            col->eqOverlay.setParamWithoutListener(ch->eq->on);
            col->compOverlay.setParamWithoutListener(ch->dyn->on);
        }

        xFader& pan = col->pan;
        pan.setSliderStyle(juce::Slider::LinearBar);
        pan.setColour(juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
        pan.setColour(juce::Slider::rotarySliderFillColourId, juce::Colour(activeColour));
        pan.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0xff4b4b4b));
        pan.setDoubleClickReturnValue(true, middle, juce::ModifierKeys::altModifier);
        // Holding Ctrl, Alt or Command while dragging swaps to velocity mode, in which the speed
        // of the mouse sets the size of the change.
        pan.setVelocityModeParameters(0.2, 1, 0.0, true, juce::ModifierKeys::ctrlAltCommandModifiers);
        pan.setPopupDisplayEnabled(true, true, this, 2000);
        addAndMakeVisible(pan);
        if (ch != nullptr)
            pan.setParam(ch->mix->pan);

        addAndMakeVisible(col->strip);
        col->strip.setParams(s);

        // Brings the thumbnails to the current state, since change records report only what
        // happens later. It follows the set-up of the strip because calcEqGraph asks the strip for
        // its number.
        calcEqGraph(c);
        showEqSwitch(c);
        showEqMode(c);
        showCompSwitch(c);
    }
    // Must stay after the loop: the new size calls resized, which goes through every column and
    // needs them all to exist.
    setSize(sectionWidth, sectionHeight);
}

BusSection::~BusSection()
{
    for (auto& col : columns)
    {
        col->eqOverlay.removeListener(this);
        col->compOverlay.removeListener(this);
    }
}

void BusSection::calcEqGraph(int c)
{
    // Lets processChange hand over the result of columnOfStrip untested, -1 included.
    if (c < 0 || c >= bussection::numColumns)
        return;
    // loadEqThumbnail loads the bands and the on switch, and ignores a strip without an equaliser.
    loadEqThumbnail(column(c).eqCurve, column(c).strip.getStrip());
}

void BusSection::showEqMode(int c)
{
    Column& col = column(c);
    Cchannel* ch = channelOf(bussection::stripOfColumn(c));
    // A strip without a mode parameter counts as not graphic. Just one of the two graphs is
    // visible at a time, and both occupy the same place.
    const bool graphic = ch != nullptr && ch->eq->mode != nullptr && ch->eq->mode->getInt() != 0;
    col.eqCurve.setVisible(!graphic);
    col.geqGraph.setVisible(graphic);
    if (graphic)
    {
        col.geqGraph.setParams(bussection::stripOfColumn(c));
        col.geqGraph.repaint();
    }
    else
        calcEqGraph(c);
}

// Updates both equaliser graphs, also the hidden one, so that a later change of mode shows the
// right state at once.
void BusSection::showEqSwitch(int c)
{
    Column& col = column(c);
    Cchannel* ch = channelOf(bussection::stripOfColumn(c));
    if (ch == nullptr)
        return;
    const bool on = isOn(ch->eq->on);
    col.eqOverlay.setValue();
    col.geqGraph.setLineColor(juce::Colour(on ? activeColour : inactiveColour));
    col.geqGraph.repaint();
    col.eqCurve.eqState = ch->eq->on->getInt();
    col.eqCurve.repaint();
}

void BusSection::showCompSwitch(int c)
{
    Column& col = column(c);
    Cchannel* ch = channelOf(bussection::stripOfColumn(c));
    if (ch == nullptr)
        return;
    const bool on = isOn(ch->dyn->on);
    col.compOverlay.setValue();
    // The switch state shows in the line twice: 2.2 thick and blue when on, 1.0 and grey when off.
    col.compGraph.strokeThickness = on ? 2.2f : 1.0f;
    col.compGraph.setLineColour(juce::Colour(on ? activeColour : inactiveColour));
    col.compGraph.repaint();
}

// ---- clicks

void BusSection::buttonClicked(juce::Button* b)
{
    for (int c = 0; c < bussection::numColumns; ++c)
    {
        Column& col = column(c);
        OverlayButton* overlay = b == &col.eqOverlay     ? &col.eqOverlay
                                 : b == &col.compOverlay ? &col.compOverlay
                                                         : nullptr;
        if (overlay == nullptr)
            continue;
        // A right click or Ctrl-click flips the switch and leaves tab and selection as they are.
        if (overlay->wasPopupClick())
            overlay->flipParam();
        else
        {
            // A plain click on the compressor thumbnail of column 2 opens tab 5 and then selects
            // that column's strip. The selection is written to the model, and the section's own
            // marking follows when the ntLocal record arrives.
            if (juce::TabbedComponent* tabs = shell::channelTabsOf(mainContentComponent))
                tabs->setCurrentTabIndex(overlay == &col.compOverlay ? compTab : eqTab, true);
            if (local != nullptr)
                local->chan->selidx->setInt(bussection::stripOfColumn(c));
        }
        return;
    }
}

// ---- records

void BusSection::processMessage(sMSG* msg)
{
    // The cases of processChange read root and local without testing them again.
    if (msg == nullptr || root == nullptr || local == nullptr)
        return;
    if (isMeterRecord(*msg))
        showLevels(msg->id, static_cast<const int16_t*>(msg->ptr));
    else if (msg->kind == 'N')
        processChange(*msg);
}

void BusSection::processChange(const sMSG& msg)
{
    const void* ptr = msg.ptr;
    // The strips take a pointer they may write through, and the record arrives here as const.
    sMSG copy = msg;
    switch (msg.op)
    {
        case ntConfig:
        case ntMix:
        case ntDca:
        case ntSolosw:
        case ntPrefs: // the hard-mute switches change how Mute looks
            // The record goes to every strip without a look at its number; each strip picks out
            // what concerns it.
            for (auto& col : columns)
            {
                if (ptr == col->pan.param)
                    col->pan.resetValue();
                col->strip.processMessage(&copy);
            }
            break;
        case ntDyn:
            for (int c = 0; c < bussection::numColumns; ++c)
            {
                // The on switch changes only the look of the line. Any other dynamics parameter
                // can change its shape, so the diagram of the matching strip is computed again.
                if (ptr == column(c).compOverlay.param)
                    showCompSwitch(c);
                else if (msg.id == bussection::stripOfColumn(c))
                    column(c).compGraph.setDynDiag(msg.id);
            }
            break;
        case ntEq:
            for (int c = 0; c < bussection::numColumns; ++c)
            {
                Cchannel* ch = channelOf(bussection::stripOfColumn(c));
                if (ptr == column(c).eqOverlay.param)
                {
                    showEqSwitch(c);
                    break;
                }
                // The null test matters for strips without a mode: a record without an address
                // would otherwise match them.
                if (ch != nullptr && ch->eq->mode != nullptr && ptr == ch->eq->mode)
                    showEqMode(c);
            }
            break;
        case ntEqband:
            calcEqGraph(bussection::columnOfStrip(msg.id));
            break;
        case ntGeq:
            // Unlike calcEqGraph, this uses the column directly, so -1 has to be excluded here.
            if (const int c = bussection::columnOfStrip(msg.id); c >= 0)
                column(c).geqGraph.repaint();
            break;
        case ntMutegroup:
            // Stops before the main column, so the main strip is not told about mute groups.
            for (int c = 0; c < bussection::mainColumn; ++c)
                column(c).strip.processMessage(&copy);
            break;
        case ntLocal:
            if (ptr == local->chan->selidx)
                for (auto& col : columns)
                    col->strip.processMessage(&copy);
            // Redraws on any ntLocal record, because paint places the selection frame by asking
            // the strips which one is selected.
            repaint();
            break;
        case ntLocalprefs:
            if (ptr == root->localprefs->fdrfine || ptr == root->localprefs->invertmutes ||
                ptr == root->localprefs->newdcacolor)
                for (auto& col : columns)
                    col->strip.processMessage(&copy);
            break;
        default:
            break;
    }
}

void BusSection::showLevels(int slot, const int16_t* row)
{
    if (row == nullptr || (slot != levelSlot && slot != reductionSlot))
        return;
    // The main column reads up to index 38, so the row must hold at least 39 values.
    for (int c = 0; c < bussection::numColumns; ++c)
    {
        const bussection::sColumnMeters m = bussection::columnMeters(c);
        Column& col = column(c);
        if (slot == reductionSlot)
            col.reduction.setMeter(0, row[m.reduction]);
        else
        {
            col.strip.getFader().setMeter(0, row[m.level0]);
            // Only the main column passes this test; for a bus, -1 would index in front of the
            // row.
            if (m.level1 >= 0)
                col.strip.getFader().setMeter(1, row[m.level1]);
        }
    }
}

// ---- look

void BusSection::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xffbdbbba));
    g.setColour(juce::Colour(0xff000000));
    g.fillRect(getLocalBounds().reduced(2));
    // Frames the thumbnails and pan of the first selected strip and stops there, so at most one
    // frame is drawn. With a selection outside this section there is none.
    for (int c = 0; c < bussection::numColumns; ++c)
        if (column(c).strip.isSelected())
        {
            g.setColour(juce::Colour(activeColour));
            g.drawRect(bussection::columnX(c), 2, columnWidth, 100, 1);
            break;
        }
}

void BusSection::resized()
{
    // Holds the section at its fixed size whatever the parent asks for. It does not recurse
    // without end, since JUCE calls resized only when the size really changes.
    setSize(sectionWidth, sectionHeight);
    for (int c = 0; c < bussection::numColumns; ++c)
    {
        Column& col = column(c);
        const int x = bussection::columnX(c);
        // Both equaliser graphs and their click area share one rectangle, so switching between the
        // graphs needs no new layout.
        col.eqCurve.setBounds(x + 2, thumbTop, 43, 32);
        col.geqGraph.setBounds(x + 2, thumbTop, 43, 32);
        col.eqOverlay.setBounds(x + 2, thumbTop, 43, 32);
        col.compGraph.setBounds(x + 2, compTop, 39, 32);
        col.reduction.setBounds(x + 41, compTop, 4, 32);
        // Spans the graph and the reduction meter, 39 + 4 pixels, so a click on either counts as
        // one on the compressor.
        col.compOverlay.setBounds(x + 2, compTop, 43, 32);
        col.pan.setBounds(x + 2, panTop, 43, 19);
        col.strip.setBounds(x, stripTop, ChannelStrip::stripWidth, ChannelStrip::stripHeight);
        // The curve is computed for the graph's current size.
        col.compGraph.setDynDiag(col.strip.getStrip());
    }
}
