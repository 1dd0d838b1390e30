// The channel strip: its widgets and bindings, the hard-mute and DCA-button rules, records, clicks and painting.
#include "surface/channelstrip.h"

#include "controls/colours.h"
#include "model/os_msg.h"
#include "model/pfactory_console.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "model/pfactory_strip.h"

// ---- rules of the strip

namespace
{
// Highest strip whose fader can show a bus send; setSendsOnFdr, setParams and paint test it before
// they use `sendOnFader`.
constexpr int lastSurfaceStrip = 20;
constexpr int lastGroupedStrip = 30; // strips with DCA and mute-group masks
constexpr juce::uint32 selectedColour = 0xff63a9ff;
constexpr juce::uint32 textColour = 0xffededed;

// Null counts as off, so the result of amixEnableOf can be passed in unchecked.
bool isOn(const Cparam* p)
{
    return p != nullptr && p->getInt() != 0;
}

// Null before the tree exists and for an index outside 0 to numStrips - 1, so callers must test
// the result. A non-null result also proves `root` is set, which setDcaGroup and automixClicked
// rely on.
Cchannel* channelOf(int strip)
{
    return root != nullptr && strip >= 0 && strip < numStrips ? root->ch[strip] : nullptr;
}

Cdca* dcaOf(int strip)
{
    return root != nullptr && strip >= stripFirstDca && strip < stripFirstDca + numDcas
               ? root->dca[strip - stripFirstDca]
               : nullptr;
}

// The automix enable switch of group 1 (X) or 2 (Y); null for no group.
Cparam* amixEnableOf(int group)
{
    if (root == nullptr)
        return nullptr;
    // A group other than 1 or 2 gives null, which isOn reads as off.
    return group == 1 ? root->config->amixEnableX : group == 2 ? root->config->amixEnableY : nullptr;
}

// Without the local tree the answer is -1, which equals no strip index, so nothing is drawn as
// selected.
int selectedStrip()
{
    return local != nullptr ? local->chan->selidx->getInt() : -1;
}
} // namespace

// A hard mute changes just the colours of the button's on state, so a strip whose own switch is
// off looks the same either way. In the normal look the on text turns from 0xffbdbbba to
// 0xffff4242; in the inverted look the on background turns from 0xff22ff22 to 0xff515050.
sMuteLook muteLook(bool inverted, bool hardMuted)
{
    if (!inverted)
        return {"Mute", 0xffff4242, 0xff515050, hardMuted ? 0xffff4242u : 0xffbdbbbau, 0xffff4242};
    return {"On", 0xff515050, hardMuted ? 0xff515050u : 0xff22ff22u, 0xff22ff22, 0xffbdbbba};
}

bool isHardMuted(int strip, int muteMask)
{
    if (root == nullptr)
        return false;
    // Bit k of the mask stands for mute group k + 1: mask 5 tests groups 1 and 3, and one active
    // group is enough.
    if (isOn(root->prefs->hardmute))
        for (int k = 0; k < numMuteGroups; ++k)
            if ((muteMask & (1 << k)) != 0 && isOn(root->config->mute[k]))
                return true;
    const Cchannel* ch = channelOf(strip);
    if (isOn(root->prefs->dcamute) && strip <= lastGroupedStrip && ch != nullptr && ch->grp != nullptr &&
        ch->grp->dca != nullptr)
    {
        // The strip's DCA mask works the same way: with m = 6, DCAs 2 and 3 are tested, and one of
        // them being off hard-mutes the strip.
        const int m = ch->grp->dca->getInt();
        for (int n = 0; n < numDcas; ++n)
            if ((m & (1 << n)) != 0 && root->dca[n]->on->getInt() == 0)
                return true;
    }
    return false;
}

