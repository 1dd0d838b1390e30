// The main output page: its strip rules, its widgets bound to the shown strip, the group clicks and the records that
// refresh it.
#include "pages/output.h"

#include "controls/colours.h"
#include "controls/controlimages.h"
#include "model/os_msg.h"
#include "model/pfactory_console.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/pagecontrols.h"
#include "pages/pagelook.h"

namespace outputpage
{
// Both setParams and paint ask this function, so the visible widgets and the painted panels agree.
// A strip below 0 or above the main LR gets all flags false. Strip 28, an effect send, gets only
// page and groups; strip 31, the main LR, gets page, pan and lrPanel.
Shown shownFor(int strip)
{
    Shown s{};
    if (strip < 0 || strip > stripMain)
        return s;
    const bool fxSend = strip >= stripFirstFxsend && strip < stripMain;
    s.page = true;
    s.mainLr = strip < stripFirstFxsend;
    s.pan = !fxSend;
    s.automix = strip < numInputs;
    s.groups = strip < stripMain;
    s.lrPanel = !fxSend;
    return s;
}

// The result has at most one bit set, whatever the mask held before. With mask 2, a click on n = 2
// gives 4, and a click on n = 1 gives 0.
int dcaAfterClick(int mask, int n)
{
    const int bit = 1 << n;
    return (mask & bit) != 0 ? 0 : bit;
}

// Other groups keep their bits: with mask 5, n = 0 gives 4 and n = 1 gives 7.
int muteAfterClick(int mask, int n)
{
    return mask ^ (1 << n);
}

// X and Y exclude each other because one number holds the group: from 1, a click on Y gives 2 and
// a second click on X gives 0.
int automixAfterClick(int current, int group)
{
    return current == group ? 0 : group;
}

// Group 0 matches neither side, so a channel outside both groups never runs the meter.
bool automixMeterRuns(int group, bool xEnabled, bool yEnabled)
{
    return (group == 1 && xEnabled) || (group == 2 && yEnabled);
}

// The mask with 15 keeps the index inside the sixteen ids, and c - 8 brings the inverted half back
// to the same eight colours. Id 10 gives namecolours[2] as text on black, while id 2 gives black
// text on namecolours[2].
DcaColours dcaColours(int colour)
{
    const int c = colour & 15;
    if (c <= 7)
        return {namecolours[c], c == 0 ? 0xff808080u : 0xff000000u};
    return {c == 8 ? 0xff808080u : 0xff000000u, namecolours[c - 8]};
}
} // namespace outputpage

namespace
{
// The strip classes the page's texts are drawn for, as bits.
constexpr unsigned channels = 1;    // 0-15
constexpr unsigned otherStrips = 2; // returns and buses, 16-26
constexpr unsigned fxSends = 4;     // 27-30
constexpr unsigned mainLr = 8;      // 31

// Does no range check of its own: a negative strip would count as a channel and one above 31 as
// the main LR. paint leaves before this call for such strips.
unsigned classOf(int strip)
{
    if (strip < numInputs)
        return channels;
    if (strip < stripFirstFxsend)
        return otherStrips;
    return strip < stripMain ? fxSends : mainLr;
}

struct Label
{
    pagelook::PageText text;
    unsigned classes;
};

using pagelook::centred;
using pagelook::left;
using pagelook::Weight;
// Each text is drawn when its class bits include the shown strip's class. "Balance" and "Panorama"
// share one position, so their classes must stay disjoint or they would be drawn over each other.
const Label labels[] = {
    {{"Main Output", 206, 16, 122, centred, Weight::title}, channels | otherStrips | mainLr},
    {{"Group Assignments", 546, 16, 140, centred, Weight::title}, channels | otherStrips | fxSends | mainLr},
    {{"DCA", 452, 70, 60, centred, Weight::title}, channels | otherStrips | fxSends},
    {{"Mute", 522, 70, 60, centred, Weight::title}, channels | otherStrips | fxSends},
    {{"Group", 452, 84, 60, centred, Weight::title}, channels | otherStrips | fxSends},
    {{"Group", 522, 84, 60, centred, Weight::title}, channels | otherStrips | fxSends},
    {{"Auto Mix", 662, 70, 80, centred, Weight::title}, channels},
    {{"Balance", 236, 124, 100, left, Weight::label}, mainLr},
    {{"Main Stereo", 232, 56, 120, left, Weight::label}, channels | otherStrips},
    {{"Panorama", 236, 124, 100, left, Weight::label}, channels | otherStrips},
    {{"Assign", 662, 98, 80, centred, Weight::label}, channels},
    {{"Weight", 650, 274, 60, left, Weight::label}, channels},
    {{"GR", 728, 274, 40, left, Weight::label}, channels},
};

const char* const groupNumbers[ChannelOutput::numGroups] = {"1", "2", "3", "4"};

// Gives null for a missing tree or a strip out of range, so callers test the result before
// following its members.
Cchannel* stripNode(int strip)
{
    return root != nullptr && strip >= 0 && strip < numStrips ? root->ch[strip] : nullptr;
}
} // namespace

