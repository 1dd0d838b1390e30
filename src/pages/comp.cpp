// The compressor page: its layout and texts as data, the dynamics' parameters, the mode, knee, envelope and detector
// selectors and automatic timing.
#include "pages/comp.h"

#include "model/os_msg.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"

#include <iterator>

namespace
{
// The selectors receive these four tables as bare pointers, with the lengths 2, 6, 2 and 2 written
// out in the constructor, so a caption added here needs its count changed there too.
const char* const ccscompexp[2] = {"Comp", "Exp"};
const char* const ccsknee[6] = {"0", "1", "2", "3", "4", "5"};
const char* const ccslinlog[2] = {"Lin", "Log"};
const char* const ccsrmspeak[2] = {"Peak", "RMS"};
const char* const preset_txt[dynpage::numPresets] = {"Kick", "Snare", "Bass", "Vocal"};
// The page spec carries this table without its length. The shared constructor fills the key-source
// box with numKeySources entries, so that constant and this array must both stay at 23.
const char* const keysrc_txt[23] = {"Self",   "Chn 01", "Chn 02", "Chn 03", "Chn 04", "Chn 05", "Chn 06", "Chn 07",
                                    "Chn 08", "Chn 09", "Chn 10", "Chn 11", "Chn 12", "Chn 13", "Chn 14", "Chn 15",
                                    "Chn 16", "Bus 01", "Bus 02", "Bus 03", "Bus 04", "Bus 05", "Bus 06"};

// Ratio, mix and make-up gain; the envelope times and the key filter follow (dynamics.h).
const dynpage::FaderSpec faders[] = {
    {280, {280, 144, 42, 17}, fsLines, 32, false},
    {330, {326, 144, 46, 17}, fsLines, 32, false},
    {380, {375, 144, 54, 17}, fsLines, 32, false},

};

using dynpage::Shown;
using pagelook::centred;
using pagelook::left;
using pagelook::Weight;
const dynpage::Label labels[] = {
    {{"Knee", 334, 116, 50, left, Weight::label}, Shown::always},
    {{"Threshold", 160, 274, 95, centred, Weight::label}, Shown::always},
    {{"GR", 240, 274, 20, centred, Weight::label}, Shown::always},
    {{"Ratio", 270, 274, 50, centred, Weight::label}, Shown::always},
    {{"Mix", 320, 274, 50, centred, Weight::label}, Shown::always},
    {{"Gain", 370, 274, 50, centred, Weight::label}, Shown::always},
};

// The initialisers are positional and follow the member order of PageSpec: the 5 is the preset
// kind, the 3 and 7 are the meter-row words for reduction and threshold. DynamicsPage keeps a
// reference to this object, so it must outlive every page.
const dynpage::PageSpec compSpec = {
    Cdyngraph::compressor,
    "Compressor",
    preset_txt,
    "Load compressor preset? ",
    5,
    keysrc_txt,
    mfKnobComp,
    gmComp,
    {190, 144, 62, 17},
    {186, 160, 42, 114},
    {232, 169, 40, 102},
    3,
    7,
    faders,
    static_cast<int>(std::size(faders)),
    labels,
    static_cast<int>(std::size(labels)),
    true,
};

const juce::Colour textColour(pagelook::text);

// The tests run left to right, so root is never dereferenced while null and ch is never indexed
// outside 0 to numStrips - 1.
Cchcomp* dynOf(int strip)
{
    return root != nullptr && strip >= 0 && strip < numStrips ? root->ch[strip]->dyn : nullptr;
}
} // namespace

namespace comppage
{
dynpage::Section sectionOf(int strip)
{
    dynpage::Section s;
    const Cchcomp* dyn = dynOf(strip);
    if (dyn == nullptr)
        return s;
    s.on = dyn->on;
    s.thr = dyn->thr;
    s.keysrc = dyn->keysrc;
    s.filter = dyn->filter;
    // The order must match the faders table, since bindSection pairs them by index: ratio at x
    // 280, mix at 330, gain at 380.
    s.values = {dyn->ratio, dyn->mix, dyn->mgain};
    // A record for any of these five makes refreshShared draw the static curve again.
    s.curveInputs = {dyn->thr, dyn->knee, dyn->ratio, dyn->on, dyn->mode};
    s.times = {dyn->attack, dyn->hold, dyn->release};
    return s;
}
} // namespace comppage

ChannelCompressor::ChannelCompressor(MainContentComponent* main)
    : DynamicsPage(main, compSpec), modeSelector(false, ccscompexp, 2, 62, textColour),
      kneeSelector(true, ccsknee, 6, 16, textColour), envelopeSelector(true, ccslinlog, 2, 19, textColour),
      detectorSelector(true, ccsrmspeak, 2, 19, textColour)
{
    setName("ChannelCompressor");
    autoButton.setButtonText("Auto Time");
    for (juce::Component* c : std::initializer_list<juce::Component*>{&modeSelector, &kneeSelector, &envelopeSelector,
                                                                      &detectorSelector, &autoButton})
        addAndMakeVisible(c);
    // The base constructor placed only the shared widgets, because the five above did not exist
    // yet. This call runs the override here and places both groups.
    resized();
}

void ChannelCompressor::setParams(int s)
{
    const dynpage::Section section = comppage::sectionOf(s);
    Cchcomp* dyn = dynOf(s);
    if (section.on == nullptr || dyn == nullptr)
    {
        hideFor(s);
        return;
    }
    autoTiming = dyn->autotime->getInt() == 1;
    autoButton.setParam(dyn->autotime);
    modeSelector.setParam(dyn->mode);
    detectorSelector.setParam(dyn->det);
    // Under automatic timing the law selector is given no parameter as well as being hidden.
    envelopeSelector.setParam(autoTiming ? nullptr : dyn->env);
    envelopeSelector.setVisible(!autoTiming);
    kneeSelector.setParam(dyn->knee);
    // This makes the page serving and visible, and passing the negated flag hides the attack, hold
    // and release faders together with the envelope curve.
    bindSection(s, section, !autoTiming);
}

void ChannelCompressor::processMessage(sMSG* msg)
{
    if (msg == nullptr)
        return;
    if (msg->kind == 'N' && isServing() && msg->ptr != nullptr)
    {
        const void* p = msg->ptr;
        // Automatic timing decides which widgets are bound and visible, so its record rebinds the
        // whole page on the current strip. The return skips the shared steps, which have nothing
        // left to refresh.
        if (p == autoButton.param)
        {
            autoButton.setValue();
            setParams(getStrip());
            repaint();
            return;
        }
        // There is no return after a match: mode and knee are also curve inputs, so their records
        // must go on to refreshShared to redraw the curve.
        for (rButton* r : {&modeSelector, &envelopeSelector, &detectorSelector, &kneeSelector})
            if (p == r->param)
                r->setValue();
    }
    // Meter rows also have to arrive here, which is why this call stands outside the test for 'N'
    // records.
    refreshShared(*msg);
}

void ChannelCompressor::resized()
{
    DynamicsPage::resized();
    modeSelector.setBounds(213, 116, 124, 18);
    kneeSelector.setBounds(334, 20, 43, 96);
    envelopeSelector.setBounds(386, 30, 43, 38);
    detectorSelector.setBounds(386, 74, 43, 38);
    autoButton.setBounds(470, 114, 78, 24);
}