// The loop returns at the lowest set bit, so mask 6 shows "2" whatever DCA 3 is. Colour id 2 then
// gives black text on namecolours[2], while id 10 gives namecolours[2] as text on black.
sDcaLook dcaButtonLook(int mask, const std::array<int, 4>& dcaColours)
{
    static const char* const numbers[4] = {"1", "2", "3", "4"};
    for (int n = 0; n < numDcas; ++n)
    {
        if ((mask & (1 << n)) == 0)
            continue;
        // Masking to 0-15 keeps both lookups below, c and c - 8, within indexes 0-7.
        const int c = dcaColours[static_cast<size_t>(n)] & 15;
        if (c > 7)
            return {true, numbers[n], true, c == 8 ? 0xff808080u : 0xff000000u, namecolours[c - 8]};
        return {true, numbers[n], true, namecolours[c], c == 0 ? 0xff808080u : 0xff000000u};
    }
    return {mask > 0, " ", false, 0, 0};
}

// ---- ChannelStrip

ChannelStrip::ChannelStrip(MainContentComponent* main, int s)
    : mainContentComponent(main), strip(juce::jlimit(0, 35, s)), nameField(strip, false, false)
{
    setName("ChannelStrip");
    // The strip paints every pixel of its bounds (its frame the fader section's black), so a meter's repaint inside
    // it paints neither the section nor the strips around it.
    setOpaque(true);
    addAndMakeVisible(nameField);

    // Solo is bound with setParamWithoutListener and listened to here, because a click may also
    // clear other solos and move the selection; soloClicked does that writing. Mute gets no
    // listener: buttonClicked has no branch for it, and it works through the parameter bound to
    // it.
    addAndMakeVisible(solo);
    solo.setColour(juce::TextButton::textColourOffId, juce::Colour(textColour));
    solo.addListener(this);

    dcaButton.setButtonText(" ");
    dcaButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xff212121));
    dcaButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xff212121));
    dcaButton.setColour(juce::TextButton::textColourOnId, juce::Colour(selectedColour));
    dcaButton.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff8a8a8a));
    dcaButton.addListener(this);
    addAndMakeVisible(dcaButton);

    automixButton.setButtonText(" ");
    automixButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xff212121));
    automixButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(selectedColour));
    automixButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xff111111));
    automixButton.setColour(juce::TextButton::textColourOffId, juce::Colour(textColour));
    automixButton.addListener(this);
    addAndMakeVisible(automixButton);

    valueBox.showUnit = false;
    valueBox.setFont(juce::Font(14.0f));
    addAndMakeVisible(valueBox);
    addAndMakeVisible(fader);

    for (xButton& b : muteGroup)
    {
        b.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffff4243));
        b.setColour(juce::TextButton::textColourOnId, juce::Colour(0xffff4243));
        b.addListener(this);
        addAndMakeVisible(b);
    }

    mute.setButtonText("Mute");
    mute.setColour(juce::TextButton::buttonColourId, juce::Colour(0xffff4242));
    mute.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xff515050));
    mute.setColour(juce::TextButton::textColourOnId, juce::Colour(textColour));
    mute.setColour(juce::TextButton::textColourOffId, juce::Colour(0xffff4242));
    addAndMakeVisible(mute);

    // The bindings of a strip 0-20; an owner showing a strip above 20 re-targets it at once.
    selected = strip == selectedStrip();
    valueBox.setColour(juce::TextEditor::textColourId, juce::Colour(selected ? selectedColour : textColour));
    nameField.setParams(strip);
    if (root != nullptr)
        solo.setParamWithoutListener(root->stat->soloSwitchOf(strip));
    if (Cchannel* ch = channelOf(strip))
    {
        bindFader(ch->mix->fader);
        mute.setParam(ch->mix->on);
        if (ch->automix != nullptr)
            fader.setAmixParam(ch->automix->weight);
    }
    fader.setStereoMeter(strip >= 16);
    fader.selected = selected;
    // Setting the size last runs resized(), which places the children and hides the buttons this
    // strip does not use, overriding the addAndMakeVisible calls above.
    setSize(stripWidth, stripHeight);
}

ChannelStrip::~ChannelStrip()
{
    solo.removeListener(this);
    dcaButton.removeListener(this);
    automixButton.removeListener(this);
    for (xButton& b : muteGroup)
        b.removeListener(this);
}

