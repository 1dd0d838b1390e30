// The user sections: the DCA Spill layer, the size and move rules, the move pad, the slots, the buttons with their
// call-outs, the op table and the meters.
#include "surface/usersection.h"

#include "app/shell.h"
#include "controls/controlimages.h"
#include "model/os_msg.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "model/pfactory_strip.h"
#include "pages/mixer.h"
#include "surface/channelstrip.h"
#include "surface/mixerstrip.h"

namespace
{
// Lays out a row of slots, each holding a channel strip with a mixer column that can be shown
// above it. The list of strips lives in the local preferences, one set per layer; layer 2 is
// filled from DCA membership by initDcaSpill. Edits go to the stored set first, and its count
// record makes the section rebuild its slots, then resize itself, then refit its window. Other
// records are passed on to the slots they concern, and meter rows go to the faders or mixer
// columns. The model root must exist before the helpers that read it are called.
constexpr int firstDcaStrip = 32;
constexpr int lastSpillStrip = 30;
constexpr int lastSurfaceStrip = 20;
constexpr int levelSlot = 1, automixSlot = 7, dcaSlot = 8;
constexpr juce::uint32 activeColour = 0xff63a9ff;

// The DCA mask of strip s (0-30), 0 for a strip without one.
int dcaMask(int s)
{
    Cchannel* strip = root->ch[s];
    return strip != nullptr && strip->grp != nullptr && strip->grp->dca != nullptr ? strip->grp->dca->getInt() : 0;
}

// An index outside 0-2 is limited to the nearest layer, so 5 gives the set of layer 2.
Cuserchannels* layerSet(int layer)
{
    return root->localprefs->userlayer[juce::jlimit(0, 2, layer)];
}

// The stored count, limited to the slots there are.
int storedCount(int layer)
{
    return juce::jlimit(0, usersection::maxSlots, layerSet(layer)->count->getInt());
}
} // namespace

// Writes the active DCA's own strip first and then its members in strip order. With activedca 1
// and strips 3 and 7 in that DCA, the set becomes 33, 3, 7 and the count 3.
void initDcaSpill()
{
    Clocalprefs* prefs = root->localprefs;
    Cuserchannels* set = prefs->userlayer[2];
    // The mask keeps the DCA within 0-3, which bounds both the strip number and the bit shift
    // below.
    const int a = prefs->activedca->getInt() & 3;
    set->channel[0]->setInt(firstDcaStrip + a);
    int n = 1;
    // Stops when the set is full, so further members are left out instead of being written past
    // its end.
    for (int s = 0; s <= lastSpillStrip && n < Cuserchannels::numChannels; ++s)
        if ((dcaMask(s) >> a) & 1)
            set->channel[n++]->setInt(s);
    // Written after the channels, because a section that reacts to the count reads them at once.
    set->count->setInt(n);
}

// ---- rules

namespace usersection
{
// The 48 pixels beyond the columns hold the buttons at the right. The two heights differ by 316,
// the distance the channel strips move down when the mixer columns show, from 2 to 318.
juce::Point<int> sectionSize(int columns, bool columnsShown)
{
    return {columns < 2 ? 128 : slotWidth * columns + 48, columnsShown ? 690 : 374};
}

int padSlotAt(int x)
{
    // Integer division rounds towards zero, so without the test a point just left of the pad would
    // count as slot 0. There is no upper limit here; moveEntry refuses a target past the count.
    return x < 0 ? -1 : x / slotWidth;
}

// Takes one entry out and puts it back at the target, shifting those between by one place. From A
// B C D, moving 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C. A refused move leaves the
// entries untouched.
bool moveEntry(std::array<int, maxSlots>& entries, int count, int source, int target)
{
    count = juce::jlimit(0, maxSlots, count);
    if (source < 0 || source >= count || target < 0 || target >= count || source == target)
        return false;
    // Saved first, since the first step of the shift overwrites the source place.
    const int moved = entries[static_cast<size_t>(source)];
    // Both loops run from the source towards the target, so an entry is copied before its place is
    // overwritten.
    if (source < target)
        for (int j = source; j < target; ++j)
            entries[static_cast<size_t>(j)] = entries[static_cast<size_t>(j + 1)];
    else
        for (int j = source; j > target; --j)
            entries[static_cast<size_t>(j)] = entries[static_cast<size_t>(j - 1)];
    entries[static_cast<size_t>(target)] = moved;
    return true;
}

// Strips 16-20 and the main strip have two sides, the others one, with -1 for the missing side.
// Strip 18 gives 20 and 21, strip 23 gives 28 and -1.
sLevelIndexes levelIndexesOf(int strip)
{
    if (strip >= 0 && strip < 16)
        return {strip, -1};
    if (strip >= 16 && strip <= lastSurfaceStrip)
        return {16 + 2 * (strip - 16), 17 + 2 * (strip - 16)};
    if (strip >= 21 && strip <= lastSpillStrip)
        return {26 + (strip - 21), -1};
    if (strip == stripMain)
        return {36, 37};
    return {};
}
} // namespace usersection

