// The section stand-ins of the Buses, DCAs and user windows, and the DCA Spill layer.
#include "surface/usersection.h"

#include "app/CallLog.h"
#include "model/pfactory_root.h"

namespace
{
constexpr int firstDcaStrip = 32;
constexpr int lastSpillStrip = 30;

// The DCA mask of strip s (0-30), 0 for a strip without one.
int dcaMask(int s)
{
    Cchannel* strip = root->ch[s];
    return strip != nullptr && strip->grp != nullptr ? strip->grp->dca->getInt() : 0;
}

void paintStandIn(juce::Graphics& g, juce::Component& c)
{
    g.fillAll(juce::Colour(0xffbdbbba));
    g.setColour(juce::Colour(0xff000000));
    g.fillRect(c.getLocalBounds().reduced(2));
    g.setColour(juce::Colour(0xff8a8a8a));
    g.drawText(c.getName(), c.getLocalBounds(), juce::Justification::centred);
}
} // namespace

void initDcaSpill()
{
    Clocalprefs* prefs = root->localprefs;
    Cuserchannels* set = prefs->userlayer[2];
    const int a = prefs->activedca->getInt() & 3;
    set->channel[0]->setInt(firstDcaStrip + a);
    int n = 1;
    for (int s = 0; s <= lastSpillStrip && n < Cuserchannels::numChannels; ++s)
        if ((dcaMask(s) >> a) & 1)
            set->channel[n++]->setInt(s);
    set->count->setInt(n);
}

BusSection::BusSection(MainContentComponent* main) : mainContentComponent(main)
{
    setName("Bus Section");
    calllog::record("BusSection", "construct");
}

void BusSection::processMessage(sMSG* msg)
{
    calllog::record("BusSection", "processMessage", msg);
}

void BusSection::paint(juce::Graphics& g)
{
    paintStandIn(g, *this);
}

void BusSection::resized()
{
    setSize(sectionWidth, sectionHeight);
}

DcaSection::DcaSection(MainContentComponent* main) : mainContentComponent(main)
{
    setName("DCA Section");
    calllog::record("DcaSection", "construct");
}

void DcaSection::processMessage(sMSG* msg)
{
    calllog::record("DcaSection", "processMessage", msg);
}

void DcaSection::paint(juce::Graphics& g)
{
    paintStandIn(g, *this);
}

void DcaSection::resized()
{
    setSize(sectionWidth, sectionHeight);
}

UserSection::UserSection(MainContentComponent* main, int l) : layer(l), mainContentComponent(main)
{
    setName(layer == 2 ? "DCA Spill" : "User " + juce::String(layer + 1));
    calllog::record("UserSection " + juce::String(layer), "construct");
}

void UserSection::initUserSection()
{
    calllog::record("UserSection " + juce::String(layer), "initUserSection");
    if (layer == 2)
    {
        initDcaSpill();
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
    slotCount = root->localprefs->userlayer[juce::jlimit(0, 2, layer)]->count->getInt();
}

int UserSection::columnCount() const
{
    return layer == 2 ? spillWidth : slotCount;
}

void UserSection::processMessage(sMSG* msg)
{
    calllog::record("UserSection " + juce::String(layer), "processMessage", msg);
}

void UserSection::paint(juce::Graphics& g)
{
    paintStandIn(g, *this);
}

void UserSection::resized()
{
    const int n = columnCount();
    const bool columnsShown = root->localprefs->userlayer[juce::jlimit(0, 2, layer)]->showmix->getInt() != 0;
    setSize(n < 2 ? 128 : 47 * n + 48, columnsShown ? 690 : 374);
}
