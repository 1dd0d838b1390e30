// The network setup pages: the rules of `lanrules`, and `LanSetup`'s components, layout, edits, APPLY and CANCEL.
#include "utility/lansetup.h"

#include "controls/colours.h"
#include "link/OscCom.h"
#include "link/OscSubscription.h"
#include "link/netif.h"
#include "model/os_msg.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "utility/connectpage.h"
#include "utility/setuppage.h"

#include <cstring>

namespace lanrules
{
namespace
{
// The network groups of the preferences, in the order they are written.
const char* const networkGroups[] = {"lan", "ap", "is"};

// Groups positions 2, 3 and 4, which share the same key rule and the same need for a full apply.
// OPEN, WEP and a value outside the enum give false.
bool isWpa(int security)
{
    return security == secWpa || security == secWpa2 || security == secWpa3;
}

// Counts decoded characters, not bytes: a key of 8 letters of which one is an accented letter
// takes 9 bytes in UTF-8 but counts as 8. The key limits are meant in this unit.
int characterCount(const Cparam& p)
{
    return juce::String::fromUTF8(p.getStringRef()).length();
}

// Walks two trees in step, pairing children by position rather than by name, so both must have the
// same shape, as the same group of two `Cprefs` has. The walk stops at the first difference and
// ends when either child list does; two nodes without children count as equal.
bool sameValues(Cnode* a, Cnode* b)
{
    if (a->isParam() && b->isParam())
    {
        const auto* pa = static_cast<const Cparam*>(a);
        const auto* pb = static_cast<const Cparam*>(b);
        // Texts are compared by content, since the two trees hold separate parameters; for every
        // other law the integer value decides.
        if (pa->lawType() == ntString)
            return std::strcmp(pa->getStringRef(), pb->getStringRef()) == 0;
        return pa->getInt() == pb->getInt();
    }
    for (Cnode *ca = a->firstChild(), *cb = b->firstChild(); ca != nullptr && cb != nullptr;
         ca = ca->nextSibling(), cb = cb->nextSibling())
        if (!sameValues(ca, cb))
            return false;
    return true;
}

// Looks for the parameter itself by address. Two octets that both hold 168 stay distinct, which a
// comparison by value would mix up.
bool isOneOf(const Cparam* p, Cparam* const* params, int count)
{
    for (int k = 0; k < count; ++k)
        if (p == params[k])
            return true;
    return false;
}
} // namespace

// The count is a cut-off, not a set: `resized()` shows the buttons with an index below it. 2
// therefore leaves OPEN and WEP, and 4 ends at WPA2. A security type can be withheld this way only
// from the end of the list.
int securityButtonCount(int page, bool newHardware)
{
    switch (page)
    {
        case wlanPage:
            return newHardware ? 5 : 4;
        case accessPointPage:
            return newHardware ? 4 : 2;
        default:
            return 0;
    }
}

const char* credentialsRefusal(int page, const Cprefs& copy)
{
    // On the LAN page these three pick the access point's parameters, but the next test returns
    // before any of them is read.
    const Cparam* security = page == wlanPage ? copy.isSecurity : copy.apSecurity;
    const Cparam* ssid = page == wlanPage ? copy.isSsid : copy.apSsid;
    const Cparam* key = page == wlanPage ? copy.isKey : copy.apKey;
    if (page == lanPage || (page == wlanPage && security->getInt() == secOpen))
        return nullptr;
    // This comes before the key checks, so when both the SSID and the key are unfit the box names
    // the SSID. An open access point gets this far too and then passes, because neither key rule
    // applies to OPEN.
    if (ssid->getStringRef()[0] == '\0')
        return emptySsidTitle;
    // The length must match exactly: 12 and 14 characters are both refused.
    if (security->getInt() == secWep && characterCount(*key) != wepKeyLength)
        return wepKeyTitle;
    // This is a lower bound: 7 characters are refused and 8 pass. The upper limit comes from the
    // key box, which takes at most `keyLength` characters.
    if (isWpa(security->getInt()) && characterCount(*key) < minimumWpaKeyLength)
        return wpaKeyTitle;
    return nullptr;
}

// Both address sets are tested whatever the page, because a full apply reads both back into the
// copy. A bad WLAN address therefore also stops an APPLY on the LAN page.
bool addressTextsValid(const Csetnetwork& network)
{
    for (int g = 0; g < Csetnetwork::numIpGroups; ++g)
        if (!parseDottedIpv4(network.lanip[g]->getStringRef()) || !parseDottedIpv4(network.isip[g]->getStringRef()))
            return false;
    return true;
}

// Must be asked before the copy is written to the mixer, since it compares the two. On the LAN
// page, DHCP (1) on both sides gives false and the group copy is enough; DHCP Server (2) against
// DHCP (1) gives true. STATIC gives true even when unchanged, as the typed addresses may be new.
bool needsFullApply(int page, const Cprefs& copy, const Cprefs& mixer)
{
    // Must stay the index of "STATIC" in `modeCaptions`, because a click stores the button's index
    // as the mode.
    constexpr int staticMode = 0;
    switch (page)
    {
        case lanPage:
            return copy.lanMode->getInt() == staticMode || copy.lanMode->getInt() != mixer.lanMode->getInt();
        case wlanPage:
            return isWpa(copy.isSecurity->getInt()) || copy.isMode->getInt() == staticMode ||
                   copy.isMode->getInt() != mixer.isMode->getInt() ||
                   copy.isSecurity->getInt() != mixer.isSecurity->getInt();
        default:
            return true;
    }
}

// Ends at the first group that differs. A group that either side lacks is skipped and does not
// count as a difference.
bool networkDiffers(Cprefs& copy, Cprefs& mixer)
{
    for (const char* group : networkGroups)
    {
        Cnode* a = copy.locateChild(group);
        Cnode* b = mixer.locateChild(group);
        if (a != nullptr && b != nullptr && !sameValues(a, b))
            return true;
    }
    return false;
}

// All three groups are copied, whichever page asks for it. A group missing on either side is left
// as it is.
void copyNetworkGroups(Cprefs& to, Cprefs& from)
{
    for (const char* group : networkGroups)
    {
        Cnode* target = to.locateChild(group);
        Cnode* source = from.locateChild(group);
        if (target != nullptr && source != nullptr)
            target->copy(source);
    }
}

// Compares addresses with the mixer's own parameters, so a change in the working copy, whose
// parameters are other objects, gives `none`. `changed` is never dereferenced.
Tfollow followOf(int page, const Cprefs& mixer, const Cparam* changed)
{
    if (changed == nullptr)
        return Tfollow::none;
    switch (page)
    {
        case wlanPage:
            if (changed == mixer.isSsid)
                return Tfollow::ssid;
            if (changed == mixer.isKey)
                return Tfollow::key;
            // Security, mode and address values affect more than one text box: which buttons are
            // lit, whether the key row shows, and the dotted address texts. Copying the single
            // parameter would leave those behind.
            if (changed == mixer.isSecurity || changed == mixer.isMode ||
                isOneOf(changed, mixer.isIp, Cprefs::numIpOctets))
                return Tfollow::whole;
            return Tfollow::none;
        case accessPointPage:
            if (changed == mixer.apSsid)
                return Tfollow::ssid;
            if (changed == mixer.apKey)
                return Tfollow::key;
            return changed == mixer.apSecurity || changed == mixer.apChannel ? Tfollow::whole : Tfollow::none;
        default:
            return changed == mixer.lanMode || isOneOf(changed, mixer.lanIp, Cprefs::numIpOctets) ? Tfollow::whole
                                                                                                  : Tfollow::none;
    }
}
} // namespace lanrules

