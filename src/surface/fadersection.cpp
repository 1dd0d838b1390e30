// The fader section stand-in: tabs, effects page, title and the tab-change handler.
#include "surface/fadersection.h"

#include "app/CallLog.h"
#include "app/MainComponent.h"
#include "effects/fx.h"
#include "link/OscCom.h"
#include "link/OscSubscription.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

const char* const FaderSection::tabNames[numTabs] = {"Mixer", "Channel", "Input", "Gate", "EQ",
                                                     "Comp",  "Sends",   "Main",  "FX",   "Meter"};

namespace
{
// The class names of the pages behind tabs 0-9.
const char* const pageNames[FaderSection::numTabs] = {
    "ChannelMixer",      "ChannelDetails", "ChannelInput",  "ChannelGate",   "ChannelEq",
    "ChannelCompressor", "ChannelSends",   "ChannelOutput", "ChannelEffect", "MeterIO"};

constexpr int effectTab = 8;
constexpr int meterTab = 9;

// A channel page until the real one exists: its name in the middle of the tab area.
class PlaceholderPage : public juce::Component
{
public:
    explicit PlaceholderPage(const char* name) { setName(name); }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colour(0xff212121));
        g.setColour(juce::Colour(0xff8a8a8a));
        g.setFont(16.0f);
        g.drawText(getName(), getLocalBounds(), juce::Justification::centred);
    }
};
} // namespace

FaderSection::FaderSection(MainContentComponent* main) : mainContentComponent(main)
{
    setName("FaderSection");
    calllog::record("FaderSection", "construct");
    pageTabs = std::make_unique<juce::TabbedComponent>(juce::TabbedButtonBar::TabsAtTop);
    pageTabs->setTabBarDepth(36);
    effectPage = std::make_unique<ChannelEffect>(main);
    for (int t = 0; t < numTabs; ++t)
    {
        juce::Component* page = effectPage.get();
        if (t != effectTab)
            page = pages.add(new PlaceholderPage(pageNames[t]));
        pageTabs->addTab(tabNames[t], juce::Colour(0xff3e3e3e), page, false);
    }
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
