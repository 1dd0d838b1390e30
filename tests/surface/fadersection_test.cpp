// The fader section inside the real main content component: the ten tabs with their icons (lit on the current tab,
// owned by the tab bar), Escape, the meter subscriptions by tab, the hand-out of records through the real queue (the
// colour of the bus on the faders, the DCA colour signal, an effect's type change reaching the input page), the name
// editor pointing at the shown page, a screenshot of the main window with names, colours, a selected and a soloed
// strip, a hard-muted channel and a bank with sends on fader, and the pages built when first shown showing what pages
// built at start show.
#include "surface/fadersection.h"

#include "app/MainWindow.h"
#include "app/app_fixture.h"
#include "controls/buttoncontrol.h"
#include "controls/colours.h"
#include "link/OscCom.h"
#include "link/OscSubscription.h"
#include "model/pfactory_console.h"
#include "model/pfactory_fx.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "model/pfactory_strip.h"
#include "effects/fx.h"
#include "pages/gate.h"
#include "pages/input.h"
#include "pages/mixer.h"
#include "support/GuiTestSupport.h"
#include "support/ProgramTrees.h"
#include "surface/channelstrip.h"
#include "surface/surface_fixture.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using corvel::test::argb;

class FaderSectionTest : public corvel::test::ShellTest
{
protected:
    FaderSectionTest()
        : window("main", juce::Colours::black, 0, true), mc(std::make_unique<MainContentComponent>(&window))
    {
        window.setContentNonOwned(mc.get(), true);
        window.setTopLeftPosition(40, 40);
        window.setVisible(true);
        EXPECT_TRUE(drainQueue());
    }
    ~FaderSectionTest() override
    {
        corvel::test::closeCallOuts();
        if (osc_comm != nullptr)
            osc_comm->online = false;
        mc->saveWindowsStates(false);
        window.clearContentComponent();
        mc.reset();
    }

    FaderSection& section() { return *mc->faderSection; }
    void showTab(int tab)
    {
        section().pageTabs->setCurrentTabIndex(tab, true);
        corvel::test::drainMessages();
        ASSERT_TRUE(drainQueue());
    }
    juce::DocumentWindow window;
    std::unique_ptr<MainContentComponent> mc;
};

using MainWindowSurface = corvel::test::ShellTest;

// The main content component in a window, as the fader section tests open it.
struct Shell
{
    Shell()
    {
        window.setContentNonOwned(mc.get(), true);
        window.setTopLeftPosition(40, 40);
        window.setVisible(true);
    }
    ~Shell()
    {
        corvel::test::closeCallOuts();
        mc->saveWindowsStates(false);
        window.clearContentComponent();
        mc.reset();
    }

    juce::DocumentWindow window{"main", juce::Colours::black, 0, true};
    std::unique_ptr<MainContentComponent> mc = std::make_unique<MainContentComponent>(&window);
};

// The parameters of a node, in tree order.
template <class F> void forEachParam(Cnode& node, F&& f)
{
    for (Cnode* c = node.firstChild(); c != nullptr; c = c->nextSibling())
    {
        if (c->isParam())
            f(*static_cast<Cparam*>(c));
        else
            forEachParam(*c, f);
    }
}

// Every parameter of the strip moves: a text to a new name, every other law two thirds into its range, or to its
// other end where it stood there already.
void changeEveryValueOf(Cnode& strip)
{
    forEachParam(strip,
                 [](Cparam& p)
                 {
                     if (p.lawType() == ntString)
                     {
                         p.setString("Tom 1 left");
                         return;
                     }
                     int target = p.getMin() + (p.getMax() - p.getMin()) * 2 / 3;
                     if (target == p.getInt())
                         target = p.getInt() == p.getMax() ? p.getMin() : p.getMax();
                     p.setInt(target);
                 });
}
} // namespace