namespace
{
using lanrules::accessPointPage;
using lanrules::lanPage;
using lanrules::wlanPage;

// The index is the stored mode: a click on "DHCP" writes 1. Reordering the captions would change
// what is written to the preferences.
const char* const modeCaptions[3] = {"STATIC", "DHCP", "DHCP Server"};
// The order must follow `Tsecurity`, for the same reason: the button's index is stored as the
// security value.
const char* const securityCaptions[LanSetup::maxSecurityButtons] = {"OPEN", "WEP", "WPA", "WPA2", "WPA3"};
const char* const addressNames[3] = {"IP Address", "Subnet Mask", "Gateway"};
constexpr const char* addressCharacters = "0123456789.";
constexpr int addressLength = 16;
constexpr int ssidLength = 32;
constexpr int keyLength = 64;

struct sLabel
{
    const char* text;
    int x, y;
};

const char* const titles[LanSetup::numModes] = {"LAN Settings:", "WLAN Settings:", "Access Point Settings:"};
const int titleWidths[LanSetup::numModes] = {200, 200, 220};
// Each label's y lies 4 above the control that `resized()` places beside it: "LAN Mode" at 56 for
// buttons at 60, "IP Address" at 96 for a box at 100. The WLAN and access point tables follow the
// same offset, so a row must be moved in both places.
const sLabel lanLabels[] = {
    {"LAN Mode", 70, 56}, {"IP Address", 70, 96}, {"Subnet Mask", 70, 136}, {"Gateway", 70, 176}};
const sLabel wlanLabels[] = {{"Security", 80, 56},    {"SSID", 80, 96},         {"Mode", 80, 176},
                             {"IP Address", 80, 216}, {"Subnet Mask", 80, 256}, {"Gateway", 80, 296}};
const sLabel apLabels[] = {{"Security", 80, 56}, {"SSID", 80, 96}, {"WLAN Channel", 80, 176}};
// Kept out of the tables because `paint()` draws it only while the security is not OPEN.
constexpr sLabel keyLabel = {"KEY", 80, 136};

juce::Font boxFont()
{
    return juce::Font("Arial", 16.0f, juce::Font::plain);
}

void caption(xButton& b, const char* text)
{
    b.setButtonText(text);
    b.setName(text);
}

void drawLabel(juce::Graphics& g, const sLabel& label)
{
    setuppage::drawLabel(g, label.text, label.x, label.y);
}

template <size_t N> void drawLabels(juce::Graphics& g, const sLabel (&labels)[N])
{
    for (const sLabel& l : labels)
        drawLabel(g, l);
}
} // namespace

