// The fader section: its tabs and icons, the 21 strips, the tab-change handler, the title, and the execution of the
// record hub's steps.
#include "surface/fadersection.h"

#include "app/shell.h"
#include "controls/keyfocus.h"
#include "controls/tabimages.h"
#include "effects/fx.h"
#include "link/OscCom.h"
#include "link/OscSubscription.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "pages/NameColourSelector.h"
#include "pages/chaneq.h"
#include "pages/channel.h"
#include "pages/comp.h"
#include "pages/gate.h"
#include "pages/input.h"
#include "pages/meter.h"
#include "pages/mixer.h"
#include "pages/output.h"
#include "pages/sends.h"
#include "surface/channelstrip.h"
#include "surface/faderroute.h"

// The position is the tab number. tabPages, tabImages, the cases of showPage and the tab table in
// faderroute use the same order, so a tab can only be moved in all of them together.
const char* const FaderSection::tabNames[numTabs] = {"Mixer", "Channel", "Input", "Gate", "EQ",
                                                     "Comp",  "Sends",   "Main",  "FX",   "Meter"};

namespace
{
constexpr int meterTab = 9;

// A page not built yet has nothing to show the record on: it reads the tree when it is built and bound.
template <class Page> void handTo(LazyPage<Page>& page, sMSG* msg)
{
    if (Page* p = page.built())
        p->processMessage(msg);
}

const sTabImages tabImages[FaderSection::numTabs] = {
    {"tab_button_Mixer_off_png", "tab_button_Mixer_on_png"},
    {"tab_button_Details_off_png", "tab_button_Details_on_png"},
    {"tab_button_Input_off_png", "tab_button_Input_on_png"},
    {"tab_button_Gate_off_png", "tab_button_Gate_on_png"},
    {"tab_button_PEQ_off_png", "tab_button_PEQ_on_png"},
    {"tab_button_Comp_off_png", "tab_button_Comp_on_png"},
    {"tab_button_Sends_off_png", "tab_button_Sends_on_png"},
    {"tab_button_MainLR_off_png", "tab_button_MainLR_on_png"},
    {"tab_button_FX_off_png", "tab_button_FX_on_png"},
    {"tab_button_Meters_off_png", "tab_button_Meters_on_png"},
};
} // namespace

// The lazy pages start as empty holders that keep `main` for building their page later. The Mixer,
// EQ and effects pages must exist before the tab list below takes their pointers.
FaderSection::FaderSection(MainContentComponent* main)
    : detailsPage(main), inputPage(main), gatePage(main), compPage(main), sendsPage(main), outputPage(main),
      meterPage(main), mainContentComponent(main)
{
    setName("FaderSection");
    setWantsKeyboardFocus(true);
    setFocusContainerType(juce::Component::FocusContainerType::keyboardFocusContainer);
    // Without a local tree the bank keeps its initial value of 10, which puts no send on the input
    // faders.
    if (local != nullptr)
        bank = local->busmaster->getInt();
    mixerPage = std::make_unique<ChannelMixer>(main);
    eqPage = std::make_unique<ChannelEq>(main);
    effectPage = std::make_unique<ChannelEffect>(main);

    pageTabs = std::make_unique<juce::TabbedComponent>(juce::TabbedButtonBar::TabsAtTop);
    pageTabs->setTabBarDepth(36);
    // For a lazy page the holder is the tab's content, not the page itself, which is why
    // shownPageArea has to look inside it.
    juce::Component* const tabPages[numTabs] = {mixerPage.get(),  &detailsPage, &inputPage, &gatePage,
                                                eqPage.get(),     &compPage,    &sendsPage, &outputPage,
                                                effectPage.get(), &meterPage};
    // The last argument tells JUCE not to delete the content: the pages belong to this section's
    // members.
    for (int t = 0; t < numTabs; ++t)
        pageTabs->addTab(tabNames[t], juce::Colour(0xff3e3e3e), tabPages[t], false);
    // A ChangeBroadcaster calls its listeners asynchronously, so changeListenerCallback runs some
    // time after a tab switch, not inside setCurrentTabIndex.
    pageTabs->getTabbedButtonBar().addChangeListener(this);
    pageTabs->setCurrentTabIndex(0, true);
    addAndMakeVisible(*pageTabs);
    for (int t = 0; t < numTabs; ++t)
        tabIcons[static_cast<size_t>(t)] = addTabImageButton(*pageTabs, t, tabImages[t], this);

    for (int j = 0; j < stripCount; ++j)
    {
        // The array position equals the strip number, which getStrip and the meter functions
        // depend on.
        strips[static_cast<size_t>(j)] = std::make_unique<ChannelStrip>(main, j);
        addAndMakeVisible(*strips[static_cast<size_t>(j)]);
    }
}

// The icons belong to the tab buttons, so this section must detach from them before clearTabs
// destroys them. The pages are declared after pageTabs and are destroyed before it, so the tabs
// let go of them here first.
FaderSection::~FaderSection()
{
    pageTabs->getTabbedButtonBar().removeChangeListener(this);
    for (iButton* icon : tabIcons)
        if (icon != nullptr)
            icon->removeListener(this);
    pageTabs->clearTabs();
}