// ---- the move pad

MovePad::MovePad(int l) : layer(l)
{
    setName("Move Pad");
}

void MovePad::mouseDown(const juce::MouseEvent& e)
{
    pressX = e.getMouseDownX();
    source = usersection::padSlotAt(pressX);
    repaint();
}

void MovePad::mouseDrag(const juce::MouseEvent& e)
{
    if (source < 0)
        return;
    // The press position plus the distance dragged is the pointer's present x; left of the pad it
    // becomes -1, which cancels the move.
    target = usersection::padSlotAt(pressX + e.getDistanceFromDragStartX());
    repaint();
}

void MovePad::mouseUp(const juce::MouseEvent&)
{
    Cuserchannels* set = root != nullptr ? layerSet(layer) : nullptr;
    if (set != nullptr)
    {
        // The move is done on a copy, so the stored set is written just when moveEntry accepts it.
        std::array<int, usersection::maxSlots> entries{};
        for (int j = 0; j < usersection::maxSlots; ++j)
            entries[static_cast<size_t>(j)] = set->channel[j]->getInt();
        if (usersection::moveEntry(entries, set->count->getInt(), source, target))
        {
            for (int j = 0; j < usersection::maxSlots; ++j)
                set->channel[j]->setInt(entries[static_cast<size_t>(j)]);
            // Every open section of the layer rebuilds on the count's record.
            set->count->notify();
        }
    }
    // With both at -1 paint draws no marks, and a later click without a drag has no target to move
    // to.
    source = target = -1;
    repaint();
}

void MovePad::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0x6f747678));
    const int w = usersection::slotWidth;
    if (source >= 0)
    {
        g.setColour(juce::Colour(activeColour).withAlpha(0.5f));
        g.fillRect(w * source, 0, w, getHeight());
    }
    if (target >= 0)
    {
        g.setColour(juce::Colour(0xffff0000));
        // Moving right, the entry lands behind the one now at the target, so the line stands 45
        // pixels into that slot; moving left, it stands at the slot's left edge.
        g.fillRect(target > source ? w * target + 45 : w * target, 0, 2, getHeight());
    }
}

// ---- the section

UserSection::UserSection(MainContentComponent* main, int l) : layer(l), mainContentComponent(main)
{
    setName("User Section");
    selectButton.setButtonImages(controlImage("selectChannelsOff_png"), controlImage("selectChannelsOn_png"));
    moveButton.setButtonImages(controlImage("moveOff_png"), controlImage("moveOn_png"));
    expandButton.setButtonImages(controlImage("expandOn_png"), controlImage("compressOn_png"));
    // The expand button gets no listener: it is bound to showmix, whose record comes back through
    // processLocalPrefs.
    for (iButton* b : {&selectButton, &moveButton})
    {
        b->addListener(this);
        addAndMakeVisible(*b);
    }
    addAndMakeVisible(expandButton);
    if (root != nullptr)
    {
        slotCount = storedCount(layer);
        columnsShown = layerSet(layer)->showmix->getInt() > 0;
        expandButton.setParam(layerSet(layer)->showmix);
    }
}

UserSection::~UserSection()
{
    selectButton.removeListener(this);
    moveButton.removeListener(this);
    movePad.reset();
    clearSlots();
}

// Leaves slotCount alone, so loops over the slots must expect null strips.
void UserSection::clearSlots()
{
    for (Slot& s : slots)
    {
        s.mixer.reset();
        s.channel.reset();
        s.strip = usersection::blankSlot;
    }
}