TEST_F(FaderSectionTest, TabIconsEscapeAndMeterSubscriptions)
{
    osc_comm->findDevice("127.0.0.1");
    osc_comm->online = true;
    // Nothing answers on loopback: the loss watchdog must not take the link offline while the test runs.
    osc_subs->disarmWatchdog();
    for (int t = 0; t < FaderSection::numTabs; ++t)
    {
        iButton* icon = section().getTabIcon(t);
        ASSERT_NE(icon, nullptr) << t;
        EXPECT_EQ(icon->getWidth(), 36);
        EXPECT_EQ(icon->getHeight(), 36);
        EXPECT_TRUE(icon->getTriggeredOnMouseDown());
        auto* barButton = dynamic_cast<juce::TabBarButton*>(icon->getParentComponent());
        ASSERT_NE(barButton, nullptr) << "the tab bar button owns its icon";
        EXPECT_TRUE(barButton->getTriggeredOnMouseDown());
        EXPECT_EQ(section().pageTabs->getTabNames()[t], FaderSection::tabNames[t]);
    }

    struct Case
    {
        int tab;
        int meterSlots; // state of slots 2 and 5
    };
    for (const Case& c : {Case{9, 1}, Case{3, 0}, Case{9, 1}, Case{0, 0}})
    {
        SCOPED_TRACE(c.tab);
        corvel::test::click(*section().getTabIcon(c.tab));
        corvel::test::drainMessages();
        ASSERT_TRUE(drainQueue());
        EXPECT_EQ(section().pageTabs->getCurrentTabIndex(), c.tab);
        EXPECT_EQ(local->chntab->getInt(), c.tab);
        for (int t = 0; t < FaderSection::numTabs; ++t)
            EXPECT_EQ(section().getTabIcon(t)->getToggleState(), t == c.tab) << t;
        for (int slot : {0, 3, 7})
            EXPECT_EQ(osc_subs->slotState(slot), 1) << slot;
        EXPECT_EQ(osc_subs->slotState(2), c.meterSlots);
        EXPECT_EQ(osc_subs->slotState(5), c.meterSlots);
    }

    showTab(5);
    EXPECT_FALSE(section().keyPressed(juce::KeyPress(juce::KeyPress::escapeKey))) << "Escape travels on";
    corvel::test::drainMessages();
    EXPECT_EQ(section().pageTabs->getCurrentTabIndex(), 0);
    EXPECT_FALSE(section().keyPressed(juce::KeyPress('a')));
}

TEST_F(FaderSectionTest, RecordsThroughTheQueueReachStripsAndPages)
{
    // The faders show bus 3's sends; a new colour of bus 3 reframes them at once.
    local->busmaster->setInt(2);
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(section().getBank(), 2);
    ChannelStrip& strip = *section().getStrip(5);
    EXPECT_EQ(strip.getFader().param, root->ch[5]->mix->send[2]->level);
    root->ch[23]->config->color->setInt(3);
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(argb(corvel::test::paintComponent(strip), 1, 200), namecolours[3]);

    // A DCA colour signals every strip's DCA button; an effect type reaches the effects page and the input page of
    // the channel that inserts the effect.
    showTab(2);
    root->ch[4]->insert->sel->setInt(5); // "FX3 A"
    root->fx[2]->type->setInt(0);
    local->chan->selidx->setInt(4);
    ASSERT_TRUE(drainQueue());
    ASSERT_EQ(section().inputPage->getStrip(), 4);
    ASSERT_NE(section().inputPage->getInsertEffect(), -1);
    clearHandedOut();
    root->dca[1]->config->color->setInt(5);
    root->fx[2]->type->setInt(3);
    ASSERT_TRUE(drainQueue());
    ASSERT_TRUE(drainQueue());
    EXPECT_GT(recordsOf(root->localprefs->newdcacolor), 0);
    EXPECT_EQ(section().effectPage->getTypeBox(2).getSelectedItemIndex(), 3);
    EXPECT_EQ(section().inputPage->getInsertEffect(), root->fx[2]->algorithm());
    root->ch[4]->insert->sel->setInt(0);

    // A name of the selected strip re-notifies the selection, so the shown page binds again.
    showTab(2);
    local->chan->selidx->setInt(4);
    ASSERT_TRUE(drainQueue());
    section().inputPage->setParams(0); // shown elsewhere: only a new binding shows strip 4 again
    clearHandedOut();
    root->ch[4]->config->name->setString("Snare");
    ASSERT_TRUE(drainQueue());
    ASSERT_TRUE(drainQueue()) << "the re-notification is queued while the name record is handed out";
    EXPECT_EQ(section().getStrip(4)->getNameField().getText(), "Snare");
    EXPECT_GT(recordsOf(local->chan->selidx), 0);
    EXPECT_EQ(section().inputPage->getStrip(), 4) << "the Input page is bound to the selection again";
}