// The mode indexes `titles` and `titleWidths`, so it is clamped first: -1 becomes 0 and 7 becomes
// 2. Most children are added hidden, and `resized()` decides which of them this page shows.
LanSetup::LanSetup(int m) : mode(juce::jlimit(0, numModes - 1, m))
{
    setName("LanSetup " + juce::String(mode));

    for (size_t k = 0; k < addressBoxes.size(); ++k)
    {
        xTextbox& box = addressBoxes[k];
        box.setName(addressNames[k]);
        // The boxes edit dotted texts, not the numeric octets of the copy. A typed address
        // therefore reaches the copy only when `apply()` reads the texts back. The access point
        // page has no addresses and leaves its boxes unbound.
        if (local != nullptr && mode != accessPointPage)
            box.setParam(mode == lanPage ? local->setup->network->lanip[k] : local->setup->network->isip[k]);
        box.setRestrictions(addressLength, addressCharacters, false);
        addChildComponent(box);
    }
    for (size_t k = 0; k < modeButtons.size(); ++k)
    {
        caption(modeButtons[k], modeCaptions[k]);
        modeButtons[k].addListener(this);
        addChildComponent(modeButtons[k]);
    }
    for (size_t k = 0; k < securityButtons.size(); ++k)
    {
        caption(securityButtons[k], securityCaptions[k]);
        securityButtons[k].addListener(this);
        addChildComponent(securityButtons[k]);
    }

    ssidBox.setName("SSID");
    keyBox.setName("KEY");
    // On the LAN page `ssidParam()` and `keyParam()` return null, so both boxes stay unbound
    // there.
    if (mode != lanPage)
    {
        ssidBox.setParam(ssidParam());
        keyBox.setParam(keyParam());
    }
    ssidBox.setRestrictions(ssidLength, nullptr, false);
    keyBox.setRestrictions(keyLength, nullptr, false);
    keyBox.setPasswordCharacter(maskCharacter);
    addChildComponent(ssidBox);
    addChildComponent(keyBox);

    // Unbound, the tick box keeps its own state.
    showPassword.setClickingTogglesState(true);
    showPassword.addListener(this);
    addChildComponent(showPassword);

    // Ids start at 1 because the combo box uses 0 for "nothing selected"; the id is also the
    // channel number that gets stored.
    for (int id = 1; id <= numChannels; ++id)
        channelBox.addItem("Channel " + juce::String(id), id);
    // The arrow keys would move the choice and the module's tab keys stop here: only text boxes take the focus.
    channelBox.setWantsKeyboardFocus(false);
    channelBox.setColour(juce::ComboBox::backgroundColourId, juce::Colour(0xff515050));
    channelBox.setColour(juce::ComboBox::outlineColourId, juce::Colour(palette::accent));
    channelBox.setColour(juce::ComboBox::textColourId, juce::Colour(palette::text));
    channelBox.setColour(juce::ComboBox::arrowColourId, juce::Colour(palette::text));
    channelBox.addListener(this);
    addChildComponent(channelBox);

    caption(cancelButton, "CANCEL");
    // The "on" text colour is used because `showApplyState()` toggles the button on while there is
    // something to apply, which makes the caption light up.
    cancelButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xffffff00));
    caption(applyButton, "APPLY");
    applyButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xff00ff00));
    for (xButton* b : {&cancelButton, &applyButton})
    {
        b->addListener(this);
        addAndMakeVisible(*b);
    }
    showApplyState();
}