// The level box and the fader must share one parameter: processMessage compares a record with
// `fader.param` alone and then refreshes both.
void ChannelStrip::bindFader(Cparam* p)
{
    valueBox.setParam(p);
    fader.setParam(p);
}

// The inverted colour ids 8-15 give the same cap as their plain ones: id 10 is drawn with
// namecolours[2].
void ChannelStrip::setCapColour(int colourId)
{
    fader.setFaderCapColour(juce::Colour(namecolours[colourId & 7]));
}

void ChannelStrip::setParams(int s)
{
    if (root == nullptr || s < 0 || s > 35)
        return;
    // The index is stored first because the helpers called below read the member, not the
    // argument.
    strip = s;
    selected = strip == selectedStrip();
    nameField.setParams(strip);
    solo.setParamWithoutListener(root->stat->soloSwitchOf(strip));
    // Cleared before the new strip is read: a strip without mute groups never sets them again, and
    // checkHardMute takes its mask from these buttons, so the old strip's groups would otherwise
    // count against the new one.
    for (xButton& b : muteGroup)
        b.setToggleState(false, juce::dontSendNotification);

    if (Cdca* dca = dcaOf(strip))
    {
        bindFader(dca->fader);
        mute.setParam(dca->on);
        setCapColour(dca->config->color->getInt());
    }
    else if (Cchannel* ch = channelOf(strip))
    {
        // A bank at or above the strip's number of sends, such as `ownFader`, falls through to the
        // strip's own fader, as does a send that is null.
        if (strip <= lastSurfaceStrip && sendOnFader < ch->mix->sends && ch->mix->send[sendOnFader] != nullptr)
            bindFader(ch->mix->send[sendOnFader]->level);
        else
            bindFader(ch->mix->fader);
        mute.setParam(ch->mix->on);
        showMuteGroups();
        setCapColour(ch->config->color->getInt());
        if (strip <= lastGroupedStrip)
            setDcaGroup();
    }

    // A re-targeted strip may have shown the selected strip before: its level box and fader mark follow the new one.
    showSelection();
    fader.setStereoMeter((strip >= 16 && strip <= lastSurfaceStrip) || strip == stripMain);
    // The automix button and display are shown from the tree: a refresh sends nothing to the mixer.
    showAutomixGroup();
    followAutomix();
    // Must come after showMuteGroups, since it reads the buttons set there.
    checkHardMute();
    // The size has not changed, but the visibility of the DCA, automix and mute-group buttons
    // depends on the strip index and is set in resized().
    resized();
    if (strip > lastSurfaceStrip)
        repaint();
}

void ChannelStrip::setSendsOnFdr()
{
    if (strip > lastSurfaceStrip || local == nullptr)
        return;
    // Stored before setParams, which picks the fader's parameter from it.
    sendOnFader = local->busmaster->getInt();
    setParams(strip);
    repaint();
}

void ChannelStrip::showMuteGroups()
{
    const Cchannel* ch = channelOf(strip);
    if (ch == nullptr || ch->grp == nullptr || ch->grp->mute == nullptr)
        return;
    // Bit k lights button k, so mask 5 lights the first and third. Setting the state without
    // notification keeps buttonClicked from running and writing the mask back.
    const int m = ch->grp->mute->getInt();
    for (int k = 0; k < numMuteGroups; ++k)
        muteGroup[static_cast<size_t>(k)].setToggleState((m & (1 << k)) != 0, juce::dontSendNotification);
}

void ChannelStrip::showAutomixGroup()
{
    const Cchannel* ch = channelOf(strip);
    if (ch == nullptr || ch->automix == nullptr)
        return;
    static const char* const groupText[3] = {" ", "X", "Y"};
    const int g = ch->automix->group->getInt();
    automixButton.setToggleState(g > 0, juce::dontSendNotification);
    // The button lights for a group above 0, and the clamp keeps the text lookup within its three
    // entries.
    automixButton.setButtonText(groupText[juce::jlimit(0, 2, g)]);
}