ChannelOutput::ChannelOutput(MainContentComponent* main)
    : inField(main, 0), outField(main, 0), mainContentComponent(main)
{
    setName("ChannelOutput");
    mainLrButton.setButtonImages(controlImage("LRButtonOff_png"), controlImage("LRButtonOn_png"));
    addAndMakeVisible(mainLrButton);

    // The parameter tree must exist before the page is built, since strip 0 is followed here
    // without a check. Its parameters are only a first binding; setParams replaces them with those
    // of the shown strip.
    Cchmix* mix0 = root->ch[0]->mix;
    pagecontrols::styleBarFader(panFader, *this, mix0->pan->getNumSteps() / 2);
    panFader.setParam(mix0->pan);
    addAndMakeVisible(panFader);
    pagelook::styleValueBox(panBox);
    addAndMakeVisible(panBox);

    addAndMakeVisible(weightScale);
    pagecontrols::styleValueFader(weightFader);
    weightFader.setParam(root->ch[0]->automix->weight);
    addAndMakeVisible(weightFader);
    automixMeter.setBackgroundDark(true);
    addAndMakeVisible(automixMeter);
    pagelook::styleValueBox(weightBox);
    addAndMakeVisible(weightBox);

    pagelook::styleGroupButton(automixX, "X");
    pagelook::styleGroupButton(automixY, "Y");
    for (gButton* b : {&automixX, &automixY})
    {
        b->addListener(this);
        addAndMakeVisible(*b);
    }
    for (int n = 0; n < numGroups; ++n)
    {
        gButton& dca = dcaButtons[static_cast<size_t>(n)];
        pagelook::styleGroupButton(dca, groupNumbers[n]);
        dca.addListener(this);
        addAndMakeVisible(dca);
        xButton& mute = muteButtons[static_cast<size_t>(n)];
        mute.setButtonText(groupNumbers[n]);
        // The mute buttons' on text colour is fixed here, while the DCA buttons' colours follow
        // the tree through showDcaColour.
        mute.setColour(juce::TextButton::textColourOnId, juce::Colour(0xffff4242));
        mute.addListener(this);
        addAndMakeVisible(mute);
    }
    addAndMakeVisible(inField);
    addAndMakeVisible(outField);
    // Child positions do not depend on the page's size, so they can be set now, before a parent
    // has sized the page.
    resized();
}

ChannelOutput::~ChannelOutput()
{
    // The buttons are members, so they still exist while the destructor body runs.
    automixX.removeListener(this);
    automixY.removeListener(this);
    for (int n = 0; n < numGroups; ++n)
    {
        dcaButtons[static_cast<size_t>(n)].removeListener(this);
        muteButtons[static_cast<size_t>(n)].removeListener(this);
    }
}

