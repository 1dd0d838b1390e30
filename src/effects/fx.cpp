// The effects page: its four columns, their layout and painting, the insert routing, the record handling, and the
// text tables of the effects.
#include "effects/fx.h"

#include "effects/effectcontent.h"
#include "effects/effectwindow.h"
#include "effects/fxinfobox.h"
#include "effects/fxrackselect.h"
#include "images/ImageResources.h"
#include "link/OscCom.h"
#include "model/os_msg.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "pages/insertcodes.h"

#include <utility>

// Builds the four columns of the page and keeps them in step with the parameter trees. User input
// enters through buttonClicked and comboBoxChanged, which write a parameter or open something. The
// resulting change comes back through processMessage, which sorts records by kind and op and
// passes them to one handler each. Handlers find the slot by comparing the record's node pointer
// with the tree's nodes, then re-read the widgets. The valuesWanted flags link the two directions:
// a type change sets one and the type's record spends it.
const char* const effect_name[61] = {
    "Hall Reverb",
    "Chamber Reverb",
    "Room Reverb",
    "Rich Plate Reverb",
    "Plate Reverb",
    "Ambience",
    "Gated Reverb",
    "Reverse Reverb",
    "Vintage Room",
    "Vintage Reverb",
    "Stereo Chorus",
    "Stereo Flanger",
    "Stereo Pitch Shifter",
    "Dual Pitch Shifter",
    "Chorus + Chamber",
    "Flanger + Chamber",
    "Delay + Chamber",
    "Delay + Chorus",
    "Delay + Flanger",
    "Modulation Delay",
    "Stereo Delay",
    "3-Tap Delay",
    "Rhythm Delay",
    "Stereo Graphic EQ",
    "Dual Graphic EQ",
    "Stereo VeltroEQ",
    "Dual VeltroEQ",
    "Stereo Phaser",
    "Rotary Speaker",
    "Wave Designer",
    "Precision Limiter",
    "Stereo Enhancer",
    "Dual Enhancer",
    "Stereo Exciter",
    "Dual Exciter",
    "Stereo Guitar Amp",
    "Dual Guitar Amp",
    "Stereo Tube Stage",
    "Dual Tube Stage",
    "Stereo Imager",
    "Tremolo / Panner",
    "Mood Filter",
    "Stereo DeEsser",
    "Dual DeEsser",
    "Stereo Borlan EQ1",
    "Dual Borlan EQ1",
    "Stereo Borlan EQ5",
    "Dual Borlan EQ5",
    "Stereo Halden Compressor",
    "M/S Halden Compressor",
    "Dual Halden Compressor",
    "Stereo Dunmor Compressor",
    "Dual Dunmor Compressor",
    "Stereo Prenta Compressor",
    "Dual Prenta Compressor",
    "Sabrex",
    "Marlow",
    "Suboctaver",
    "Dimensional Chorus",
    "Stereo Quintor",
    "Dual Quintor",
};

// The position in this table is the source index used throughout the routing code: 0 is OFF, 1-16
// the channels, 17-22 the buses and 23 Main LR. The order therefore has to match what
// inserts::insertSource and inserts::sourceOfStrip work with.
const char* const fxsource_txt[24] = {
    "OFF",   "Ch 01", "Ch 02", "Ch 03", "Ch 04", "Ch 05", "Ch 06", "Ch 07", "Ch 08", "Ch 09", "Ch 10", "Ch 11",
    "Ch 12", "Ch 13", "Ch 14", "Ch 15", "Ch 16", "Bus 1", "Bus 2", "Bus 3", "Bus 4", "Bus 5", "Bus 6", "Main LR",
};

namespace
{
constexpr juce::uint32 pageBackground = 0xff3e3e3e;
constexpr juce::uint32 panelColour = 0xff111111;
constexpr juce::uint32 textColour = 0xffededed;
constexpr juce::uint32 outlineColour = 0xff4b4b4b;
constexpr juce::uint32 accent = 0xff63a9ff;
// Shared by paint, which draws the rack image at this size, and resized, which lays the name
// button over it.
constexpr int thumbnailWidth = 240;
constexpr int thumbnailHeight = 67;

void styleBox(juce::ComboBox& box)
{
    box.setColour(juce::ComboBox::backgroundColourId, juce::Colour(0x00000000));
    box.setColour(juce::ComboBox::outlineColourId, juce::Colour(outlineColour));
    box.setColour(juce::ComboBox::textColourId, juce::Colour(textColour));
    box.setColour(juce::ComboBox::arrowColourId, juce::Colour(textColour));
}

// Tests hasInsert before touching the strip, so a strip without an insert gives null and callers
// must check for it.
Cchinsert* insertOf(int strip)
{
    return inserts::hasInsert(strip) ? root->ch[strip]->insert : nullptr;
}
} // namespace