void ChannelStrip::followAutomix()
{
    const Cchannel* ch = channelOf(strip);
    bool show = false;
    if (ch != nullptr && ch->automix != nullptr)
    {
        const int g = ch->automix->group->getInt();
        // Membership alone is not enough: a strip in group 2 shows the controls while the Y enable
        // is on, whatever X says.
        show = g >= 1 && isOn(amixEnableOf(g));
    }
    // Runs on each automix record, so the weight is bound again only when it differs. A strip
    // without automix keeps the old binding, but its controls are hidden below.
    if (show && ch != nullptr && fader.amixParam != ch->automix->weight)
        fader.setAmixParam(ch->automix->weight);
    if (show != fader.showAmix)
    {
        fader.showAmix = show;
        fader.resized();
    }
}

void ChannelStrip::checkHardMute()
{
    // The reverse of showMuteGroups: with the first and third buttons lit, the mask is 1 | 4 = 5.
    // The buttons must therefore be up to date before this runs.
    int mask = 0;
    for (int k = 0; k < numMuteGroups; ++k)
        mask |= muteGroup[static_cast<size_t>(k)].getToggleState() ? 1 << k : 0;
    // The leading :: is needed because the member isHardMuted() hides the free function of the
    // same name.
    hardMuted = ::isHardMuted(strip, mask);
    const sMuteLook look = muteLook(root != nullptr && isOn(root->localprefs->invertmutes), hardMuted);
    mute.setButtonText(look.text);
    mute.setColour(juce::TextButton::buttonColourId, juce::Colour(look.button));
    mute.setColour(juce::TextButton::buttonOnColourId, juce::Colour(look.on));
    mute.setColour(juce::TextButton::textColourOnId, juce::Colour(look.onText));
    mute.setColour(juce::TextButton::textColourOffId, juce::Colour(look.offText));
}

void ChannelStrip::setDcaGroup()
{
    const Cchannel* ch = channelOf(strip);
    if (ch == nullptr || ch->grp == nullptr || ch->grp->dca == nullptr)
        return;
    std::array<int, 4> colours{};
    for (int n = 0; n < numDcas; ++n)
        colours[static_cast<size_t>(n)] = root->dca[n]->config->color->getInt();
    const sDcaLook look = dcaButtonLook(ch->grp->dca->getInt(), colours);
    dcaButton.setToggleState(look.on, juce::dontSendNotification);
    dcaButton.setButtonText(look.text);
    if (look.hasColours)
    {
        dcaButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(look.onColour));
        dcaButton.setColour(juce::TextButton::textColourOnId, juce::Colour(look.onText));
    }
}

void ChannelStrip::showSelection()
{
    selected = strip == selectedStrip();
    valueBox.setColour(juce::TextEditor::textColourId, juce::Colour(selected ? selectedColour : textColour));
    // A JUCE text editor applies a new text colour to text added afterwards, so the value is reset
    // after the colour is set, not before.
    valueBox.resetValue();
    fader.selected = selected;
    fader.repaint();
    repaint();
}

// ---- records

