// The gate page: its layout and texts as data, the gate's parameters and the mode selector.
#include "pages/gate.h"

#include "model/os_msg.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"

#include <iterator>

namespace
{
// The page's captions; the model's own gate-mode texts ("EXP2" ..) are those of files and the mixer.
const char* const gateModeLabels[5] = {"Exp 2:1", "Exp 3:1", "Exp 4:1", "Gate", "Ducker"};
const char* const preset_txt[dynpage::numPresets] = {"Kick", "Snare", "Acoustic", "Vocal"};
const char* const keysrc_txt[23] = {"Self",    "Chan 01", "Chan 02", "Chan 03", "Chan 04", "Chan 05",
                                    "Chan 06", "Chan 07", "Chan 08", "Chan 09", "Chan 10", "Chan 11",
                                    "Chan 12", "Chan 13", "Chan 14", "Chan 15", "Chan 16", "Bus 01",
                                    "Bus 02",  "Bus 03",  "Bus 04",  "Bus 05",  "Bus 06"};

// The range; the envelope times and the key filter follow (dynamics.h).
const dynpage::FaderSpec faders[] = {
    {310, {305, 144, 62, 17}, fsGate, 47, false},

};

using dynpage::Shown;
using pagelook::left;
using pagelook::Weight;
const dynpage::Label labels[] = {
    {{"Mode", 336, 120, 50, left, Weight::label}, Shown::always},
    {{"Threshold", 200, 274, 95, left, Weight::label}, Shown::always},
    {{"GR", 268, 274, 20, left, Weight::label}, Shown::always},
    {{"Range", 308, 274, 95, left, Weight::label}, Shown::always},
};

// Filled by position, so the order must follow the fields of dynpage::PageSpec. The two counts
// come from std::size: a new row in `faders` or `labels` needs no number changed here.
const dynpage::PageSpec gateSpec = {
    Cdyngraph::gate,
    "Noise Gate",
    preset_txt,
    "Load gate preset? ",
    3,
    keysrc_txt,
    mfKnobGate,
    gmGate,
    {208, 144, 62, 17},
    {208, 160, 42, 114},
    {260, 169, 42, 102},
    2,
    6,
    faders,
    static_cast<int>(std::size(faders)),
    labels,
    static_cast<int>(std::size(labels)),
    false,
};
} // namespace

namespace gatepage
{
dynpage::Section sectionOf(int strip)
{
    dynpage::Section s;
    // The strip is checked before it indexes root->ch. A bad strip, a missing tree and a strip
    // without a gate all end in the same empty section, which ChannelGate::setParams recognises by
    // its null `on`.
    const Cchgate* gate = root != nullptr && strip >= 0 && strip < numStrips ? root->ch[strip]->gate : nullptr;
    if (gate == nullptr)
        return s;
    s.on = gate->on;
    s.thr = gate->thr;
    s.keysrc = gate->keysrc;
    s.filter = gate->filter;
    // One value, as `faders` above has one entry, the range.
    s.values = {gate->range};
    s.curveInputs = {gate->thr, gate->range, gate->on, gate->mode};
    s.times = {gate->attack, gate->hold, gate->release};
    return s;
}
} // namespace gatepage

ChannelGate::ChannelGate(MainContentComponent* main)
    : DynamicsPage(main, gateSpec), modeSelector(true, gateModeLabels, 5, 18, juce::Colour(pagelook::text))
{
    setName("ChannelGate");
    addAndMakeVisible(modeSelector);
    // While the base constructor runs, a virtual call reaches DynamicsPage::resized and not the
    // override below, so a size set there cannot place the mode selector. This call does.
    resized();
}

void ChannelGate::setParams(int s)
{
    const dynpage::Section section = gatepage::sectionOf(s);
    if (section.on == nullptr)
    {
        hideFor(s);
        return;
    }
    // root and the gate need no further test: a non-null `on` means that sectionOf found both.
    modeSelector.setParam(root->ch[s]->gate->mode);
    bindSection(s, section, true);
}

void ChannelGate::processMessage(sMSG* msg)
{
    if (msg == nullptr)
        return;
    // The null test on the record's pointer keeps a record without a parameter from matching a
    // selector whose `param` is null as well.
    if (msg->kind == 'N' && isServing() && msg->ptr != nullptr && msg->ptr == modeSelector.param)
        modeSelector.setValue();
    // Reached by a mode change too, because the shared part of the page also uses the mode, as an
    // input of the gate's curve.
    refreshShared(*msg);
}

void ChannelGate::resized()
{
    DynamicsPage::resized();
    modeSelector.setBounds(336, 28, 68, 90);
}