// The order inside the loop matters: setFxTapButton shows and lights the Tap button of both the
// column and the left side panel, so both must exist before it runs. The strips come last because
// showStripInsert writes into the source boxes of any column.
ChannelEffect::ChannelEffect(MainContentComponent* main)
    : mainContentComponent(main)
{
    setName("ChannelEffect");
    for (int s = 0; s < numSlots; ++s)
    {
        buildColumn(s);
        Editor& e = editors[index(s)];
        e.left = std::make_unique<Cfxinfobox>(s, Cfxinfobox::leftKind);
        e.right = std::make_unique<Cfxinfobox>(s, Cfxinfobox::rightKind);
        e.left->onTap = [this, s] { tapButtonPressed(s); };
        setFxTapButton(s);
    }
    // Show the routing the strips already hold; later changes come as records.
    for (int strip = 0; strip < numStrips; ++strip)
        showStripInsert(strip);
}

// Uses closeEffectWindow, not showEffectWindow(s, false), so the stored open flags survive.
// Windows go while the panels they show still exist.
ChannelEffect::~ChannelEffect()
{
    for (int s = 0; s < numSlots; ++s)
        closeEffectWindow(s);
    // Windows closed a moment ago may still wait for their queued deletion. They are destroyed
    // here, and the queued call finds the page gone and does nothing.
    retired.clear();
}

void ChannelEffect::buildColumn(int s)
{
    Column& c = columns[index(s)];
    Cfxunit* unit = root->fx[s];
    c.typeButton = std::make_unique<xButton>("Type", juce::Colour(accent));
    c.nameButton = std::make_unique<xButton>("", juce::Colour(0x00000000));
    c.nameButton->setColour(juce::TextButton::buttonColourId, juce::Colour(0x00000000));
    c.insertButton = std::make_unique<xButton>("Insert", juce::Colour(accent));
    c.type = std::make_unique<xCombobox>();
    // The item position is the type value, while the text is looked up by algorithm number, so
    // getAlgNum translates between the two. Item ids start at 1 because JUCE reserves id 0 for
    // "nothing selected".
    for (int k = 0; k < Cfxdsp::numAlgorithms; ++k)
        c.type->addItem(effect_name[fxdsp.getAlgNum(k)], k + 1);
    c.tap = std::make_unique<xButton>("Tap", juce::Colour(accent).withAlpha(0.4f));
    c.tap->setColour(juce::TextButton::buttonColourId, juce::Colour(0x00000000));
    for (juce::Button* b : {c.typeButton.get(), c.nameButton.get(), c.insertButton.get()})
    {
        b->addListener(this);
        addAndMakeVisible(*b);
    }
    styleBox(*c.type);
    addAndMakeVisible(*c.type);
    c.type->setParamWithoutListener(unit->type);
    // From here a choice reaches comboBoxChanged, which writes the type itself because it needs to
    // know whether the value really changed.
    c.type->addListener(this);
    // Bound straight to the unit's insert parameter; buttonClicked has no branch for this button.
    c.insertButton->setParam(unit->insert);
    for (auto& box : c.source)
    {
        box = std::make_unique<juce::ComboBox>();
        for (int k = 0; k < inserts::numSources; ++k)
            box->addItem(fxsource_txt[k], k + 1);
        // Starts at OFF; the constructor's pass over the strips selects the real sources
        // afterwards.
        box->setSelectedItemIndex(0, juce::dontSendNotification);
        // The arrow keys would move the choice: only text boxes take the keyboard focus.
        box->setWantsKeyboardFocus(false);
        styleBox(*box);
        box->addListener(this);
        addAndMakeVisible(*box);
    }
    c.tap->addListener(this);
    addAndMakeVisible(*c.tap);
    for (auto& on : c.insertOn)
    {
        // Has no parameter yet. It is bound to a strip's insert switch once a strip is routed to
        // this side, in setChnInsert or showStripInsert.
        on = std::make_unique<iButton>();
        on->setButtonImages(corvel::getImage("fxInsertButtonsOff_png"), corvel::getImage("fxInsertButtonsOn_png"));
        addAndMakeVisible(*on);
    }
    for (auto& m : c.meter)
    {
        m = std::make_unique<gMeter>(gmLevel);
        m->setStereoMeter(true);
        m->setBackgroundDark(true);
        addAndMakeVisible(*m);
    }
}

