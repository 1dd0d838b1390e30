// The sends page: its strip rules, both views with their layout and drawing, the tap clicks and the records that
// refresh it.
#include "pages/sends.h"

#include "controls/controlimages.h"
#include "model/os_msg.h"
#include "model/pfactory_console.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/pagecontrols.h"
#include "pages/pagelook.h"

namespace
{
// The tap texts, by tap value.
const char* const bustap_txt[sendspage::numTaps] = {"Input",     "Pre EQ",     "Post EQ",
                                                    "Pre Fader", "Post Fader", "Sub Group"};
// The send names by send 0-9, also the names shown while the bus names are off.
const char* const sends_txt[sendspage::numSends] = {"Bus 1", "Bus 2", "Bus 3", "Bus 4", "Bus 5",
                                                    "Bus 6", "FX 1",  "FX 2",  "FX 3",  "FX 4"};

// Index of the last entry in bustap_txt. setParams compares a send's tap with it to decide whether
// a bus column shows its level or its on switch.
constexpr int subGroupTap = 5;
// Lies outside the inputs 0-20, so paintBusView marks no input column while lastchn holds it.
constexpr int hiddenStrip = 31;

// The left edge of send column n (0-9) in the channel view: 60 pixels apart, the effect sends 26 further right.
int columnX(int n)
{
    // Column 5 starts at 300 and column 6 at 386 instead of 360, which leaves a gap between the
    // bus and the effect sends.
    return 60 * n + (n >= sendspage::numBusSends ? 26 : 0);
}

// Does no range check, so callers must pass an input of 0-20 and a send of 0-9 and may call it
// only once root is filled.
Cchsend* sendOf(int input, int send)
{
    return root->ch[input]->mix->send[send];
}
} // namespace

namespace sendspage
{
View viewOf(int strip)
{
    // Everything that matches neither range ends up hidden: negative numbers as well as the main
    // strip and those after it.
    if (strip >= 0 && strip < numInputs)
        return View::channel;
    if (strip >= stripFirstBus && strip < stripMain)
        return View::bus;
    return View::hidden;
}

int tapsShown(View view, int strip, int row)
{
    if (row < 0 || row >= numInputs)
        return 0;
    // The strip number plays no part here. Row 3 gets six toggles, row 7 gets five because an
    // effect send has no "Sub Group" tap, and rows 10-20 get none.
    if (view == View::channel)
        return row < numBusSends ? numTaps : (row < numSends ? numTaps - 1 : 0);
    if (view == View::bus)
        return strip < stripFirstFxsend ? numTaps : numTaps - 1;
    return 0;
}

// Both views are reduced to one pair of input and send. Strip 4 with row 2 and strip 23 with row 4
// both give input 4 and send 2, so they write the same parameter. A row outside the view, or a
// hidden page, gives an empty list and the click then writes nothing.
std::vector<Cparam*> tapTargets(int strip, int row, bool linkAll)
{
    int input = 0, send = 0;
    switch (viewOf(strip))
    {
        case View::channel:
            if (row < 0 || row >= numSends)
                return {};
            input = strip;
            send = row;
            break;
        case View::bus:
            if (row < 0 || row >= numInputs)
                return {};
            input = row;
            send = strip - stripFirstBus;
            break;
        case View::hidden:
            return {};
    }
    std::vector<Cparam*> out;
    // Linking drops the input and keeps only the send, so the list also holds the clicked input's
    // own tap.
    if (linkAll)
        for (int i = 0; i < numInputs; ++i)
            out.push_back(sendOf(i, send)->tap);
    else
        out.push_back(sendOf(input, send)->tap);
    return out;
}

juce::String sendName(int send)
{
    if (send < 0 || send >= numSends)
        return {};
    const char* name = root->ch[stripFirstBus + send]->config->name->getStringRef();
    // An empty name falls through to the fixed text, so a send without a name of its own still
    // shows a label.
    if (root->localprefs->busnames->getInt() != 0 && name[0] != 0)
        return juce::String::fromUTF8(name);
    return sends_txt[send];
}
} // namespace sendspage