ChannelStrip* FaderSection::getStrip(int j) const
{
    return j >= 0 && j < stripCount ? strips[static_cast<size_t>(j)].get() : nullptr;
}

iButton* FaderSection::getTabIcon(int tab) const
{
    return tab >= 0 && tab < numTabs ? tabIcons[static_cast<size_t>(tab)] : nullptr;
}

// ---- records

void FaderSection::processMessage(sMSG* msg)
{
    if (msg == nullptr || local == nullptr)
        return;
    // The whole route is fixed before its first step runs. A step that changes the bank or the
    // selection therefore affects the next record, not the remaining steps of this one.
    const faderroute::Route route =
        faderroute::routeRecord(*msg, bank, local->chan->selidx->getInt(), pageTabs->getCurrentTabIndex());
    for (const faderroute::Step& step : route)
        run(step, msg);
}

// Steps that hand the record on all pass the same msg, while the section's own actions mostly
// ignore it. There is no default case, so a new Hop needs its own case here.
void FaderSection::run(const faderroute::Step& step, sMSG* msg)
{
    using faderroute::Hop;
    switch (step.hop)
    {
        case Hop::strip:
            // An index outside 0 to 20 gives null and the step is skipped.
            if (ChannelStrip* s = getStrip(step.strip))
                s->processMessage(msg);
            break;
        case Hop::allStrips:
            for (auto& s : strips)
                s->processMessage(msg);
            break;
        case Hop::mixer:
            mixerPage->processMessage(msg);
            break;
        case Hop::details:
            handTo(detailsPage, msg);
            break;
        case Hop::input:
            handTo(inputPage, msg);
            break;
        case Hop::gate:
            handTo(gatePage, msg);
            break;
        case Hop::eq:
            eqPage->processMessage(msg);
            break;
        case Hop::comp:
            handTo(compPage, msg);
            break;
        case Hop::sends:
            handTo(sendsPage, msg);
            break;
        case Hop::output:
            handTo(outputPage, msg);
            break;
        case Hop::effect:
            effectPage->processMessage(msg);
            break;
        case Hop::meterPage:
            handTo(meterPage, msg);
            break;
        case Hop::renotifySelection:
            // The index keeps its value. A record of it takes the selection branch of routeLocal,
            // which binds the shown page again and repaints the section.
            local->chan->selidx->notify();
            break;
        case Hop::renotifyDcaColour:
            root->localprefs->newdcacolor->notify();
            break;
        case Hop::openNameEditor:
            openNameEditor();
            break;
        case Hop::followBank:
            sendsOnFader();
            break;
        case Hop::bindShownPage:
            showPage(step.strip);
            break;
        case Hop::subscribeSelection:
            if (osc_subs != nullptr)
                osc_subs->meterrequest(0);
            break;
        case Hop::repaintSection:
            repaint();
            break;
        case Hop::repaintStrips:
            for (auto& s : strips)
                s->repaint();
            break;
        case Hop::tabChange:
            // The handler ignores its argument and reads the current tab itself, so no broadcaster
            // is needed.
            changeListenerCallback(nullptr);
            break;
        case Hop::updateTitle:
            updateTitle();
            break;
        case Hop::bringToFront:
            if (juce::Component* content = shell::contentOf(mainContentComponent))
                content->toFront(true);
            break;
        case Hop::relayoutFaders:
            // The bounds are unchanged, so JUCE would not call resized by itself; the direct call
            // is what makes each fader lay itself out again.
            for (auto& s : strips)
                s->getFader().resized();
            break;
        case Hop::relayoutTabs:
            pageTabs->resized();
            break;
        case Hop::stripLevels:
            showStripLevels(*msg);
            break;
        case Hop::stripAutomixLevels:
            showAutomixLevels(*msg);
            break;
    }
}

// Mono channels use meter 0 only, while the returns use 0 for left and 1 for right. For k = 2,
// strip 18 takes row[20] and row[21]. The last value read is row[25], so the row must hold at
// least 26.
void FaderSection::showStripLevels(const sMSG& msg)
{
    // The row of meter slot 1 (40 values): channels 1-16, then the five stereo returns as left/right pairs.
    const auto* row = static_cast<const int16_t*>(msg.ptr);
    if (row == nullptr)
        return;
    for (int j = 0; j < 16; ++j)
        strips[static_cast<size_t>(j)]->getFader().setMeter(0, row[j]);
    for (int k = 0; k < 5; ++k)
    {
        mFader& fader = strips[static_cast<size_t>(16 + k)]->getFader();
        fader.setMeter(0, row[16 + 2 * k]);
        fader.setMeter(1, row[17 + 2 * k]);
    }
}

// Strips 16 to 20 have no value in this row and are left alone.
void FaderSection::showAutomixLevels(const sMSG& msg)
{
    // The row of meter slot 7 (16 values): the automix gain reduction of channels 1-16.
    const auto* row = static_cast<const int16_t*>(msg.ptr);
    if (row == nullptr)
        return;
    for (int j = 0; j < 16; ++j)
        strips[static_cast<size_t>(j)]->getFader().setAmixMeter(0, row[j]);
}