// Any kind other than leftKind gives the right side panel.
Cfxinfobox& ChannelEffect::getInfoBox(int slot, int kind) const
{
    const Editor& e = editors[index(slot)];
    return kind == Cfxinfobox::leftKind ? *e.left : *e.right;
}

void ChannelEffect::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(pageBackground));
    // Integer division gives the column width. At a page width of 1000, c is 250 and column 1
    // fills x 253 to 500, leaving 3 pixels of page background before column 2. resized uses the
    // same division, so the two must change together.
    const int c = getWidth() / numSlots;
    for (int s = 0; s < numSlots; ++s)
    {
        g.setColour(juce::Colour(panelColour));
        g.fillRect(3 + s * c, 3, c - 3, getHeight() - 6);
        juce::Image& thumbnail = thumbnails[index(s)];
        // Fetched on each paint by the current algorithm, so a type change needs no more than a
        // repaint. An algorithm without an image leaves the plain panel colour.
        thumbnail = corvel::getImageRow("FxRack240x67_png", root->fx[s]->algorithm());
        if (thumbnail.isValid())
            g.drawImage(thumbnail, 4 + s * c, 60, thumbnailWidth, thumbnailHeight, 0, 0, thumbnailWidth,
                        thumbnailHeight);
        g.setColour(juce::Colour(textColour));
        g.setFont(juce::Font("Arial", 14.0f, juce::Font::bold));
        g.drawText("FX " + juce::String(s + 1), 108 + s * c, 10, 100, 18, juce::Justification::centredLeft);
    }
}

void ChannelEffect::resized()
{
    const int c = getWidth() / numSlots;
    for (int s = 0; s < numSlots; ++s)
    {
        Column& col = columns[index(s)];
        // The same left edge as the thumbnail in paint. With a page width of 1000, slot 2 has x0 =
        // 504, and its side B source box lands at (600, 260).
        const int x0 = 4 + s * c;
        col.type->setBounds(x0, 32, 202, 24);
        col.typeButton->setBounds(x0 + 202, 32, 39, 24);
        // Covers exactly the thumbnail's rectangle; being transparent, it turns the picture into
        // the button that opens the editor.
        col.nameButton->setBounds(x0, 60, thumbnailWidth, thumbnailHeight);
        col.tap->setBounds(x0 + 96, 140, 48, 24);
        col.insertButton->setBounds(x0 + 66, 200, 108, 24);
        for (int side = 0; side < 2; ++side)
        {
            col.insertOn[static_cast<size_t>(side)]->setBounds(x0 + 66, 230 + 30 * side, 24, 24);
            col.source[static_cast<size_t>(side)]->setBounds(x0 + 96, 230 + 30 * side, 78, 24);
        }
        col.meter[0]->setBounds(x0 + 6, 128, 47, 170);
        col.meter[1]->setBounds(x0 + 190, 128, 47, 170);
    }
}

void ChannelEffect::buttonClicked(juce::Button* b)
{
    for (int s = 0; s < numSlots; ++s)
    {
        Column& c = columns[index(s)];
        if (b == c.typeButton.get())
        {
            auto chooser = std::make_unique<Cfxrackselect>(s);
            // The call-out box owns the chooser and runs on its own after this handler returns, so
            // it could outlive the page. The safe pointer turns a late callback into a no-op.
            chooser->onTypeChanged = [page = juce::Component::SafePointer<ChannelEffect>(this), s]
            {
                if (page != nullptr)
                    page->askForValuesAfterType(s);
            };
            // Without a parent component the call-out sits on the desktop, which is why the target
            // area is given in screen coordinates.
            juce::CallOutBox::launchAsynchronously(std::move(chooser), c.typeButton->getScreenBounds(), nullptr);
        }
        else if (b == c.nameButton.get())
            showEffectWindow(s, true);
        else if (b == c.tap.get())
            tapButtonPressed(s);
    }
}

void ChannelEffect::comboBoxChanged(juce::ComboBox* box)
{
    for (int s = 0; s < numSlots; ++s)
    {
        if (box == columns[index(s)].type.get())
        {
            // Choosing the current type again returns false, so the values are not requested for
            // nothing.
            if (writeType(s, box->getSelectedItemIndex()))
                askForValuesAfterType(s);
            return;
        }
        for (int side = 0; side < 2; ++side)
            if (box == columns[index(s)].source[static_cast<size_t>(side)].get())
            {
                setChnInsert(side, s, box->getSelectedItemIndex());
                return;
            }
    }
}