TEST_F(FaderSectionTest, TheNameEditorPointsAtTheShownPage)
{
    showTab(3);
    local->chan->selidx->setInt(6);
    root->action->editname->setInt(1);
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(root->action->editname->getInt(), 0);
    NameColourSelector* editor = corvel::test::shownNameEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getConfig(), root->ch[6]->config);

    const juce::Rectangle<int> page = section().gatePage->getScreenBounds();
    EXPECT_EQ(section().shownPageArea(), page);
    EXPECT_TRUE(section().gatePage->isShowing());
    EXPECT_FALSE(section().mixerPage->isShowing()) << "the Mixer page is out of the tree on another tab";
    const juce::Rectangle<int> box = editor->getParentComponent()->getScreenBounds();
    EXPECT_TRUE(box.intersects(page.expanded(30))) << box.toString() << " " << page.toString();

    // The Input page hides itself for a bus: the shown area is then the tab component's.
    showTab(2);
    local->chan->selidx->setInt(22);
    ASSERT_TRUE(drainQueue());
    EXPECT_FALSE(section().inputPage->isShowing());
    EXPECT_EQ(section().shownPageArea(), section().pageTabs->getScreenBounds());
}

TEST_F(MainWindowSurface, ShowsNamesColoursSelectionSoloHardMuteAndSendsOnFader)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    VantorApplication::MainWindow window({}, juce::File::getCurrentWorkingDirectory());
    ASSERT_TRUE(drainQueue());
    MainContentComponent& mc = *window.getMainContent();
    FaderSection& section = *mc.faderSection;

    const char* const names[] = {"Kick",  "Snare", "Hi Hat", "Tom 1", "Tom 2", "OH L",  "OH R", "Bass",
                                 "Gtr L", "Gtr R", "Keys",   "Vox 1", "Vox 2", "Vox 3", "Sax",  "Talkback"};
    for (int s = 0; s < 16; ++s)
    {
        root->ch[s]->config->name->setString(names[s]);
        root->ch[s]->config->color->setInt(s % 16);
        root->ch[s]->mix->on->setInt(1);
    }
    root->ch[16]->config->color->setInt(6);
    root->ch[23]->config->color->setInt(4); // bus 3, whose sends the faders show
    local->chan->selidx->setInt(3);         // Tom 1 selected
    root->stat->solosw[1]->setInt(1);       // Snare soloed
    root->prefs->hardmute->setInt(1);       // Bass in mute group 2, which is on
    root->ch[7]->grp->mute->setInt(0b0010);
    root->config->mute[1]->setInt(1);
    root->ch[9]->mix->on->setInt(0); // Gtr R muted
    local->busmaster->setInt(2);
    ASSERT_TRUE(drainQueue());
    ASSERT_TRUE(drainQueue());

    const juce::Image shot = mc.createComponentSnapshot(mc.getLocalBounds(), true, 1.0f);
    ASSERT_TRUE(corvel::test::saveArtefactPng(shot, "mainwindow-surface.png"));
    ASSERT_EQ(shot.getWidth(), 1154);
    ASSERT_EQ(shot.getHeight(), 712);

    auto stripX = [](int j) { return 1 + 47 * j; };
    // Name fields in their colours (Hi Hat: colour 2 green; Tom 2: 12 the inverted blue, framed).
    EXPECT_EQ(argb(shot, stripX(2) + 3, 342 + 6), namecolours[2]);
    EXPECT_EQ(argb(shot, stripX(12) + 3, 342 + 6), 0xff000000u);
    EXPECT_EQ(argb(shot, stripX(12) + 1, 342 + 4), namecolours[4]);
    // The selected strip: lighter background and the blue frame.
    EXPECT_EQ(argb(shot, stripX(3), 342 + 200), 0xff63a9ffu);
    EXPECT_EQ(argb(shot, stripX(3) + 2, 342 + 330 + 20), 0xff3e3e3eu);
    // Sends on fader: every input strip framed in bus 3's colour.
    for (int j : {0, 5, 20})
        EXPECT_EQ(argb(shot, stripX(j) + 1, 342 + 150), namecolours[4]) << j;
    EXPECT_EQ(section.getStrip(5)->getFader().param, root->ch[5]->mix->send[2]->level);
    // Solo lit on Snare only; Bass hard muted, its channel still on.
    EXPECT_TRUE(section.getStrip(1)->getSolo().getToggleState());
    EXPECT_FALSE(section.getStrip(2)->getSolo().getToggleState());
    EXPECT_TRUE(section.getStrip(7)->isHardMuted());
    EXPECT_TRUE(section.getStrip(7)->getMute().getToggleState());
    EXPECT_EQ(section.getStrip(7)->getMute().findColour(juce::TextButton::textColourOnId).getARGB(), 0xffff4242u);
    EXPECT_FALSE(section.getStrip(9)->getMute().getToggleState());
}