void ChannelStrip::processMessage(sMSG* msg)
{
    if (msg == nullptr || msg->kind != 'N' || root == nullptr || local == nullptr)
        return;
    const int op = msg->op;
    const void* ptr = msg->ptr;
    // Tested before the id check below, because a mute group, a DCA or a preference can change the
    // hard mute of strips other than the one the record names.
    if (op == ntDca || op == ntMutegroup || op == ntPrefs || ptr == root->localprefs->invertmutes)
        checkHardMute();

    Cchannel* ch = channelOf(strip);
    // Matched by pointer, whatever id the record carries.
    if (solo.param != nullptr && ptr == solo.param)
        solo.setValue();
    else if (ptr == root->localprefs->fdrfine)
        fader.resized();
    // The automix enables carry id 0: they concern every strip.
    else if (msg->id == strip || op == ntAmix)
    {
        switch (op)
        {
            case ntConfig:
                // A DCA reloads its name field and cap on each config record with its id, while a
                // channel looks at which parameter changed.
                if (Cdca* dca = dcaOf(strip))
                {
                    nameField.setParams(strip);
                    setCapColour(dca->config->color->getInt());
                }
                else if (ch != nullptr && ptr == ch->config->name)
                {
                    const juce::String name = juce::String::fromUTF8(ch->config->name->getStringRef());
                    // An emptied name falls back to the default strip name instead of leaving the
                    // field blank.
                    nameField.setName(name.isEmpty() ? defaultStripName(strip) : ch->config->name->getStringRef());
                }
                else if (ch != nullptr && ptr == ch->config->color)
                {
                    nameField.setColourId(ch->config->color->getInt());
                    repaint();
                    setCapColour(ch->config->color->getInt());
                }
                break;
            case ntSend:
                // Records for sends to other buses are ignored; only the parameter now on the
                // fader matters.
                if (ptr == fader.param)
                {
                    fader.resetValue();
                    valueBox.resetValue();
                }
                break;
            case ntMix:
            case ntDca:
            case ntMutegroup:
                if (ptr == mute.param)
                    mute.setValue();
                else if (ptr == fader.param)
                {
                    fader.resetValue();
                    valueBox.resetValue();
                }
                else if (strip <= lastGroupedStrip && ch != nullptr && ch->grp != nullptr)
                {
                    if (ptr == ch->grp->dca)
                        setDcaGroup();
                    else if (ptr == ch->grp->mute)
                        showMuteGroups();
                }
                // Repeated although some of these records already ran it above: showMuteGroups may
                // just have changed the buttons that supply the mask.
                checkHardMute();
                break;
            case ntAutomix:
            case ntAmix:
                if (ch != nullptr && ch->automix != nullptr)
                {
                    if (ptr == ch->automix->group)
                        showAutomixGroup();
                    else if (ptr == ch->automix->weight)
                        fader.resetAmixValue();
                    // An enable record matches neither pointer above, yet it can show or hide the
                    // fader's automix controls.
                    followAutomix();
                }
                break;
            default:
                break;
        }
    }

    // Not tied to the record's id, since both the strip losing the selection and the one gaining
    // it must redraw.
    if (op == ntLocal && ptr == local->chan->selidx)
        showSelection();
    else if (op == ntLocalprefs && ptr == root->localprefs->newdcacolor && strip <= lastGroupedStrip)
        setDcaGroup();
}

// ---- clicks

void ChannelStrip::buttonClicked(juce::Button* b)
{
    if (b == &solo)
        soloClicked();
    else if (b == &dcaButton)
        dcaClicked();
    else if (b == &automixButton)
        automixClicked();
    for (int k = 0; k < numMuteGroups; ++k)
        if (b == &muteGroup[static_cast<size_t>(k)])
            muteGroupClicked(k);
}

void ChannelStrip::soloClicked()
{
    Cparam* own = root != nullptr ? root->stat->soloSwitchOf(strip) : nullptr;
    if (own == nullptr)
        return;
    if (isOn(root->localprefs->autosel[2]))
    {
        // Read before the loop, which clears this strip's switch too. A strip that was soloed ends
        // at 0 with the rest; one that was not ends as the sole solo.
        const int v = own->getInt();
        for (Cparam* sw : root->stat->solosw)
            sw->setInt(0);
        own->setInt(1 - v);
    }
    else
        own->flip();
    // Strips from numStrips upwards can be soloed but do not become the selected strip this way.
    if (isOn(root->localprefs->autosel[0]) && strip < numStrips && local != nullptr)
        local->chan->selidx->setInt(strip);
}

void ChannelStrip::dcaClicked()
{
    Cchannel* ch = channelOf(strip);
    if (ch == nullptr || ch->grp == nullptr || ch->grp->dca == nullptr || local == nullptr)
        return;
    // A strip in one or more DCAs is taken out of them all. Otherwise banks 11-14 stand for DCAs
    // 1-4, so bank 12 writes 1 << 1 = 2, and banks up to 10 write nothing.
    const int bank = local->busmaster->getInt();
    if (ch->grp->dca->getInt() != 0)
        ch->grp->dca->setInt(0);
    else if (bank > 10)
        ch->grp->dca->setInt(1 << (bank - 11));
}