// Rejects values outside the catalogue without writing.
bool ChannelEffect::writeType(int slot, int value)
{
    if (!validSlot(slot) || value < 0 || value >= Cfxdsp::numAlgorithms)
        return false;
    Cparam* type = root->fx[slot]->type;
    // Worked out before the write, which would hide the difference. A parameter that is not valid
    // yet counts as changed even if its number is the same: value 5 over a valid 5 gives false,
    // over an invalid 5 true. The write happens in both cases.
    const bool changes = value != type->getInt() || !type->isValid();
    type->setInt(value);
    return changes;
}

// Only raises a flag, which unitChanged spends. Call it only after a real change, since the flag
// otherwise waits for whichever type record of this slot comes next.
void ChannelEffect::askForValuesAfterType(int slot)
{
    if (validSlot(slot))
        valuesWanted[index(slot)] = true;
}

// ---- insert routing

void ChannelEffect::setChnInsert(int side, int slot, int sourceIndex)
{
    if (!validSlot(slot) || side < 0 || side > 1)
        return;
    // insertSource does the writing and returns the strip concerned. A negative result leaves
    // boxes and switches as they are.
    const int strip = inserts::insertSource(slot, side, sourceIndex);
    if (strip < 0)
        return;
    // The boxes follow the strips: the selection's record selects the source again.
    clearSourceShown(sourceIndex);
    columns[index(slot)].insertOn[static_cast<size_t>(side)]->setParam(root->ch[strip]->insert->on);
    // When the choice came from the box, clearSourceShown has just put that box back to OFF, so
    // its switch stays hidden until the selection's record runs showStripInsert.
    checkChnInsert(slot);
}

void ChannelEffect::checkChnInsert(int slot)
{
    if (!validSlot(slot))
        return;
    Column& c = columns[index(slot)];
    const bool insertOn = root->fx[slot]->insert->getInt() != 0;
    for (size_t side = 0; side < 2; ++side)
    {
        c.insertOn[side]->setValue();
        // Testing for more than 0 rules out both OFF (0) and a box with no selection (-1).
        c.insertOn[side]->setVisible(insertOn && c.source[side]->getSelectedItemIndex() > 0);
    }
}

// Sets every box showing this source back to OFF, since a strip's single selection must not appear
// at its old place too. The change is silent: a notification would run comboBoxChanged and route
// OFF as if the user had chosen it. Each slot's switches are rechecked because their visibility
// depends on the boxes.
void ChannelEffect::clearSourceShown(int sourceIndex)
{
    for (int s = 0; s < numSlots; ++s)
    {
        for (auto& box : columns[index(s)].source)
            if (box->getSelectedItemIndex() == sourceIndex)
                box->setSelectedItemIndex(0, juce::dontSendNotification);
        checkChnInsert(s);
    }
}

void ChannelEffect::insertChanged(int strip, const void* ptr)
{
    Cchinsert* insert = insertOf(strip);
    if (insert == nullptr)
        return;
    if (ptr == insert->on)
    {
        // The switch may be shown by any slot, so it is found by the parameter its button is bound
        // to. One match per slot is enough, as checkChnInsert refreshes both sides.
        for (int s = 0; s < numSlots; ++s)
            for (auto& on : columns[index(s)].insertOn)
                if (on->param == insert->on)
                {
                    checkChnInsert(s);
                    break;
                }
    }
    else if (ptr == insert->sel)
        showStripInsert(strip);
}

void ChannelEffect::showStripInsert(int strip)
{
    Cchinsert* insert = insertOf(strip);
    if (insert == nullptr)
        return;
    const int source = inserts::sourceOfStrip(strip);
    // Clearing comes before decoding, so a selection that names no effect slot simply leaves the
    // source shown nowhere.
    clearSourceShown(source);
    const int v = insert->sel->getInt();
    // Main LR stores the slot plus one, so 3 means slot 2 and 0 gives -1, which validSlot rejects.
    // Other strips hold a code that names both a slot and a side.
    const int slot = strip == inserts::mainLR ? v - 1 : inserts::slotOfCode(v);
    if (!validSlot(slot))
        return;
    Column& c = columns[index(slot)];
    for (size_t side = 0; side < 2; ++side)
        if (strip == inserts::mainLR || static_cast<int>(side) == inserts::sideOfCode(v))
        {
            c.source[side]->setSelectedItemIndex(source, juce::dontSendNotification);
            c.insertOn[side]->setParam(insert->on);
        }
    checkChnInsert(slot);
}