LanSetup::~LanSetup()
{
    channelBox.removeListener(this);
}

// The three pages share this one working copy, so edits made on one tab are seen by the others. It
// is null without the local tree, and callers have to test for that.
Cprefs* LanSetup::copy() const
{
    return local != nullptr ? local->setup->prefs : nullptr;
}

// Null on the access point page as well, which has no mode; there the mode buttons all stay off
// and a click on one would write nothing.
Cparam* LanSetup::modeParam() const
{
    Cprefs* c = copy();
    if (c == nullptr)
        return nullptr;
    return mode == lanPage ? c->lanMode : mode == wlanPage ? c->isMode : nullptr;
}

Cparam* LanSetup::securityParam() const
{
    Cprefs* c = copy();
    if (c == nullptr || mode == lanPage)
        return nullptr;
    return mode == wlanPage ? c->isSecurity : c->apSecurity;
}

Cparam* LanSetup::ssidParam() const
{
    Cprefs* c = copy();
    if (c == nullptr || mode == lanPage)
        return nullptr;
    return mode == wlanPage ? c->isSsid : c->apSsid;
}

Cparam* LanSetup::keyParam() const
{
    Cprefs* c = copy();
    if (c == nullptr || mode == lanPage)
        return nullptr;
    return mode == wlanPage ? c->isKey : c->apKey;
}

// A page without a security parameter counts as OPEN, which keeps the key row hidden.
int LanSetup::security() const
{
    const Cparam* p = securityParam();
    return p != nullptr ? p->getInt() : lanrules::secOpen;
}

// The values come from the parameters, not from the last click, so a refused or cancelled edit
// shows correctly. Nothing is notified, otherwise setting the toggles could run the click handling
// again. A null parameter turns the whole row off.
void LanSetup::showChoices()
{
    const Cparam* m = modeParam();
    for (size_t k = 0; k < modeButtons.size(); ++k)
        modeButtons[k].setToggleState(m != nullptr && m->getInt() == static_cast<int>(k), juce::dontSendNotification);
    const Cparam* s = securityParam();
    for (size_t k = 0; k < securityButtons.size(); ++k)
        securityButtons[k].setToggleState(s != nullptr && s->getInt() == static_cast<int>(k),
                                          juce::dontSendNotification);
}

// Compares all three groups, not just this page's, so an edit on the WLAN tab can enable APPLY on
// the LAN tab too. Without either tree both buttons are disabled.
void LanSetup::showApplyState()
{
    const bool differs = root != nullptr && copy() != nullptr && lanrules::networkDiffers(*copy(), *root->prefs);
    for (xButton* b : {&cancelButton, &applyButton})
    {
        b->setEnabled(differs);
        b->setToggleState(differs, juce::dontSendNotification);
    }
}

// The condition must match the one in `paint()`, which draws the KEY label and the length hint. A
// caller that changes the security therefore has to repaint as well.
void LanSetup::showKey()
{
    const bool shown = mode != lanPage && security() != lanrules::secOpen;
    keyBox.setVisible(shown);
    showPassword.setVisible(shown);
}

void LanSetup::paint(juce::Graphics& g)
{
    // Repeated at each paint, so a value changed by other means than a click shows its button with
    // the next repaint.
    showChoices();
    setuppage::paintPanel(g, *this, titles[mode], 50, titleWidths[mode]);
    if (mode == lanPage)
        drawLabels(g, lanLabels);
    else if (mode == wlanPage)
        drawLabels(g, wlanLabels);
    else
        drawLabels(g, apLabels);
    if (mode != lanPage && security() != lanrules::secOpen)
    {
        drawLabel(g, keyLabel);
        // The numbers in the two hints repeat `wepKeyLength` and `minimumWpaKeyLength` and must be
        // changed with them.
        g.drawText(security() == lanrules::secWep ? "(exactly 13 char.)" : "(minimum 8 char.)", 200, 158, 200, 20,
                   juce::Justification::centredRight);
    }
}