ChannelSends::SendColumn::SendColumn(int n) : name(stripFirstBus + n, true, false)
{
    pagelook::styleValueBox(box);
    name.setName(sendspage::sendName(n).toRawUTF8());
    name.setColourId(0);
}

// Reads root for the pan range, the link preference and the send names, so the model must exist
// before the page is built. The widgets of a strip start hidden; setParams decides which of them a
// view needs.
ChannelSends::ChannelSends(MainContentComponent* main) : inField(main, 0), outField(main, 0), mainContentComponent(main)
{
    setName("ChannelSends");
    addChildComponent(inField);
    addChildComponent(outField);
    // All 21 rows are built although the channel view uses only ten, because the bus view needs
    // one row per input and both views share the same toggles.
    for (int r = 0; r < sendspage::numInputs; ++r)
        for (int c = 0; c < sendspage::numTaps; ++c)
        {
            juce::ToggleButton& b = tapButton(r, c);
            // Each row is its own radio group. Numbering starts at 1 because JUCE takes group 0 as
            // no group at all.
            b.setRadioGroupId(r + 1);
            b.setColour(juce::ToggleButton::textColourId, juce::Colour(pagelook::text));
            // A key never picks a tap: only text boxes take the keyboard focus.
            b.setWantsKeyboardFocus(false);
            b.addListener(this);
            addChildComponent(b);
        }
    for (int n = 0; n < sendspage::numSends; ++n)
    {
        columns[static_cast<size_t>(n)] = std::make_unique<SendColumn>(n);
        SendColumn& column = send(n);
        addChildComponent(column.box);
        addChildComponent(column.level);
        addChildComponent(column.name);
    }
    for (iButton& b : onButtons)
    {
        b.setButtonImages(controlImage("button_power_OFF_png"), controlImage("button_power_ON_png"));
        addChildComponent(b);
    }
    // Taken from the mix pan of input 0 and used for all three send pans, which have no parameter
    // yet at this point.
    const int centre = root->ch[0]->mix->pan->getNumSteps() / 2;
    for (auto& pan : pans)
    {
        pan = std::make_unique<xFader>(xFaderVertical);
        pagecontrols::styleBarFader(*pan, *this, centre);
        addChildComponent(*pan);
    }
    // In front of the right header, which it overlaps.
    linkAll.setButtonImages(controlImage("globalOff_png"), controlImage("globalOn_png"));
    linkAll.setParam(root->localprefs->sendslink);
    addAndMakeVisible(linkAll);
}

ChannelSends::~ChannelSends()
{
    for (auto& row : taps)
        for (juce::ToggleButton& b : row)
            b.removeListener(this);
}