// ---- records

void ChannelEffect::processMessage(sMSG* msg)
{
    if (msg == nullptr || root == nullptr)
        return;
    // Ticks and meter records are recognised first; what remains is handled only if it is a change
    // record of kind 'N'.
    if (isTickRecord(*msg))
        fxTapFlashTimer();
    else if (isMeterRecord(*msg))
        metersChanged(msg);
    else if (msg->kind == 'N')
        switch (msg->op)
        {
            case ntInsert:
                insertChanged(msg->id, msg->ptr);
                break;
            case ntFxunit:
                unitChanged(msg->ptr);
                break;
            case ntFxparams:
                paramChanged(msg);
                break;
            case ntLocal:
                localChanged(msg);
                break;
            default:
                break;
        }
}

void ChannelEffect::unitChanged(const void* ptr)
{
    for (int s = 0; s < numSlots; ++s)
    {
        Cfxunit* unit = root->fx[s];
        Column& c = columns[index(s)];
        // The flag is exchanged before osc_comm is tested, so a wish is spent even while offline
        // and cannot fire on a later type record.
        if (ptr == unit->type)
        {
            // The queue sent the type before it posted this record: the mixer now answers for the new algorithm.
            if (std::exchange(valuesWanted[index(s)], false) && osc_comm != nullptr)
                osc_comm->request_fx_values(s);
            c.type->setValue();
            repaint();
            // What the mirror remembers belongs to the previous algorithm's parameters.
            editors[index(s)].mirror.forget();
            // An open editor still shows the old algorithm's panel; this swaps panel, content and
            // title inside the same window.
            if (isEffectWindowOpen(s))
                showEffectWindow(s, true);
            // The new algorithm may have another tap parameter, or none.
            setFxTapButton(s);
            return;
        }
        if (ptr == unit->insert)
        {
            c.insertButton->setValue();
            checkChnInsert(s);
            return;
        }
    }
}

void ChannelEffect::paramChanged(sMSG* msg)
{
    // The tap target is matched by pointer in all slots, before the record's id is checked. The
    // null test keeps a slot without a target from matching a record without a pointer.
    for (int s = 0; s < numSlots; ++s)
        if (editors[index(s)].tap.getTarget() != nullptr && editors[index(s)].tap.getTarget() == msg->ptr)
            fxUpdateButton(s);
    const int slot = msg->id;
    if (!validSlot(slot))
        return;
    toPanel(slot, msg);
    // With the A/B link on, the change is passed to the other half. The void pointer has to become
    // a Cparam first, so that the conversion to its base Cnode is a proper one.
    if (root->fx[slot]->getAbLink())
        copyFxParam(slot, static_cast<Cnode*>(static_cast<Cparam*>(msg->ptr)));
}

void ChannelEffect::localChanged(sMSG* msg)
{
    // Every layer change ends up here, whoever made it, and setFx rebinds the panels to the new
    // layer.
    for (int s = 0; s < numSlots; ++s)
        if (msg->ptr == local->effects[s]->fxlayer)
            setFx(s);
    if (validSlot(msg->id))
        toPanel(msg->id, msg);
}

void ChannelEffect::metersChanged(sMSG* msg)
{
    for (int s = 0; s < numSlots; ++s)
    {
        // A missing block ends the whole update, including the slots after this one.
        const int16_t* block = effectMeterBlock(msg, s);
        if (block == nullptr)
            return;
        if (isEffectWindowOpen(s))
        {
            toPanel(s, msg);
            // Of the two side panels, only the left one receives meter records.
            editors[index(s)].left->processMessage(msg);
        }
        Column& c = columns[index(s)];
        // Each meter is stereo: the first shows the left pair of the block, the second the right
        // pair.
        c.meter[0]->setMeter(0, block[effectMeterLeftPair]);
        c.meter[0]->setMeter(1, block[effectMeterLeftPair + 1]);
        c.meter[1]->setMeter(0, block[effectMeterRightPair]);
        c.meter[1]->setMeter(1, block[effectMeterRightPair + 1]);
    }
}

void ChannelEffect::toPanel(int slot, sMSG* msg)
{
    // The panel outlives its window until the next opening replaces it, so the window test is what
    // stops records reaching a closed editor.
    Editor& e = editors[index(slot)];
    if (e.window != nullptr && e.panel != nullptr)
        e.panel->processMessage(msg);
}