// Rebuilds the slots but not the layout; a caller that may have changed the column count must call
// resized and then refitWindow.
void UserSection::initUserSection()
{
    clearSlots();
    if (root == nullptr)
        return;
    if (layer == 2)
    {
        initDcaSpill();
        // The width follows the DCA with the most members, not the active one, so switching DCAs
        // keeps it. Members of 3, 5, 0 and 2 give 6 columns, one being the DCA's own strip.
        int most = 0;
        for (int d = 0; d < 4; ++d)
        {
            int members = 0;
            for (int s = 0; s <= lastSpillStrip; ++s)
                members += (dcaMask(s) >> d) & 1;
            most = juce::jmax(most, members);
        }
        spillWidth = 1 + most;
    }
    // Read after initDcaSpill, which may just have changed the stored count.
    slotCount = storedCount(layer);
    for (int j = 0; j < slotCount; ++j)
        setChannelStrip(j, layerSet(layer)->channel[j]->getInt());
}

void UserSection::setChannelStrip(int slot, int strip)
{
    if (slot < 0 || slot >= usersection::maxSlots)
        return;
    Slot& s = slots[static_cast<size_t>(slot)];
    s.mixer.reset();
    s.channel.reset();
    // A blank slot (or an index no strip has) stays an empty gap: nothing is built or bound for it.
    s.strip = strip >= 0 && strip < usersection::blankSlot ? strip : usersection::blankSlot;
    if (s.strip == usersection::blankSlot)
        return;
    s.mixer = std::make_unique<MixerStrip>(mainContentComponent, s.strip);
    s.channel = std::make_unique<ChannelStrip>(mainContentComponent, s.strip);
    // Added hidden; resized decides whether the mixer column is shown.
    addChildComponent(*s.mixer);
    addAndMakeVisible(*s.channel);
    s.channel->setParams(s.strip);
    s.mixer->setParams();
}

// In the spill this can exceed slotCount, which leaves empty columns at the right.
int UserSection::columnCount() const
{
    return layer == 2 ? spillWidth : slotCount;
}

int UserSection::stripOfSlot(int j) const
{
    return j >= 0 && j < slotCount ? slots[static_cast<size_t>(j)].strip : usersection::blankSlot;
}

ChannelStrip* UserSection::channelStripOf(int j) const
{
    return j >= 0 && j < slotCount ? slots[static_cast<size_t>(j)].channel.get() : nullptr;
}

MixerStrip* UserSection::mixerStripOf(int j) const
{
    return j >= 0 && j < slotCount ? slots[static_cast<size_t>(j)].mixer.get() : nullptr;
}

// ---- clicks

void UserSection::buttonClicked(juce::Button* b)
{
    if (b == &selectButton)
    {
        // Ends move mode first, so the pad doesn't cover the strips while the choice is being
        // changed.
        setMoving(false);
        juce::CallOutBox::launchAsynchronously(shell::makeUserChannelSelect(mainContentComponent, layer),
                                               selectButton.getScreenBounds(), nullptr);
    }
    else if (b == &moveButton && layer == 2)
        juce::CallOutBox::launchAsynchronously(shell::makeUserDcaSelect(mainContentComponent),
                                               moveButton.getScreenBounds(), nullptr);
    else if (b == &moveButton)
        setMoving(!moveButton.getToggleState());
}

void UserSection::setMoving(bool on)
{
    // The spill's order comes from the DCA membership, so there is nothing to move by hand.
    if (layer == 2)
        return;
    moveButton.setToggleState(on, juce::dontSendNotification);
    // Dropped even when switching on, so the pad built below fits the present slot count.
    movePad.reset();
    if (!on)
        return;
    movePad = std::make_unique<MovePad>(layer);
    movePad->setBounds(2, 2, usersection::slotWidth * slotCount, getHeight() - 2);
    addAndMakeVisible(*movePad);
    movePad->toFront(false);
}

// ---- records

void UserSection::processMessage(sMSG* msg)
{
    if (msg == nullptr || root == nullptr || local == nullptr)
        return;
    // Told apart first, because a meter record's ptr is a row of levels, while a change record's
    // ptr names the node that changed.
    if (isMeterRecord(*msg))
        showLevels(*msg);
    else if (msg->kind == 'N')
        processChange(*msg);
}