// Every switch of strip or view goes through here. strip and view are stored together and first,
// because the layout, the drawing and the click routing all read them and rely on them matching.
void ChannelSends::setParams(int s)
{
    strip = s;
    view = sendspage::viewOf(s);
    if (view == sendspage::View::hidden)
    {
        // Forgets the last input, so a bus shown straight after a hidden page has no marked
        // column.
        lastchn = hiddenStrip;
        setVisible(false);
        repaint();
        return;
    }
    setVisible(true);
    const bool channelView = view == sendspage::View::channel;
    // The send of input r that a row stands for: the strip's send r, or in the bus view input r's send to the bus.
    const int busSend = s - stripFirstBus;
    // Strip 23 gives busSend 2, so row r then shows input r's send 2. In the channel view busSend
    // is negative and must not be used as an index.
    for (int r = 0; r < sendspage::numInputs; ++r)
    {
        const int shown = sendspage::tapsShown(view, s, r);
        for (int c = 0; c < sendspage::numTaps; ++c)
            tapButton(r, c).setVisible(c < shown);
        // The test on shown also guards the lookup: in the channel view rows 10-20 have no send,
        // and sendOf would index past the ten there.
        if (shown > 0)
            showTap(r, (channelView ? sendOf(s, r) : sendOf(r, busSend))->tap->getInt());
    }
    for (int n = 0; n < sendspage::numSends; ++n)
    {
        SendColumn& column = send(n);
        showName(n);
        showColour(n);
        column.name.setVisible(channelView || n == busSend);
        // A bus send in sub-group mode swaps its level fader and box for the on switch, so a
        // column shows one or the other. An effect send never gets an on switch.
        const bool subGroup = channelView && sendOf(s, n)->tap->getInt() >= subGroupTap;
        if (channelView && !subGroup)
        {
            column.level.setParam(sendOf(s, n)->level);
            column.level.initMeter();
            column.box.setParam(sendOf(s, n)->level);
        }
        else
        {
            // Only hiding is spelled out. The widgets were added hidden and nothing here calls
            // setVisible(true) on them, so their showing is left to the calls in the other branch.
            column.level.setVisible(false);
            column.box.setVisible(false);
        }
        if (n < sendspage::numBusSends)
        {
            iButton& on = onButton(n);
            if (subGroup)
                on.setParam(sendOf(s, n)->grpon);
            else
                on.setVisible(false);
        }
    }
    for (int p = 0; p < sendspage::numPairs; ++p)
    {
        xFader& pan = panFader(p);
        // Pair p covers sends 2p and 2p + 1, and the even one supplies the pan: link 1 stands for
        // Bus 3 and Bus 4 and uses send 2.
        if (channelView && root->config->buslink[p]->getInt() != 0)
            pan.setParam(sendOf(s, 2 * p)->pan);
        else
        {
            // Detaches the fader from the pan of the strip shown before, so it no longer stands
            // for a parameter that is not on display.
            pan.setParam(nullptr);
            pan.setVisible(false);
        }
    }
    inField.setVisible(channelView);
    outField.setVisible(channelView);
    // Only the channel view updates lastchn. Going from input 4 to a bus therefore keeps 4, and
    // paintBusView marks that column.
    if (channelView)
    {
        inField.setParams(s);
        outField.setParams(s);
        lastchn = s;
    }
    // The two views place the same toggles differently while the page keeps its size, so JUCE
    // would not call this by itself.
    resized();
    repaint();
}

void ChannelSends::showTap(int row, int value)
{
    // Turning one toggle on makes its radio group turn the others of the row off. A value outside
    // 0-5 leaves the row as it was.
    if (value >= 0 && value < sendspage::numTaps)
        tapButton(row, value).setToggleState(true, juce::dontSendNotification);
}

void ChannelSends::showName(int n)
{
    send(n).name.setName(sendspage::sendName(n).toRawUTF8());
}

void ChannelSends::showColour(int n)
{
    send(n).name.setColourId(root->ch[stripFirstBus + n]->config->color->getInt());
}