void ChannelStrip::automixClicked()
{
    Cchannel* ch = channelOf(strip);
    if (ch == nullptr || ch->automix == nullptr)
        return;
    Cparam* group = ch->automix->group;
    // X takes precedence when both enables are on. A strip already in a group leaves it whichever
    // group it is, so with X on a click turns group 2 into 0, and the next click gives 1.
    if (isOn(root->config->amixEnableX))
        group->setInt(group->getInt() == 0 ? 1 : 0);
    else if (isOn(root->config->amixEnableY))
        group->setInt(group->getInt() == 0 ? 2 : 0);
    else
        group->setInt(0);
}

void ChannelStrip::muteGroupClicked(int k)
{
    Cchannel* ch = channelOf(strip);
    if (ch == nullptr || ch->grp == nullptr || ch->grp->mute == nullptr)
        return;
    // Flips one bit and leaves the other groups alone: mask 5 becomes 7 on the second button and 1
    // on the third.
    ch->grp->mute->setInt(ch->grp->mute->getInt() ^ (1 << k));
}

// ---- look

void ChannelStrip::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    selected = strip == selectedStrip();
    g.fillAll(juce::Colours::black);
    g.setColour(juce::Colour(selected ? 0xff3e3e3e : 0xff212121));
    g.fillRect(1, 1, w - 2, h - 2);

    // In sends-on-fader mode a frame in the target bus's colour surrounds the level box and the
    // fader; it ends at y 313, just above the mute-group buttons at 315.
    if (strip <= lastSurfaceStrip && sendOnFader < ownFader && root != nullptr)
    {
        const int c = root->ch[stripFirstBus + sendOnFader]->config->color->getInt();
        g.setColour(juce::Colour(namecolours[c & 7]));
        g.drawRect(1, 66, 45, 248, 1);
    }
    else if (dcaOf(strip) != nullptr)
        g.fillAll(juce::Colour(0xff4b4b4b).withAlpha(0.4f));

    const bool isDca = dcaOf(strip) != nullptr;
    g.setColour(juce::Colour(isDca ? 0xfffffaf8 : selected ? selectedColour : textColour));
    g.setFont(numberFont);
    g.drawText(defaultStripName(strip), 0, h - 20, w, 18, juce::Justification::centred, true);

    if (selected)
    {
        g.setColour(juce::Colour(selectedColour));
        // Starting at y -1 puts the top edge outside the component, so the selection frame shows
        // on the left, right and bottom sides only.
        g.drawRect(0, -1, w, h + 1, 1);
    }
}

void ChannelStrip::resized()
{
    const int h = getHeight();
    nameField.setBounds(1, 4, 45, 30);
    solo.setBounds(2, 39, 43, 24);
    valueBox.setBounds(2, 67, 43, 19);
    valueBox.applyFontToAllText(juce::Font(14.0f));
    dcaButton.setBounds(6, 88, 16, 16);
    automixButton.setBounds(25, 88, 16, 16);
    fader.setBounds(4, 107, 40, 200);
    // Nine pixels wide at a pitch of 11, the buttons sit at x 3, 14, 25 and 36 and end at 45,
    // inside the 47-pixel strip.
    for (int k = 0; k < numMuteGroups; ++k)
        muteGroup[static_cast<size_t>(k)].setBounds(3 + 11 * k, 315, 9, 9);
    // Measured from the foot: at the height of 370 Mute spans y 326 to 350, where the strip name
    // drawn by paint begins.
    mute.setBounds(3, h - 44, 42, 24);

    dcaButton.setVisible(strip <= lastGroupedStrip);
    automixButton.setVisible(strip < numInputs);
    for (xButton& b : muteGroup)
        b.setVisible(strip <= lastGroupedStrip);
}
