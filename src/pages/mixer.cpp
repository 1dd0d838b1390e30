// The Mixer tab page: its 21 columns, their layout and the record routing.
#include "pages/mixer.h"

#include "model/os_msg.h"
#include "model/pfactory.h"

namespace mixerpage
{
bool reachesEveryColumn(const sMSG& msg)
{
    if (isMeterRecord(msg))
        return msg.id == 6;
    return msg.kind == 'N' && (msg.op == ntConfig || msg.op == ntLink || msg.op == ntHeadamp);
}

Columns columnsOf(const sMSG& msg)
{
    Columns c;
    if (reachesEveryColumn(msg))
        c.all = true;
    else if (msg.kind == 'N' && msg.id < numColumns)
        c.one = msg.id;
    return c;
}
} // namespace mixerpage

ChannelMixer::ChannelMixer(MainContentComponent* main)
{
    setName("Mixer");
    // The page paints all of itself black, so a meter band repainted in a column needs nothing from behind it.
    setOpaque(true);
    for (int j = 0; j < mixerpage::numColumns; ++j)
    {
        auto& c = columns[static_cast<size_t>(j)];
        c = std::make_unique<MixerStrip>(main, j);
        c->calcEqGraph();
        addAndMakeVisible(*c);
    }
}

ChannelMixer::~ChannelMixer() = default;

void ChannelMixer::setParams()
{
    for (auto& c : columns)
    {
        c->setParams();
        c->calcEqGraph();
    }
}

void ChannelMixer::processMessage(sMSG* msg)
{
    if (msg == nullptr)
        return;
    const mixerpage::Columns to = mixerpage::columnsOf(*msg);
    if (to.all)
        for (auto& c : columns)
            c->processMessage(msg);
    else if (to.one >= 0)
        columns[static_cast<size_t>(to.one)]->processMessage(msg);
}

void ChannelMixer::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff000000));
}

void ChannelMixer::resized()
{
    for (int j = 0; j < mixerpage::numColumns; ++j)
        columns[static_cast<size_t>(j)]->setBounds(MixerStrip::stripWidth * j, 0, MixerStrip::stripWidth,
                                                   MixerStrip::mixerHeight);
}