void ChannelSends::processMessage(sMSG* msg)
{
    if (msg == nullptr)
        return;
    // Meter rows are handled before the change records and end here, whichever slot they belong
    // to.
    if (const short* row = pagecontrols::meterRow(*msg))
    {
        pagecontrols::feedHeaders(*msg, inField, outField);
        // Slot 1 holds the send destinations from index 26 on: send 0 reads 26 and send 9 reads
        // 35. Hidden level faders are fed as well.
        if (msg->id == 1)
            for (int n = 0; n < sendspage::numSends; ++n)
                send(n).level.setMeter(0, row[26 + n]);
        return;
    }
    // Records are matched below by comparing parameter addresses. A null address has to go first,
    // as it could match a control that has no parameter.
    if (msg->kind != 'N' || msg->ptr == nullptr)
        return;
    const void* p = msg->ptr;
    if (p == linkAll.param)
    {
        linkAll.setValue();
        // The whole page is redrawn because paint writes "all channels" or "selected chn." from
        // this preference.
        repaint();
        return;
    }
    if (msg->op == ntLocalprefs && p == root->localprefs->busnames)
    {
        for (int n = 0; n < sendspage::numSends; ++n)
            showName(n);
        return;
    }
    // Only the destinations' own names and colours matter here; the records of other strips fall
    // through to the ntSend test and end there.
    if (msg->op == ntConfig && msg->id >= stripFirstBus && msg->id < stripMain)
    {
        const int n = msg->id - stripFirstBus;
        const Cchconfig* config = root->ch[msg->id]->config;
        if (p == config->color)
            showColour(n);
        else if (p == config->name)
            showName(n);
        return;
    }
    if (msg->op != ntSend)
        return;
    if (view == sendspage::View::channel && msg->id == strip)
    {
        for (int n = 0; n < sendspage::numSends; ++n)
        {
            Cchsend* s = sendOf(strip, n);
            if (p == s->level)
            {
                send(n).level.resetValue();
                send(n).box.resetValue();
            }
            else if (p == s->tap)
            {
                showTap(n, s->tap->getInt());
                // A bus tap can enter or leave sub-group mode, which exchanges level and on
                // switch, so the strip is set up again. Effect sends lack that tap and need only
                // the toggle.
                if (n < sendspage::numBusSends)
                    setParams(strip);
            }
        }
        for (iButton& on : onButtons)
            if (p == on.param)
                on.setValue();
        for (auto& pan : pans)
            if (p == pan->param)
                pan->resetValue();
    }
    else if (view == sendspage::View::bus)
    {
        // The record's strip number is not tested in this view, since the tap of any input may be
        // the one that changed; the address finds the row.
        const int busSend = strip - stripFirstBus;
        for (int r = 0; r < sendspage::numInputs; ++r)
            if (p == sendOf(r, busSend)->tap)
                showTap(r, sendOf(r, busSend)->tap->getInt());
    }
}

void ChannelSends::buttonClicked(juce::Button* b)
{
    // The radio group also reports the toggle it turned off; only the one turned on is the choice.
    if (!b->getToggleState())
        return;
    for (int r = 0; r < sendspage::numInputs; ++r)
        for (int c = 0; c < sendspage::numTaps; ++c)
            if (b == &tapButton(r, c))
            {
                const bool linked = root->localprefs->sendslink->getInt() != 0;
                // The toggle's column is the tap value itself: column 2 writes 2, "Post EQ". With
                // linking on, the same value goes to that send of all 21 inputs.
                for (Cparam* tap : sendspage::tapTargets(strip, r, linked))
                    tap->setInt(c);
                return;
            }
}

void ChannelSends::resized()
{
    linkAll.setBounds(870, 4, 36, 36);
    if (view == sendspage::View::bus)
    {
        send(strip - stripFirstBus).name.setBounds(4, 4, 55, 36);
        // Here the inputs run across and the taps run down: input 4 with tap 2 sits at x 205, y
        // 144.
        for (int r = 0; r < sendspage::numInputs; ++r)
            for (int c = 0; c < sendspage::numTaps; ++c)
                tapButton(r, c).setBounds(17 + 47 * r, 58 + 43 * c, 15, 15);
        return;
    }
    // Only the first ten rows are placed. The other rows keep their bus view positions, which does
    // no harm as setParams has hidden them.
    for (int n = 0; n < sendspage::numSends; ++n)
    {
        const int x = columnX(n);
        for (int c = 0; c < sendspage::numTaps; ++c)
            tapButton(n, c).setBounds(151 + x, 11 + 17 * c, 15, 15);
        SendColumn& column = send(n);
        column.name.setBounds(134 + x, 114, 46, 18);
        column.box.setBounds(132 + x, 154, 60, 17);
        column.level.setBounds(134 + x, 170, 40, 110);
        // Lies inside the area of the level fader, which works because setParams never shows both
        // for one send.
        if (n < sendspage::numBusSends)
            onButton(n).setBounds(138 + x, 204, onButton(n).imageWidth, onButton(n).imageHeight);
    }
    for (int p = 0; p < sendspage::numPairs; ++p)
        panFader(p).setBounds(147 + 120 * p, 134, 80, 19);
    inField.setBounds(headercolumn::leftBounds);
    outField.setBounds(headercolumn::rightBounds);
}