void UserSection::toSlotsOf(int strip, sMSG& msg, bool mixers, bool channels)
{
    // Doesn't stop at the first match, so a strip that stands in two slots is updated in both.
    for (int j = 0; j < slotCount; ++j)
    {
        Slot& s = slots[static_cast<size_t>(j)];
        if (s.strip != strip)
            continue;
        if (mixers && s.mixer != nullptr)
            s.mixer->processMessage(&msg);
        if (channels && s.channel != nullptr)
            s.channel->processMessage(&msg);
    }
}

void UserSection::toEveryChannelStrip(sMSG& msg)
{
    for (int j = 0; j < slotCount; ++j)
        if (ChannelStrip* c = slots[static_cast<size_t>(j)].channel.get())
            c->processMessage(&msg);
}

void UserSection::toEveryMixerStrip(sMSG& msg)
{
    for (int j = 0; j < slotCount; ++j)
        if (MixerStrip* m = slots[static_cast<size_t>(j)].mixer.get())
            m->processMessage(&msg);
}

void UserSection::processChange(sMSG& msg)
{
    // The mixer columns follow what the Mixer tab's columns follow: a config, link or headamp record may concern a
    // column of any strip.
    const bool everyColumn = mixerpage::reachesEveryColumn(msg);
    if (everyColumn)
        toEveryMixerStrip(msg);
    switch (msg.op)
    {
        case ntConfig:
        case ntMix:
        case ntAutomix:
            // The mixer columns are left out if they have already had this record above.
            toSlotsOf(msg.id, msg, !everyColumn, true);
            // The id is tested before it indexes ch, and its limit matches the strips dcaMask
            // counts as members.
            if (layer == 2 && msg.id <= lastSpillStrip && root->ch[msg.id]->grp != nullptr &&
                msg.ptr == root->ch[msg.id]->grp->dca)
            {
                // The membership of a DCA changed: the spill is refilled and may change its width.
                initUserSection();
                // Must come before refitWindow, which passes on the width set here.
                resized();
                refitWindow();
            }
            break;
        case ntPreamp:
            toEveryMixerStrip(msg);
            break;
        case ntGate:
        case ntDyn:
        case ntEq:
        case ntEqband:
        case ntGeq:
            toSlotsOf(msg.id, msg, true, false);
            break;
        case ntSend:
            // Strips above 20 have no send rows, as widgetsOf shows.
            if (msg.id <= lastSurfaceStrip)
                toSlotsOf(msg.id, msg, true, false);
            break;
        case ntDca:
        case ntMutegroup:
        case ntPrefs:
        case ntAmix:
            toEveryChannelStrip(msg);
            break;
        case ntSolosw:
            for (int j = 0; j < slotCount; ++j)
            {
                // Strips above 20 receive every solo switch record, the lower ones just the record
                // of their own switch.
                Slot& s = slots[static_cast<size_t>(j)];
                if (s.channel != nullptr &&
                    (s.strip > lastSurfaceStrip || msg.ptr == root->stat->soloSwitchOf(s.strip)))
                    s.channel->processMessage(&msg);
            }
            break;
        case ntLocal:
            if (msg.ptr == local->chan->selidx)
            {
                // Goes to the whole row, since the strip that loses the selection has to change as
                // well as the one that gains it.
                toEveryChannelStrip(msg);
                repaint();
            }
            break;
        case ntLocalprefs:
            processLocalPrefs(msg);
            break;
        default:
            break;
    }
}

// Preferences that change just the strips' look return early; those that change the slots or the
// columns go on to the new layout at the end.
void UserSection::processLocalPrefs(sMSG& msg)
{
    Clocalprefs* prefs = root->localprefs;
    Cuserchannels* set = layerSet(layer);
    const void* ptr = msg.ptr;
    if (ptr == prefs->fdrfine || ptr == prefs->invertmutes || ptr == prefs->newdcacolor)
    {
        toEveryChannelStrip(msg);
        return;
    }
    if (ptr == set->count)
    {
        const int count = storedCount(layer);
        // Going from 3 to 5 builds slots 3 and 4; an equal or smaller count rebuilds the whole
        // row.
        if (count > slotCount)
        {
            // A larger count only adds slots: the shown ones keep their strips.
            for (int j = slotCount; j < count; ++j)
                setChannelStrip(j, set->channel[j]->getInt());
            slotCount = count;
        }
        else
            initUserSection();
    }
    else if (ptr == prefs->activedca && layer == 2)
        initUserSection();
    else if (ptr == set->showmix)
    {
        columnsShown = set->showmix->getInt() > 0;
        // The pad was laid over the old arrangement, so move mode ends when the columns open or
        // close.
        setMoving(false);
    }
    else
        return;
    resized();
    refitWindow();
    // Strips built above were added on top of the pad, which must be in front to receive the
    // mouse.
    if (moveButton.getToggleState() && movePad != nullptr)
        movePad->toFront(false);
}