// A page built when its tab is first shown shows what a page built with the section shows: the values of the
// selected strip that changed while the page did not exist yet are on it, pixel for pixel as on a page that followed
// their records. The Meter page, offline, shows no values.
TEST_F(MainWindowSurface, APageFirstShownAfterTheValuesChangedShowsThemAsAPageBuiltAtStart)
{
    constexpr int strip = 3;
    const int lazyTabs[] = {1, 2, 3, 5, 6, 7, 9};
    const auto showTab = [this](FaderSection& section, int tab)
    {
        section.pageTabs->setCurrentTabIndex(tab, true);
        corvel::test::drainMessages();
        ASSERT_TRUE(drainQueue());
    };
    const auto shownPage = [](FaderSection& section) -> juce::Component&
    { return *section.pageTabs->getCurrentContentComponent(); };

    std::map<int, juce::Image> unchanged, builtEarly;
    {
        Shell shell;
        FaderSection& section = *shell.mc->faderSection;
        local->chan->selidx->setInt(strip);
        ASSERT_TRUE(drainQueue());
        for (int tab : lazyTabs)
        {
            showTab(section, tab);
            unchanged[tab] = corvel::test::paintComponent(shownPage(section));
        }
        showTab(section, 0);
        changeEveryValueOf(*root->ch[strip]);
        ASSERT_TRUE(drainQueue());
        ASSERT_TRUE(drainQueue());
        for (int tab : lazyTabs)
        {
            showTab(section, tab);
            builtEarly[tab] = corvel::test::paintComponent(shownPage(section));
        }
    }

    corvel::test::resetProgramTrees();
    Shell shell;
    FaderSection& section = *shell.mc->faderSection;
    local->chan->selidx->setInt(strip);
    ASSERT_TRUE(drainQueue());
    changeEveryValueOf(*root->ch[strip]);
    ASSERT_TRUE(drainQueue());
    ASSERT_TRUE(drainQueue());
    for (int tab : lazyTabs)
    {
        SCOPED_TRACE(FaderSection::tabNames[tab]);
        juce::Component* holder = section.pageTabs->getTabContentComponent(tab);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->getNumChildComponents(), 0) << "the page exists before its tab is shown";
        showTab(section, tab);
        const juce::Image builtLate = corvel::test::paintComponent(shownPage(section));
        EXPECT_TRUE(corvel::test::samePixels(builtLate, builtEarly[tab]));
        if (tab != 9)
        {
            EXPECT_FALSE(corvel::test::samePixels(builtLate, unchanged[tab])) << "the changed values do not show";
        }
        if (tab == 2)
        {
            ASSERT_TRUE(corvel::test::saveArtefactPng(builtLate, "input_page_built_late.png"));
        }
    }
}
