// The mixer setup page: its widget tables, the MIDI mirror and the enable rules.
#include "utility/mixsetup.h"

#include "controls/colours.h"
#include "model/application.h"
#include "model/os_msg.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "utility/setuppage.h"

namespace mixsetup
{
// Pass-through locks the other MIDI boxes but not its own, so it can be switched off again. With
// model 0 and pass-through on, just that box and the USB interface are enabled. With model 2 and
// pass-through off, boxes 0 to 2 are enabled, while the USB boxes, the pass-through box and the
// USB interface are not.
sEnabled enabledControls(int model, bool passThrough)
{
    const bool fullModel = model == 0 || model == 1;
    sEnabled e{};
    e.usbInterface = fullModel;
    for (int k = 0; k < numMidiBoxes; ++k)
    {
        const bool usbBox = k >= 3 && k < passThroughBox;
        e.midi[static_cast<size_t>(k)] = k == passThroughBox ? fullModel : !passThrough && (!usbBox || fullModel);
    }
    return e;
}

// Changes one bit and keeps the rest: mask 5 with bit 1 on gives 7, and with bit 0 off gives 4.
int withBit(int mask, int bit, bool on)
{
    return on ? (mask | (1 << bit)) : (mask & ~(1 << bit));
}
} // namespace mixsetup

namespace
{
const char* const clock_rate[2] = {"48 kHz", "44.1 kHz"};
// The order must match the `links` array in the constructor, which binds box k to entry k.
const char* const link_pref[4] = {"Preamp", "EQ", "Dyn", "Fader, Mute"};
const char* const mute_pref[3] = {"Hard Mutes", "DCA Groups", "Channel ON buttons"};
const char* const usb_inter[2] = {"18/18 ch", "2/2 ch"};
// The index is also the bit number in `midiconfig`: "USB Rx" at 3 stands for the value 8.
// Reordering the captions would attach them to other bits.
const char* const midi_conf[mixsetup::numMidiBoxes] = {"DIN Rx", "DIN Tx",  "DIN X-OSC",        "USB Rx",
                                                       "USB Tx", "USB/OSC", "USB-DIN Pass Thru"};

const juce::Rectangle<int> linkBounds[4] = {
    {150, 110, 80, 26}, {230, 110, 80, 26}, {310, 110, 80, 26}, {390, 110, 160, 26}};
const juce::Rectangle<int> muteBounds[3] = {{150, 140, 160, 26}, {270, 140, 160, 26}, {390, 140, 160, 26}};
const juce::Rectangle<int> midiBounds[mixsetup::numMidiBoxes] = {
    {150, 200, 80, 26}, {230, 200, 80, 26}, {310, 200, 100, 26}, {150, 230, 80, 26},
    {230, 230, 80, 26}, {310, 230, 80, 26}, {400, 230, 160, 26}};

struct sRowLabel
{
    const char* text;
    int y;
};
// Each y lies 2 above the row's controls in `resized()` and the bounds tables, such as "Clock
// Rate" at 48 for a control at 50.
const sRowLabel rowLabels[] = {{"Clock Rate", 48},   {"Safe Levels", 78},    {"Link Pref.", 108},
                               {"Mute System", 138}, {"USB Interface", 168}, {"MIDI Config", 198}};

// Reads the local mirror, not the mixer's mask; without the local tree pass-through counts as off.
bool passThroughOn()
{
    return local != nullptr && local->setup->midicfg[mixsetup::passThroughBox]->getInt() != 0;
}

// N is taken from both arrays, so a caption table whose length differs from the number of boxes
// does not compile. The boxes start unbound and get their parameters in the constructor.
template <size_t N>
void buildBoxes(juce::Component& page, std::array<std::unique_ptr<tButton>, N>& boxes, const char* const (&texts)[N])
{
    for (size_t k = 0; k < N; ++k)
    {
        boxes[k] = std::make_unique<tButton>(texts[k], 0);
        page.addChildComponent(*boxes[k]);
    }
}
} // namespace

MixerSetup::MixerSetup()
    : clockRate(false, clock_rate, 2, 80, juce::Colour(palette::text)),
      usbInterface(false, usb_inter, 2, 80, juce::Colour(palette::text))
{
    setName("MixerSetup");
    addChildComponent(clockRate);
    addChildComponent(powerOnMute);
    buildBoxes(*this, linkPrefs, link_pref);
    buildBoxes(*this, muteSystem, mute_pref);
    addChildComponent(usbInterface);
    buildBoxes(*this, midiBoxes, midi_conf);
    for (auto& box : midiBoxes)
        box->addListener(this);

    // Without the trees the page still has all its widgets, merely unbound, and the handlers below
    // return early on the same test.
    if (root == nullptr || local == nullptr)
        return;
    Cprefs* prefs = root->prefs;
    clockRate.setParam(prefs->clockrate);
    powerOnMute.setParam(prefs->ponmute);
    Cparam* const links[4] = {root->config->linkPreamp, root->config->linkEq, root->config->linkDyn,
                              root->config->linkFdrmute};
    for (size_t k = 0; k < linkPrefs.size(); ++k)
        linkPrefs[k]->setParam(links[k]);
    muteSystem[0]->setParam(prefs->hardmute);
    muteSystem[1]->setParam(prefs->dcamute);
    // This box belongs to the program's local preferences, unlike its two neighbours, so its
    // changes arrive as `ntLocalprefs` records.
    muteSystem[2]->setParam(root->localprefs->invertmutes);
    usbInterface.setParam(prefs->usbifcmode);
    // The boxes are bound to one mirror parameter per bit, because a tick box cannot show a single
    // bit of the mask. Clicks are handled by this page's `buttonClicked()`, which has to update
    // the mask as well.
    for (size_t k = 0; k < midiBoxes.size(); ++k)
        midiBoxes[k]->setParamWithoutListener(local->setup->midicfg[k]);
}