// Does more than layout: it rereads each box from its parameter and sets what is visible.
// `wholeRefresh()` relies on this to show new values although the size has not changed.
void LanSetup::resized()
{
    for (xTextbox* box : {&addressBoxes[0], &addressBoxes[1], &addressBoxes[2], &ssidBox, &keyBox})
    {
        box->setFont(boxFont());
        // `setFont` affects only text entered later; this call restyles the text already in the
        // box.
        box->applyFontToAllText(boxFont());
    }
    for (xTextbox& box : addressBoxes)
        box.resetValue();
    // The copy may have been refreshed from the mixer (a tab change does that): the boxes show what it now holds.
    ssidBox.resetValue();
    keyBox.resetValue();

    const bool newHardware = local != nullptr && local->setup->network->hwvers[1]->getInt() != 0;
    const int securityCount = lanrules::securityButtonCount(mode, newHardware);
    for (int k = 0; k < maxSecurityButtons; ++k)
    {
        // Steps of 70 with a width of 60 leave gaps of 10: the fifth button (k = 4) starts at 480
        // and ends at 540. Buttons past the count are placed too, but hidden.
        securityButtons[static_cast<size_t>(k)].setBounds(200 + 70 * k, 60, 60, 26);
        securityButtons[static_cast<size_t>(k)].setVisible(k < securityCount);
    }

    // The LAN page has no SSID and KEY rows, so its addresses start at 100, 140 and 180; on the
    // WLAN page they follow the mode row at 220, 260 and 300.
    const int addressTop = mode == lanPage ? 100 : 220;
    for (size_t k = 0; k < addressBoxes.size(); ++k)
    {
        addressBoxes[k].setBounds(200, addressTop + 40 * static_cast<int>(k), 160, 20);
        addressBoxes[k].setVisible(mode != accessPointPage);
    }

    const int modeTop = mode == lanPage ? 60 : 180;
    modeButtons[0].setBounds(200, modeTop, 60, 26);
    modeButtons[1].setBounds(270, modeTop, 60, 26);
    modeButtons[2].setBounds(340, modeTop, 120, 26);
    modeButtons[0].setVisible(mode != accessPointPage);
    modeButtons[1].setVisible(mode != accessPointPage);
    modeButtons[2].setVisible(mode == lanPage);

    ssidBox.setBounds(200, 100, 200, 20);
    ssidBox.setVisible(mode != lanPage);
    keyBox.setBounds(200, 140, 200, 20);
    showPassword.setBounds(420, 140, 160, 20);
    showKey();

    channelBox.setBounds(200, 180, 100, 26);
    channelBox.setVisible(mode == accessPointPage);
    // Set without notification, so that showing the stored channel does not come back through
    // `comboBoxChanged()` as an edit.
    if (mode == accessPointPage && copy() != nullptr)
        channelBox.setSelectedId(copy()->apChannel->getInt(), juce::dontSendNotification);

    cancelButton.setBounds(450, 20, 60, 26);
    applyButton.setBounds(520, 20, 60, 26);
    showChoices();
}

// Mode and security clicks write to the working copy only; the mixer's preferences change in
// `apply()`.
void LanSetup::buttonClicked(juce::Button* b)
{
    if (b == &applyButton)
        return apply();
    if (b == &cancelButton)
        return cancel();
    if (b == &showPassword)
    {
        // A password character of 0 turns masking off in the text editor.
        keyBox.setPasswordCharacter(showPassword.getToggleState() ? 0 : maskCharacter);
        keyBox.resetValue();
        return;
    }
    for (size_t k = 0; k < modeButtons.size(); ++k)
        if (b == &modeButtons[k] && modeParam() != nullptr)
        {
            modeParam()->setInt(static_cast<int>(k));
            showChoices();
            return;
        }
    for (size_t k = 0; k < securityButtons.size(); ++k)
        if (b == &securityButtons[k] && securityParam() != nullptr)
        {
            securityParam()->setInt(static_cast<int>(k));
            // Going from WPA to OPEN hides the key box here, but the KEY label and hint are
            // painted by the page itself and disappear only with the repaint below.
            showKey();
            showChoices();
            repaint();
            return;
        }
}

void LanSetup::comboBoxChanged(juce::ComboBox* box)
{
    // Id 0 means that no item is selected and is not written as a channel.
    if (box == &channelBox && copy() != nullptr && channelBox.getSelectedId() > 0)
        copy()->apChannel->setInt(channelBox.getSelectedId());
}

