// The fader section stand-in: tabs, effects page, title and the tab-change handler.
#include "surface/fadersection.h"

#include "app/CallLog.h"
#include "app/MainComponent.h"
#include "effects/fx.h"
#include "link/OscCom.h"
#include "link/OscSubscription.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "pages/chaneq.h"
#include "pages/channel.h"
#include "pages/comp.h"
#include "pages/gate.h"
#include "pages/input.h"
#include "pages/meter.h"
#include "pages/mixer.h"
#include "pages/output.h"
#include "pages/sends.h"

const char* const FaderSection::tabNames[numTabs] = {"Mixer", "Channel", "Input", "Gate", "EQ",
                                                     "Comp",  "Sends",   "Main",  "FX",   "Meter"};

namespace
{
constexpr int meterTab = 9;
} // namespace

FaderSection::FaderSection(MainContentComponent* main) : mainContentComponent(main)
{
    setName("FaderSection");
    calllog::record("FaderSection", "construct");
    pageTabs = std::make_unique<juce::TabbedComponent>(juce::TabbedButtonBar::TabsAtTop);
    pageTabs->setTabBarDepth(36);
    mixerPage = std::make_unique<ChannelMixer>(main);
    detailsPage = std::make_unique<ChannelDetails>(main);
    inputPage = std::make_unique<ChannelInput>(main);
    gatePage = std::make_unique<ChannelGate>(main);
    eqPage = std::make_unique<ChannelEq>(main);
    compPage = std::make_unique<ChannelCompressor>(main);
    sendsPage = std::make_unique<ChannelSends>(main);
    outputPage = std::make_unique<ChannelOutput>(main);
    effectPage = std::make_unique<ChannelEffect>(main);
    meterPage = std::make_unique<MeterIO>(main);
    juce::Component* const tabPages[numTabs] = {mixerPage.get(),  detailsPage.get(), inputPage.get(), gatePage.get(),
                                                eqPage.get(),     compPage.get(),    sendsPage.get(), outputPage.get(),
                                                effectPage.get(), meterPage.get()};
    for (int t = 0; t < numTabs; ++t)
        pageTabs->addTab(tabNames[t], juce::Colour(0xff3e3e3e), tabPages[t], false);
    pageTabs->getTabbedButtonBar().addChangeListener(this);
    pageTabs->setCurrentTabIndex(0, true);
    addAndMakeVisible(*pageTabs);
}

FaderSection::~FaderSection()
{
    pageTabs->getTabbedButtonBar().removeChangeListener(this);
    pageTabs->clearTabs();
}

void FaderSection::processMessage(sMSG* msg)
{
    calllog::record("FaderSection", "processMessage", msg);
    if (msg == nullptr || msg->kind != 'N' || local == nullptr)
        return;
    if (msg->op == ntLocal && msg->ptr == local->setup->network->status)
    {
        if (local->setup->network->status->getInt() == 2)
            changeListenerCallback(nullptr);
        updateTitle();
    }
}

void FaderSection::updateTitle()
{
    Csetnetwork* network = local->setup->network;
    if (osc_comm != nullptr && osc_comm->online.load())
        title = juce::String("Corvel Edit [") + network->xname->getStringRef() +
                ", IP: " + network->ipaddr->getStringRef() + "]";
    else
        title = notConnectedTitle;
    if (mainContentComponent->mainWindow != nullptr)
        mainContentComponent->mainWindow->setName(title);
    mainContentComponent->repaint();
}

void FaderSection::changeListenerCallback(juce::ChangeBroadcaster*)
{
    const int tab = pageTabs->getCurrentTabIndex();
    calllog::record("FaderSection", "changeListenerCallback", nullptr, tab);
    if (local != nullptr)
        local->chntab->setInt(tab);
    showPage(tab);
    if (osc_subs == nullptr)
        return;
    osc_subs->meterrequest(0);
    osc_subs->meterrequest(3);
    osc_subs->meterrequest(7);
    if (tab == meterTab)
    {
        osc_subs->meterrequest(2);
        osc_subs->meterrequest(5);
    }
    else
    {
        osc_subs->send_unsubscribe(2);
        osc_subs->send_unsubscribe(5);
    }
}

void FaderSection::showPage(int tab)
{
    const int selidx = local != nullptr ? local->chan->selidx->getInt() : 0;
    switch (tab)
    {
        case 0:
            mixerPage->setParams();
            break;
        case 1:
            detailsPage->setParams(selidx);
            break;
        case 2:
            inputPage->setParams(selidx);
            break;
        case 3:
            gatePage->setParams(selidx);
            break;
        case 4:
            eqPage->setParams(selidx);
            break;
        case 5:
            compPage->setParams(selidx);
            break;
        case 6:
            sendsPage->setParams(selidx);
            break;
        case 7:
            outputPage->setParams(selidx);
            break;
        case meterTab:
            meterPage->initMeters();
            break;
        default:
            break;
    }
}

void FaderSection::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff000000));
    // Where the 21 channel strips will stand.
    g.setColour(juce::Colour(0xff2d2d2d));
    for (int j = 0; j < 21; ++j)
        g.drawRect(1 + 47 * j, 342, 47, 370);
}

void FaderSection::resized()
{
    pageTabs->setBounds(0, 1, 989, 342);
}