void FaderSection::openNameEditor()
{
    const int strip = local->chan->selidx->getInt();
    // The trigger is cleared before the editor is launched, so setting it to 1 again later counts
    // as a new request.
    setNameEditorTrigger(*root, 0);
    NameColourSelector::launch(stripConfig(strip), shownPageArea());
}

void FaderSection::setNameEditorTrigger(Croot& tree, int on)
{
    Cparam* trigger = tree.action->editname;
    trigger->storePosition(on);
    trigger->postChange(trigger, 'I');
}

juce::Rectangle<int> FaderSection::shownPageArea() const
{
    // The pages of other tabs are out of the component tree: their bounds are stale.
    juce::Component* shown = pageTabs->getCurrentContentComponent();
    // For a lazy page the area of the page is wanted rather than its holder's. The result may be
    // null if the page is not built, and the test below covers that.
    if (auto* holder = dynamic_cast<PageHolder*>(shown))
        shown = holder->builtPage();
    // With no visible page, the whole tab component serves as the area to point at.
    return shown != nullptr && shown->isShowing() ? shown->getScreenBounds() : pageTabs->getScreenBounds();
}

// If local is missing, the bank stays as it was, but the strips are still told to refresh. The
// stored copy is what processMessage passes to the routing, so both follow the same bank from here
// on.
void FaderSection::sendsOnFader()
{
    if (local != nullptr)
        bank = local->busmaster->getInt();
    for (auto& s : strips)
        s->setSendsOnFdr();
}

void FaderSection::updateTitle()
{
    // local is dereferenced unchecked: this runs only as a route step, and processMessage has
    // already returned if local is null.
    Csetnetwork* network = local->setup->network;
    if (osc_comm != nullptr && osc_comm->online.load())
        title = juce::String("Corvel Edit [") + network->xname->getStringRef() +
                ", IP: " + network->ipaddr->getStringRef() + "]";
    else
        title = notConnectedTitle;
    // The window may not be available, in which case the title is still kept for getTitle.
    if (juce::DocumentWindow* window = shell::mainWindowOf(mainContentComponent))
        window->setName(title);
    if (juce::Component* content = shell::contentOf(mainContentComponent))
        content->repaint();
}

// ---- tabs

void FaderSection::changeListenerCallback(juce::ChangeBroadcaster*)
{
    const int tab = pageTabs->getCurrentTabIndex();
    if (local != nullptr)
        local->chntab->setInt(tab);
    // The section listens to these icons, so a notifying toggle would come back through
    // buttonClicked. Exactly the current tab's icon ends up lit.
    for (int t = 0; t < numTabs; ++t)
        if (iButton* icon = tabIcons[static_cast<size_t>(t)])
            icon->setToggleState(t == tab, juce::dontSendNotification);
    showPage(tab);
    if (osc_subs == nullptr)
        return;
    // Slots 0, 3 and 7 are requested on every tab: routeMeter gives slot 3 to the effects page and
    // slot 7 to the output page and the automix bars, whatever is shown.
    osc_subs->meterrequest(0);
    osc_subs->meterrequest(3);
    osc_subs->meterrequest(7);
    if (tab == meterTab)
    {
        // Slots 2 and 5 reach a page only through the shown tab, so they are requested for the
        // meter page and dropped on every other tab.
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
    // Strip 0 stands in as the selection while there is no local tree.
    const int selidx = local != nullptr ? local->chan->selidx->getInt() : 0;
    switch (tab)
    {
        case 0:
            mixerPage->setParams();
            break;
        case 1:
            // The arrow on a lazy page builds it if necessary, so calling showPage for a tab that
            // is not shown would create its page early. handTo goes through built() to avoid just
            // that.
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
        // The effects page, tab 8, and the value -1 for no tab end here with nothing to bind.
        default:
            break;
    }
}

void FaderSection::buttonClicked(juce::Button* b)
{
    // The click only switches the tab. Lighting the icon, binding the page and the meter requests
    // follow in changeListenerCallback.
    for (int t = 0; t < numTabs; ++t)
        if (b == tabIcons[static_cast<size_t>(t)])
            pageTabs->setCurrentTabIndex(t, true);
}

bool FaderSection::keyPressed(const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
        pageTabs->setCurrentTabIndex(0, true);
    // Returning false even after Escape lets parent components see the key as well.
    return false;
}

std::unique_ptr<juce::ComponentTraverser> FaderSection::createKeyboardFocusTraverser()
{
    return std::make_unique<keyfocus::HomeTraverser>(*this, *this);
}

// ---- look

void FaderSection::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff000000));
}

void FaderSection::resized()
{
    // The tab area covers rows 1 to 342 and the strips begin at row 342. They share that row, and
    // the strips, added later, are drawn on top.
    pageTabs->setBounds(0, 1, 989, 342);
    for (int j = 0; j < stripCount; ++j)
        strips[static_cast<size_t>(j)]->setBounds(1 + ChannelStrip::stripWidth * j, 342, ChannelStrip::stripWidth,
                                                  ChannelStrip::stripHeight);
}