void LanSetup::cancel()
{
    if (copy() == nullptr || root == nullptr)
        return;
    // The address texts are rewritten too, so a later full apply never brings a cancelled address back.
    wholeRefresh();
}

// Callers must have checked the copy and `root`. The order matters: the address texts are made
// from the copy, so it is refreshed first, and `resized()` then rereads the boxes. The whole copy
// is replaced, so unapplied edits from the other two tabs are lost as well.
void LanSetup::wholeRefresh()
{
    Cprefs* c = copy();
    c->copy(root->prefs);
    c->setLocal_lanip();
    c->setLocal_isip();
    resized();
    repaint();
}

void LanSetup::apply()
{
    Cprefs* c = copy();
    if (c == nullptr || root == nullptr)
        return;
    // What is typed counts, though the box being left commits it only after this click: every box commits first
    // (an unbound box commits nothing).
    for (xTextbox* box : {&addressBoxes[0], &addressBoxes[1], &addressBoxes[2], &ssidBox, &keyBox})
        box->textChanged();
    // Without a dialog service a refusal is silent, but it still stops the APPLY before anything
    // is written to the mixer.
    osc::LinkDialogs* dialogs = osc_comm != nullptr ? osc_comm->getDialogs() : nullptr;
    if (const char* refusal = lanrules::credentialsRefusal(mode, *c))
    {
        if (dialogs != nullptr)
            dialogs->ask(osc::Ticon::warning, refusal, lanrules::refusalMessage, {"Ok"});
        return;
    }
    if (!lanrules::addressTextsValid(*local->setup->network))
    {
        if (dialogs != nullptr)
            dialogs->ask(osc::Ticon::warning, ConnectPage::invalidIpTitle, ConnectPage::invalidIpMessage, {"OK"});
        return;
    }

    Cprefs& mixer = *root->prefs;
    // Decided before the groups are copied. With DHCP (1) in the copy and STATIC (0) in the mixer
    // this gives true on the LAN page; after the copy both would be 1 and the change would go
    // unnoticed.
    const bool full = lanrules::needsFullApply(mode, *c, mixer);
    local->setup->prefschanged->setInt(0);
    if (full)
    {
        // Moves the typed addresses from the texts into the copy. It has to come before the group
        // copy, or the mixer would get the old addresses.
        c->getLocal_lanip();
        c->getLocal_isip();
    }
    lanrules::copyNetworkGroups(mixer, *c);
    if (!full)
        return;

    // The copied values go out through the queue first.
    juce::Thread::sleep(applyPauseMs);
    // The page is sent as mode + 1, so LAN, WLAN and access point give 1, 2 and 3. A second APPLY
    // on the same page finds its number already set, which is why that case needs a send of its
    // own.
    Cparam* updnet = root->action->updnet;
    if (updnet->getInt() != mode + 1)
        updnet->setInt(mode + 1); // sent with its change record, behind the copied values
    else if (osc_subs != nullptr)
        osc_subs->sendParam(updnet); // unchanged: sent on its own
}

void LanSetup::processMessage(sMSG* msg)
{
    if (msg == nullptr || msg->kind != 'N' || msg->op != ntPrefs || root == nullptr || copy() == nullptr)
        return;
    Cprefs& mixer = *root->prefs;
    // The cast pointer serves only for comparing addresses, so a record that points to something
    // else does no harm.
    switch (lanrules::followOf(mode, mixer, static_cast<const Cparam*>(msg->ptr)))
    {
        case lanrules::Tfollow::ssid:
            // Copies just this parameter, so other unapplied edits in the working copy survive.
            // The parameter cannot be null here: `ssid` and `key` are returned only for the two
            // wireless pages, and the copy was checked above.
            ssidParam()->copy(mode == wlanPage ? mixer.isSsid : mixer.apSsid);
            ssidBox.resetValue();
            break;
        case lanrules::Tfollow::key:
            keyParam()->copy(mode == wlanPage ? mixer.isKey : mixer.apKey);
            keyBox.resetValue();
            break;
        case lanrules::Tfollow::whole:
            // Unlike the two cases above, this discards unapplied edits, because the complete copy
            // is taken from the mixer again.
            wholeRefresh();
            break;
        case lanrules::Tfollow::none:
            break;
    }
    // Runs even when nothing was followed, since a change that this page does not show can still
    // make the groups equal or different.
    showApplyState();
}
