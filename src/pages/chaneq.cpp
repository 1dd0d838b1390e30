// The EQ tab page: its tabs per strip kind, the `eq/mode` mirror and the hand-out of records to both pages.
#include "pages/chaneq.h"

#include "model/os_msg.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/geq.h"
#include "pages/pagelook.h"
#include "pages/peq.h"

// Keeps the EQ tabs, the selected strip and its `eq/mode` value in step. The tab index is the mode
// value: 0 shows the parametric page, while 1 and 2 both show the one graphic page. `setParams`
// fits the tabs to a strip, `tabChanged` turns a user's click into a new mode, and
// `processMessage` follows changes of strip or mode made elsewhere. While `selecting` is true, tab
// changes come from this code and are not written back as a mode.
class ChannelEq::Tabs : public juce::TabbedComponent
{
public:
    explicit Tabs(ChannelEq& o) : juce::TabbedComponent(juce::TabbedButtonBar::TabsAtRight), owner(o) {}

    void currentTabChanged(int index, const juce::String&) override { owner.tabChanged(index); }

private:
    ChannelEq& owner;
};

ChannelEq::ChannelEq(MainContentComponent* main)
    : mainContentComponent(main), peq(std::make_unique<ChannelPeq>(main)), geq(std::make_unique<ChannelGeq>(main)),
      tabs(std::make_unique<Tabs>(*this))
{
    setName("ChannelEq");
    // Without tabs the current index is -1, so neither page counts as current. The graphic page is
    // current on both of its tabs.
    peq->isCurrentTab = [this] { return tabs->getCurrentTabIndex() == 0; };
    geq->isCurrentTab = [this] { return tabs->getCurrentTabIndex() > 0; };
    addAndMakeVisible(*tabs);
}

ChannelEq::~ChannelEq()
{
    // Clearing the tabs reports a tab change, which must not write a mode during destruction. Here
    // the flag stays set for good.
    selecting = true;
    tabs->clearTabs();
}

juce::TabbedComponent& ChannelEq::getTabs()
{
    return *tabs;
}

bool ChannelEq::overlayOnScreen() const
{
    return peq->overlayOnScreen() || geq->overlayOnScreen();
}

// The strip range is tested before `strip` is used as an index, and each pointer before it is
// followed. Callers rely on this and use `eq->mode` unchecked after a true result.
bool ChannelEq::hasGraphicPage() const
{
    return root != nullptr && ((strip >= stripFirstBus && strip < stripFirstFxsend) || strip == stripMain) &&
           root->ch[strip]->eq != nullptr && root->ch[strip]->eq->mode != nullptr && root->ch[strip]->geq != nullptr;
}

void ChannelEq::selectTab(int index)
{
    const juce::ScopedValueSetter<bool> own(selecting, true);
    // The false argument suppresses only the change broadcast; `currentTabChanged` still runs,
    // hence the flag.
    tabs->setCurrentTabIndex(index, false);
}

void ChannelEq::addTab(const char* name, juce::Component* content)
{
    const juce::ScopedValueSetter<bool> own(selecting, true);
    // The first tab added is selected automatically, so adding needs the flag too. The final false
    // leaves ownership of the page with this class, which lets two tabs share one.
    tabs->addTab(name, juce::Colour(pagelook::background), content, false);
}

void ChannelEq::removeTab(int index)
{
    const juce::ScopedValueSetter<bool> own(selecting, true);
    tabs->removeTab(index);
}

void ChannelEq::setUpPeq()
{
    peq->setParams(strip);
    peq->initeq();
}

void ChannelEq::setUpPages()
{
    if (!hasGraphicPage())
    {
        setUpPeq();
        return;
    }
    // The page in front is set up last: with mode 2 the parametric page goes first and the graphic
    // page second.
    if (tabs->getCurrentTabIndex() > 0)
    {
        setUpPeq();
        geq->setParams(strip);
    }
    else
    {
        geq->setParams(strip);
        setUpPeq();
    }
}

void ChannelEq::setParams(int s)
{
    // Stored first, because `hasGraphicPage` and the page setup read it.
    strip = s;
    if (hasGraphicPage())
    {
        if (tabs->getNumTabs() == 0)
            addTab("PEQ", peq.get());
        if (tabs->getNumTabs() == 1)
        {
            addTab("GEQ", geq.get());
            addTab("TEQ", geq.get());
        }
        selectTab(root->ch[s]->eq->mode->getInt());
    }
    else
    {
        if (tabs->getNumTabs() == 3)
        {
            // Removed from the back, so that index 1 still means the same tab after the first
            // removal.
            removeTab(2);
            removeTab(1);
        }
        const bool hasEq = root != nullptr && s >= 0 && s < numStrips && root->ch[s]->eq != nullptr;
        if (hasEq)
        {
            if (tabs->getNumTabs() == 0)
                addTab("PEQ", peq.get());
            selectTab(0);
        }
        else
            while (tabs->getNumTabs() > 0)
                removeTab(tabs->getNumTabs() - 1);
    }
    setUpPages();
}

void ChannelEq::tabChanged(int index)
{
    if (selecting || index < 0 || !hasGraphicPage())
        return;
    root->ch[strip]->eq->mode->setInt(index);
    if (index > 0)
        geq->setParams(strip);
    else
        setUpPeq();
}

void ChannelEq::processMessage(sMSG* msg)
{
    if (msg == nullptr)
        return;
    if (msg->kind == 'N' && local != nullptr && msg->ptr == local->chan->selidx)
    {
        // Both pages are set up afresh here, so the record is not passed on to them.
        setParams(local->chan->selidx->getInt());
        return;
    }
    const bool graphic = hasGraphicPage();
    int selected = -1;
    if (graphic && msg->kind == 'N' && msg->ptr == root->ch[strip]->eq->mode)
    {
        const int mode = root->ch[strip]->eq->mode->getInt();
        // A click has already moved the tab before its mode record arrives, so the values match
        // and nothing is selected again.
        if (mode != tabs->getCurrentTabIndex() && mode < tabs->getNumTabs())
        {
            selectTab(mode);
            selected = mode;
        }
    }
    // The page on the current tab reacts last.
    const bool graphicInFront = graphic && tabs->getCurrentTabIndex() > 0;
    if (graphic && !graphicInFront)
        geq->processMessage(msg);
    peq->processMessage(msg);
    if (graphicInFront)
        geq->processMessage(msg);
    // After a mode change from elsewhere, the page now in front is set up once more, after both
    // pages have handled the record. -1 means that no tab was switched.
    if (selected > 0)
        geq->setParams(strip);
    else if (selected == 0)
        setUpPeq();
}

void ChannelEq::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff212121));
}

void ChannelEq::resized()
{
    tabs->setBounds(getLocalBounds());
}