void ChannelOutput::setParams(int s)
{
    // Stored first because showAutomixGroup and showGroupMasks read the member, not the argument.
    // It is stored for a hidden page too, so getStrip still reports the selection.
    strip = s;
    const outputpage::Shown shown = outputpage::shownFor(s);
    Cchannel* ch = stripNode(s);
    if (!shown.page || ch == nullptr)
    {
        setVisible(false);
        repaint();
        return;
    }
    setVisible(true);
    inField.setParams(s);
    outField.setParams(s);

    // Parts the strip does not have are bound to null, so processMessage cannot match them with a
    // record. For strip 28 both the switch and the pan are unbound.
    mainLrButton.setParam(shown.mainLr ? ch->mix->lr : nullptr);
    mainLrButton.setVisible(shown.mainLr);
    panFader.setParam(shown.pan ? ch->mix->pan : nullptr);
    panBox.setParam(shown.pan ? ch->mix->pan : nullptr);
    panFader.setVisible(shown.pan);
    panBox.setVisible(shown.pan);

    if (shown.automix)
    {
        showAutomixGroup();
        weightFader.setParam(ch->automix->weight);
        weightBox.setParam(ch->automix->weight);
        // Clears the reading left by the previously shown strip.
        automixMeter.initMeter();
    }
    else
    {
        weightFader.setParam(nullptr);
        weightBox.setParam(nullptr);
    }
    const std::initializer_list<juce::Component*> automixWidgets = {&automixX,  &automixY,    &weightFader,
                                                                    &weightBox, &weightScale, &automixMeter};
    for (juce::Component* c : automixWidgets)
        c->setVisible(shown.automix);
    for (int n = 0; n < numGroups; ++n)
    {
        dcaButtons[static_cast<size_t>(n)].setVisible(shown.groups);
        muteButtons[static_cast<size_t>(n)].setVisible(shown.groups);
        // The colour belongs to the DCA and not to the strip, so it is loaded even when the
        // buttons are hidden.
        showDcaColour(n);
    }
    // The group buttons show the tree's memberships; a bind sends nothing to the mixer.
    if (shown.groups)
    {
        showGroupMasks(ch->grp->dca);
        showGroupMasks(ch->grp->mute);
    }
    repaint();
}

// Meter rows are dealt with first and end the call. Change records are then matched by the address
// of the parameter they carry: against the bound widgets, then against the strip's group
// parameters, and last against the DCA colours.
void ChannelOutput::processMessage(sMSG* msg)
{
    if (msg == nullptr)
        return;
    if (const short* row = pagecontrols::meterRow(*msg))
    {
        pagecontrols::feedHeaders(*msg, inField, outField);
        if (msg->id == 7)
        {
            const Cchannel* ch = stripNode(strip);
            // The range and null tests must come before the automix reads and also guard
            // row[strip]. When the channel's group is not enabled, the meter is reset on each
            // slot-7 record, so it does not freeze at an old value.
            const bool runs =
                strip < numInputs && ch != nullptr &&
                outputpage::automixMeterRuns(ch->automix->group->getInt(), root->config->amixEnableX->getInt() > 0,
                                             root->config->amixEnableY->getInt() > 0);
            if (runs)
                automixMeter.setMeter(0, row[strip]);
            else
                automixMeter.initMeter();
        }
        // A meter record's pointer leads to a row of values, so it must not go on to the parameter
        // comparisons below.
        return;
    }
    // With ptr known to be non-null, widgets bound to null cannot match in the comparisons that
    // follow.
    if (msg->kind != 'N' || msg->ptr == nullptr)
        return;
    const void* p = msg->ptr;
    if (p == mainLrButton.param)
        mainLrButton.setValue();
    else if (p == panFader.param)
    {
        // Fader and box show the same parameter, so one record refreshes both.
        panFader.resetValue();
        panBox.resetValue();
    }
    if (p == weightFader.param)
    {
        weightFader.resetValue();
        weightBox.resetValue();
        return;
    }
    const Cchannel* ch = stripNode(strip);
    if (ch != nullptr && msg->id == strip)
    {
        // The strip test comes before ch->automix is followed, as only input channels show an
        // automix group.
        if (msg->op == ntAutomix && strip < numInputs && p == ch->automix->group)
            showAutomixGroup();
        if (msg->op == ntMix && strip < stripMain && (p == ch->grp->dca || p == ch->grp->mute))
            showGroupMasks(static_cast<const Cparam*>(p));
    }
    // Stands outside the strip test above because a DCA's colour record concerns the buttons
    // whichever strip is shown.
    if (msg->op == ntConfig)
        for (int n = 0; n < numGroups; ++n)
            if (p == root->dca[n]->config->color)
                showDcaColour(n);
}