void ChannelSends::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(pagelook::background));
    if (view == sendspage::View::hidden)
        return;
    if (view == sendspage::View::bus)
        paintBusView(g);
    else
        paintChannelView(g);
    g.setColour(juce::Colour(pagelook::text));
    g.setFont(juce::Font("Arial", 12.0f, juce::Font::plain));
    g.drawText("Changes affect", 910, 4, 100, 18, juce::Justification::centredLeft, true);
    g.drawText(root->localprefs->sendslink->getInt() != 0 ? "all channels" : "selected chn.", 910, 22, 80, 18,
               juce::Justification::centredLeft, true);
}

void ChannelSends::paintChannelView(juce::Graphics& g)
{
    g.setColour(juce::Colour(pagelook::panel));
    g.fillRect(82, 3, 712, getHeight() - 6);
    g.setColour(juce::Colour(pagelook::text));
    g.setFont(juce::Font("Arial", 14.0f, juce::Font::plain));
    for (int c = 0; c < sendspage::numTaps; ++c)
    {
        g.drawText(bustap_txt[c], 84, 10 + 17 * c, 64, 17, juce::Justification::centredRight, true);
        // The right-hand labels stand beside the effect sends, so they stop before "Sub Group".
        if (c < sendspage::numTaps - 1)
            g.drawText(bustap_txt[c], 732, 10 + 17 * c, 64, 17, juce::Justification::centredLeft, true);
    }
    // Rungs between neighbouring columns of the same kind, one per tap both columns offer.
    for (int n = 0; n < sendspage::numSends - 1; ++n)
    {
        // Bus 6 and FX 1 are neighbours by number only; the gap between them stays free of rungs.
        if (n == sendspage::numBusSends - 1)
            continue;
        const int rungs = n < sendspage::numBusSends ? sendspage::numTaps : sendspage::numTaps - 1;
        for (int c = 0; c < rungs; ++c)
            g.drawHorizontalLine(18 + 17 * c, static_cast<float>(176 + columnX(n)),
                                 static_cast<float>(176 + columnX(n) + 24));
    }
    for (int n = 0; n < sendspage::numSends; ++n)
        g.drawText(sends_txt[n], 140 + columnX(n), 280, 40, 18, juce::Justification::centred, true);
    const juce::Image link = controlImage("linkIndicator_png");
    for (int p = 0; p < sendspage::numPairs; ++p)
        if (panFader(p).isVisible())
            g.drawImage(link, 177 + 120 * p, 113, 20, 20, 0, 0, link.getWidth(), link.getHeight());
}

void ChannelSends::paintBusView(juce::Graphics& g)
{
    const int taps = strip < stripFirstFxsend ? sendspage::numTaps : sendspage::numTaps - 1;
    g.setColour(juce::Colour(pagelook::panel));
    for (int c = 0; c < taps; ++c)
        g.fillRect(4, 44 + 43 * c, getWidth() - 8, 40);
    // Cuts the column of the last shown input out of the panel. Input 4 gives x 188 to 235, around
    // its toggles at 205. It has to come after the panel rows and before the labels, which it
    // would otherwise paint over.
    if (lastchn >= 0 && lastchn < sendspage::numInputs)
    {
        g.setColour(juce::Colour(pagelook::background));
        g.fillRect(47 * lastchn, 44, 47, getHeight() - 40);
    }
    g.setColour(juce::Colour(pagelook::text));
    g.setFont(juce::Font("Arial", 14.0f, juce::Font::bold));
    for (int c = 0; c < taps; ++c)
        g.drawText(bustap_txt[c], 15, 43 + 43 * c, 70, 17, juce::Justification::centredLeft, true);
}