MixerSetup::~MixerSetup()
{
    for (auto& box : midiBoxes)
        box->removeListener(this);
}

void MixerSetup::showUsbInterface()
{
    usbInterface.setActive(mixsetup::enabledControls(Xmdl.load(), passThroughOn()).usbInterface);
}

void MixerSetup::resized()
{
    clockRate.setBounds(150, 50, 200, 26);
    powerOnMute.setBounds(150, 80, 200, 26);
    for (size_t k = 0; k < linkPrefs.size(); ++k)
        linkPrefs[k]->setBounds(linkBounds[k]);
    for (size_t k = 0; k < muteSystem.size(); ++k)
        muteSystem[k]->setBounds(muteBounds[k]);
    usbInterface.setBounds(150, 170, 160, 26);
    for (size_t k = 0; k < midiBoxes.size(); ++k)
        midiBoxes[k]->setBounds(midiBounds[k]);

    // Enabling is part of the layout pass, so calling `resized()` is enough to apply the rules
    // again after pass-through changes.
    const mixsetup::sEnabled rules = mixsetup::enabledControls(Xmdl.load(), passThroughOn());
    usbInterface.setActive(rules.usbInterface);
    for (size_t k = 0; k < midiBoxes.size(); ++k)
        midiBoxes[k]->setEnabled(rules.midi[k]);
}

void MixerSetup::paint(juce::Graphics& g)
{
    setuppage::paintPanel(g, *this, "Audio and Midi Settings:", 30, 240);
    for (const sRowLabel& l : rowLabels)
        setuppage::drawLabel(g, l.text, 50, l.y);
}

void MixerSetup::buttonClicked(juce::Button* b)
{
    if (root == nullptr || local == nullptr)
        return;
    for (size_t k = 0; k < midiBoxes.size(); ++k)
        if (b == midiBoxes[k].get())
        {
            // The mirror is flipped first, because its new value decides the bit. With mask 3,
            // ticking "USB Rx" (k = 3) sets the mirror to 1 and the mask to 3 + 8 = 11.
            midiBoxes[k]->flipParam();
            Cparam* mask = root->prefs->midiconfig;
            mask->setInt(mixsetup::withBit(mask->getInt(), static_cast<int>(k), local->setup->midicfg[k]->getInt()));
            return;
        }
}

void MixerSetup::processMessage(sMSG* msg)
{
    if (msg == nullptr || msg->kind != 'N' || root == nullptr || local == nullptr)
        return;
    const void* p = msg->ptr;
    Cprefs* prefs = root->prefs;
    switch (msg->op)
    {
        // A changed mask is spread over the mirrors bit by bit: 11 sets mirrors 0, 1 and 3 to 1
        // and the others to 0. The boxes are not touched here; they follow in the `ntLocal` case,
        // when the mirrors' own changes arrive.
        case ntPrefs:
            if (p == prefs->clockrate)
                clockRate.setValue();
            else if (p == prefs->ponmute)
                powerOnMute.setValue();
            else if (p == prefs->hardmute)
                muteSystem[0]->setValue();
            else if (p == prefs->dcamute)
                muteSystem[1]->setValue();
            else if (p == prefs->usbifcmode)
                showUsbInterface();
            else if (p == prefs->midiconfig)
                for (int k = 0; k < mixsetup::numMidiBoxes; ++k)
                    local->setup->midicfg[k]->setInt((prefs->midiconfig->getInt() >> k) & 1);
            break;
        case ntLocal:
            for (size_t k = 0; k < midiBoxes.size(); ++k)
                if (p == local->setup->midicfg[k])
                {
                    midiBoxes[k]->setValue();
                    // Pass-through decides whether the other MIDI boxes are enabled, so its change
                    // needs the rules applied to the whole row.
                    if (k == mixsetup::passThroughBox)
                        resized();
                }
            break;
        // The record's pointer is not examined; any change of the link settings makes all four
        // boxes reread their values.
        case ntLinkcfg:
            for (auto& box : linkPrefs)
                box->setValue();
            break;
        case ntLocalprefs:
            if (p == root->localprefs->invertmutes)
                muteSystem[2]->setValue();
            break;
        default:
            break;
    }
}