// Callers make sure the strip is an input channel. Group 0 lights neither button, and
// dontSendNotification keeps the refresh from reaching buttonClicked and writing the group again.
void ChannelOutput::showAutomixGroup()
{
    const int group = root->ch[strip]->automix->group->getInt();
    automixX.setToggleState(group == 1, juce::dontSendNotification);
    automixY.setToggleState(group == 2, juce::dontSendNotification);
}

// p must be the shown strip's DCA or mute mask: its address picks the row of buttons, and anything
// but the DCA mask goes to the mute row. Mask 5 lights buttons 1 and 3.
void ChannelOutput::showGroupMasks(const Cparam* p)
{
    const int mask = p->getInt();
    for (int n = 0; n < numGroups; ++n)
    {
        const auto i = static_cast<size_t>(n);
        juce::Button& b = p == root->ch[strip]->grp->dca ? static_cast<juce::Button&>(dcaButtons[i])
                                                         : static_cast<juce::Button&>(muteButtons[i]);
        b.setToggleState((mask & (1 << n)) != 0, juce::dontSendNotification);
    }
}

void ChannelOutput::showDcaColour(int dca)
{
    const outputpage::DcaColours c = outputpage::dcaColours(root->dca[dca]->config->color->getInt());
    gButton& b = dcaButtons[static_cast<size_t>(dca)];
    b.setColour(juce::TextButton::buttonOnColourId, juce::Colour(c.buttonOn));
    b.setColour(juce::TextButton::textColourOnId, juce::Colour(c.textOn));
}

// Writes only the parameter. The toggle states are set by showAutomixGroup and showGroupMasks when
// processMessage receives the change record, so the buttons follow the tree and not the click.
void ChannelOutput::buttonClicked(juce::Button* b)
{
    Cchannel* ch = stripNode(strip);
    if (ch == nullptr)
        return;
    if ((b == &automixX || b == &automixY) && strip < numInputs)
    {
        Cparam* group = ch->automix->group;
        group->setInt(outputpage::automixAfterClick(group->getInt(), b == &automixX ? 1 : 2));
        return;
    }
    // The main LR has no DCA or mute membership, so nothing below may write for it.
    if (strip >= stripMain)
        return;
    for (int n = 0; n < numGroups; ++n)
    {
        if (b == &dcaButtons[static_cast<size_t>(n)])
            ch->grp->dca->setInt(outputpage::dcaAfterClick(ch->grp->dca->getInt(), n));
        else if (b == &muteButtons[static_cast<size_t>(n)])
            ch->grp->mute->setInt(outputpage::muteAfterClick(ch->grp->mute->getInt(), n));
    }
}

void ChannelOutput::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(pagelook::background));
    const outputpage::Shown shown = outputpage::shownFor(strip);
    if (!shown.page)
        return;
    g.setColour(juce::Colour(pagelook::panel));
    // For an effect send the left area stays in the background colour, and only the group panel is
    // filled.
    if (shown.lrPanel)
        g.fillRect(82, 3, 354, getHeight() - 6);
    g.fillRect(440, 3, 354, getHeight() - 6);
    const unsigned shownClass = classOf(strip);
    for (const Label& l : labels)
        if ((l.classes & shownClass) != 0)
            pagelook::drawPageText(g, l.text);
}

void ChannelOutput::resized()
{
    mainLrButton.setBounds(250, 78, 24, 24);
    panBox.setBounds(240, 150, 43, 19);
    panFader.setBounds(154, 174, 215, 60);
    weightScale.setBounds(652, 164, 47, 106);
    // The fader reaches 4 pixels past the scale at both ends: 160 to 274 against 164 to 270.
    weightFader.setBounds(652, 160, 32, 114);
    automixMeter.setBounds(720, 168, 42, 102);
    weightBox.setBounds(642, 144, 62, 17);
    automixX.setBounds(656, 110, 24, 24);
    automixY.setBounds(724, 110, 24, 24);
    for (int n = 0; n < numGroups; ++n)
    {
        dcaButtons[static_cast<size_t>(n)].setBounds(470, 110 + 34 * n, 24, 24);
        muteButtons[static_cast<size_t>(n)].setBounds(540, 110 + 34 * n, 24, 24);
    }
    inField.setBounds(headercolumn::leftBounds);
    outField.setBounds(headercolumn::rightBounds);
}