void UserSection::refitWindow()
{
    if (mainContentComponent == nullptr)
        return;
    if (layer == 2)
        shell::resizeDcaSpillWindow(mainContentComponent, static_cast<float>(getWidth()));
    else
        shell::resizeUserWindow(mainContentComponent, layer, static_cast<float>(getWidth()));
}

void UserSection::showLevels(sMSG& msg)
{
    const auto* row = static_cast<const int16_t*>(msg.ptr);
    if (row == nullptr)
        return;
    // Rows meant for the mixer columns are handed over whole, and the faders take nothing from
    // them.
    if (mixerpage::reachesEveryColumn(msg))
    {
        toEveryMixerStrip(msg);
        return;
    }
    for (int j = 0; j < slotCount; ++j)
    {
        Slot& slot = slots[static_cast<size_t>(j)];
        if (slot.channel == nullptr)
            continue;
        // A built channel strip implies an index of at least 0, so the automix case needs just an
        // upper limit. In the DCA case, strip 34 reads row[2].
        const int s = slot.strip;
        mFader& fader = slot.channel->getFader();
        if (msg.id == levelSlot)
        {
            const usersection::sLevelIndexes v = usersection::levelIndexesOf(s);
            if (v.side0 >= 0)
                fader.setMeter(0, row[v.side0]);
            if (v.side1 >= 0)
                fader.setMeter(1, row[v.side1]);
        }
        else if (msg.id == automixSlot && s < 16)
            fader.setAmixMeter(0, row[s]);
        else if (msg.id == dcaSlot && s >= firstDcaStrip && s < firstDcaStrip + 4)
            fader.setMeter(0, row[s - firstDcaStrip]);
    }
}

// ---- look

void UserSection::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xffbdbbba));
    g.setColour(juce::Colour(0xff000000));
    // Leaves a 2-pixel frame of the grey below, which is why the strips start at 2.
    g.fillRect(getLocalBounds().reduced(2));
    const int x = getWidth() - 42;
    g.setColour(juce::Colour(0xffededed));
    g.setFont(juce::Font("Arial", 12.0f, juce::Font::plain));
    g.drawText("Select", x, 40, 36, 16, juce::Justification::centred);
    g.drawText(layer == 2 ? "DCA" : "Move", x, 92, 36, 16, juce::Justification::centred);
}

void UserSection::resized()
{
    const juce::Point<int> size = usersection::sectionSize(columnCount(), columnsShown);
    // The section sets its own size whatever it was given. A changed size makes JUCE call resized
    // again; that nested call finds the size already right, so the recursion ends there.
    setSize(size.x, size.y);
    const int x = size.x - 42;
    selectButton.setBounds(x, 6, 36, 36);
    moveButton.setBounds(x, 58, 36, 36);
    expandButton.setBounds(x, 110, 36, 36);
    for (int j = 0; j < slotCount; ++j)
    {
        Slot& s = slots[static_cast<size_t>(j)];
        const int sx = usersection::slotWidth * j + 2;
        if (s.mixer != nullptr)
        {
            // Strips after the main one, such as the DCAs, keep their mixer column hidden even
            // while the columns are open.
            s.mixer->setVisible(columnsShown && s.strip <= stripMain);
            s.mixer->setBounds(sx, 2, usersection::slotWidth, MixerStrip::userHeight);
        }
        if (s.channel != nullptr)
            s.channel->setBounds(sx, columnsShown ? 318 : 2, ChannelStrip::stripWidth, ChannelStrip::stripHeight);
    }
    // Keeps an open pad over the slots when their number changes during move mode.
    if (movePad != nullptr)
        movePad->setBounds(2, 2, usersection::slotWidth * slotCount, size.y - 2);
}
