// The EQ tab page: the tabs for each strip kind, `eq/mode` written only by a click on a tab and never by the page's
// own or late tab changes, a mixer mode change selecting its tab, which page's analyser choice stands, the slot-4
// subscriptions of both pages, a parked gain across tab changes, and drawings of the graphic page under "GEQ" and
// "TEQ" with analyser data.
#include "pages/chaneq.h"

#include "model/pfactory_strip.h"
#include "pages/eq_fixture.h"
#include "pages/geq.h"
#include "pages/pagelook.h"
#include "pages/peq.h"
#include "support/GuiTestSupport.h"

namespace
{
using corvel::test::argb;
using corvel::test::click;
using corvel::test::drainMessages;

class ChannelEqTabs : public corvel::test::EqPageOf<ChannelEq>
{
protected:
    void SetUp() override
    {
        EqPageOf::SetUp();
        page->setBounds(0, 0, 920, 334);
    }

    juce::TabbedComponent& tabs() { return page->getTabs(); }
    // Selects `strip` as the fader section does on the EQ tab, then lets the framework deliver its tab messages.
    void show(int strip)
    {
        local->chan->selidx->setInt(strip);
        forget();
        page->setParams(strip);
        deliver(*page);
        drainMessages();
        deliver(*page);
    }
    // The number of change records of `p` posted since the last call (the rest are handed to the page).
    int writesOf(const Cparam* p)
    {
        int n = 0;
        for (auto records = sink->take(); !records.empty(); records = sink->take())
            for (sMSG& r : records)
            {
                n += r.ptr == p ? 1 : 0;
                page->processMessage(&r);
            }
        return n;
    }
    void clickTab(int index)
    {
        click(*tabs().getTabbedButtonBar().getTabButton(index));
        drainMessages();
    }
    static Cparam* modeOf(int strip) { return root->ch[strip]->eq->mode; }
};

TEST_F(ChannelEqTabs, TheTabsFollowTheStripKindWithoutWritingTheMode)
{
    modeOf(22)->setInt(2);
    modeOf(31)->setInt(1);
    struct Step
    {
        int strip;
        juce::StringArray names;
        int current;
    };
    const Step steps[] = {
        {3, {"PEQ"}, 0},
        {22, {"PEQ", "GEQ", "TEQ"}, 2},
        {31, {"PEQ", "GEQ", "TEQ"}, 1},
        {17, {"PEQ"}, 0},
        {28, {}, -1},
        {31, {"PEQ", "GEQ", "TEQ"}, 1},
        {29, {}, -1},
        {0, {"PEQ"}, 0},
        {22, {"PEQ", "GEQ", "TEQ"}, 2},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.strip);
        local->chan->selidx->setInt(s.strip);
        forget();
        page->setParams(s.strip);
        drainMessages();
        EXPECT_EQ(writesOf(modeOf(22)) + writesOf(modeOf(31)), 0);
        EXPECT_EQ(tabs().getTabNames(), s.names);
        EXPECT_EQ(tabs().getCurrentTabIndex(), s.current);
        juce::Component* shown = s.current < 0    ? nullptr
                                 : s.current == 0 ? static_cast<juce::Component*>(&page->getPeq())
                                                  : &page->getGeq();
        EXPECT_EQ(tabs().getCurrentContentComponent(), shown);
        EXPECT_EQ(page->getPeq().isVisible(), s.current >= 0);
        if (s.current > 0)
        {
            EXPECT_EQ(page->getGeq().getStrip(), s.strip);
        }
    }
    EXPECT_EQ(modeOf(22)->getInt(), 2);
    EXPECT_EQ(modeOf(31)->getInt(), 1);
}

TEST_F(ChannelEqTabs, AClickOnATabWritesTheModeAndSetsUpThatPage)
{
    show(23);
    ASSERT_EQ(tabs().getCurrentTabIndex(), 0);
    clickTab(2);
    EXPECT_EQ(modeOf(23)->getInt(), 2);
    EXPECT_EQ(tabs().getCurrentContentComponent(), &page->getGeq());
    EXPECT_EQ(page->getGeq().getStrip(), 23);
    EXPECT_EQ(writesOf(modeOf(23)), 1);

    clickTab(0);
    EXPECT_EQ(modeOf(23)->getInt(), 0);
    EXPECT_EQ(tabs().getCurrentContentComponent(), &page->getPeq());
    EXPECT_EQ(writesOf(modeOf(23)), 1);
}

TEST_F(ChannelEqTabs, AModeFromTheMixerSelectsItsTabAndALateTabMessageNeverWritesAnOlderOne)
{
    show(24);
    modeOf(24)->setInt(1);
    deliver(*page);
    EXPECT_EQ(tabs().getCurrentTabIndex(), 1);
    EXPECT_EQ(tabs().getCurrentContentComponent(), &page->getGeq());

    // Two changes in a row, delivered before the framework's tab messages.
    modeOf(24)->setInt(2);
    deliver(*page);
    modeOf(24)->setInt(0);
    deliver(*page);
    drainMessages();
    EXPECT_EQ(writesOf(modeOf(24)), 0);
    EXPECT_EQ(modeOf(24)->getInt(), 0);
    EXPECT_EQ(tabs().getCurrentTabIndex(), 0);

    // A new strip whose mode changes before the tab messages of its rebuild arrive.
    modeOf(21)->setInt(1);
    local->chan->selidx->setInt(21);
    forget();
    page->setParams(21);
    modeOf(21)->setInt(2);
    deliver(*page);
    drainMessages();
    EXPECT_EQ(writesOf(modeOf(21)), 0);
    EXPECT_EQ(modeOf(21)->getInt(), 2);
    EXPECT_EQ(tabs().getCurrentTabIndex(), 2);
}

// Which page's choice of the analysed signal stands: bus 22 selected, the user's analyser source "Ch05" post-EQ.
// The parametric page on screen gives (22, post), the graphic page on screen (22, pre), the fall-back (4, post);
// with both overlays off no set-up touches the mixer's source (30, pre).
TEST_F(ChannelEqTabs, OnlyThePageOnScreenDrivesTheAnalyser)
{
    struct Case
    {
        int tab, chntab;
        bool oneq, rtaongeq;
        int source, pos;
    };
    const Case cases[] = {
        {0, 4, true, true, 22, 1}, {0, 4, false, true, 4, 1},  {0, 4, true, false, 22, 1},  {1, 4, true, true, 22, 0},
        {2, 4, true, true, 22, 0}, {1, 4, true, false, 4, 1},  {1, 4, false, false, 30, 0}, {0, 2, true, true, 4, 1},
        {2, 7, true, true, 4, 1},  {0, -1, false, true, 4, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "tab " << c.tab << " chntab " << c.chntab << " oneq " << c.oneq
                                        << " rtaongeq " << c.rtaongeq);
        local->rta->source->setInt(5);
        local->rta->pos->setInt(1);
        local->rta->oneq->setInt(c.oneq ? 1 : 0);
        local->rta->rtaongeq->setInt(c.rtaongeq ? 1 : 0);
        local->chntab->setInt(c.chntab);
        modeOf(22)->setInt(c.tab);
        root->stat->rta->source->setInt(30);
        root->stat->rta->pos->setInt(0);
        show(22);
        EXPECT_EQ(root->stat->rta->source->getInt(), c.source);
        EXPECT_EQ(root->stat->rta->pos->getInt(), c.pos);

        // A solo record reaches both pages; under solo priority the page off screen would move to the monitor.
        local->rta->soloprio->setInt(1);
        root->stat->solo->setInt(1);
        deliver(*page);
        const bool someoneOnScreen = c.chntab == 4 && ((c.tab == 0 && c.oneq) || (c.tab > 0 && c.rtaongeq));
        EXPECT_EQ(root->stat->rta->source->getInt(), someoneOnScreen ? 22 : eqoverlay::monitorSource);
        local->rta->soloprio->setInt(0);
        root->stat->solo->setInt(0);
        forget();
    }
}

TEST_F(ChannelEqTabs, BothOverlaysSubscribeAndEitherSwitchingOffEndsTheSubscription)
{
    local->chntab->setInt(eqoverlay::eqTab);
    local->rta->oneq->setInt(1);
    local->rta->rtaongeq->setInt(1);
    show(3);
    EXPECT_EQ(subscriptions(), std::vector<std::string>({"+4"})) << "a channel has no graphic page";
    show(22);
    EXPECT_EQ(subscriptions(), std::vector<std::string>({"+4", "+4"}));
    local->rta->oneq->setInt(0);
    deliver(*page);
    EXPECT_EQ(subscriptions(), std::vector<std::string>({"-4"}));
    clickTab(1);
    EXPECT_EQ(subscriptions(), std::vector<std::string>({"+4"})) << "the graphic page's set-up subscribes again";
}

TEST_F(ChannelEqTabs, AParkedGainOutlivesAVisitToTheGraphicPage)
{
    show(25);
    Cparam* g = root->ch[25]->eq->band[3]->g;
    root->ch[25]->eq->band[3]->type->setInt(2);
    g->setFloat(-8.0f);
    deliver(*page);
    iButton& power = page->getPeq().widgets().powerButton[3];
    click(power);
    deliver(*page);
    ASSERT_FALSE(power.getToggleState());

    clickTab(1);
    deliver(*page);
    clickTab(0);
    deliver(*page);
    EXPECT_FALSE(power.getToggleState());
    click(power);
    deliver(*page);
    EXPECT_FLOAT_EQ(g->getFloat(), -8.0f);
}

TEST_F(ChannelEqTabs, DrawsTheGraphicPageUnderGeqAndTeqWithAnalyserData)
{
    local->chntab->setInt(eqoverlay::eqTab);
    local->rta->rtaongeq->setInt(1);
    local->rta->autogain->setInt(0);
    for (int j = 0; j < ChannelGeq::numBands; ++j)
        root->ch[26]->geq->band[j]->setInt(30 + (j % 7) * 4 - 12);
    root->ch[26]->eq->on->setInt(1);
    struct Shot
    {
        int mode;
        const char* file;
    };
    for (const Shot& shot : {Shot{1, "geq_bus.png"}, Shot{2, "teq_bus.png"}})
    {
        SCOPED_TRACE(shot.file);
        modeOf(26)->setInt(shot.mode);
        show(26);
        std::vector<int16_t> row = bandRow(-4.0f);
        sMSG record = meterRecord(eqoverlay::rtaSlot, row);
        page->processMessage(&record);
        ASSERT_EQ(tabs().getCurrentTabIndex(), shot.mode);
        const juce::Image image = page->createComponentSnapshot(page->getLocalBounds(), true, 1.0f);
        ASSERT_TRUE(corvel::test::saveArtefactPng(image, shot.file));

        ChannelGeq& geq = page->getGeq();
        const juce::Point<int> origin = page->getLocalPoint(&geq, juce::Point<int>());
        EXPECT_EQ(argb(image, origin.x + 90, origin.y + 100), pagelook::panel);
        EXPECT_EQ(argb(image, origin.x + 101, origin.y + 200), 0xff161718u);
        // Band 0 at -12 dB: its cap stands low on the fader, in front of the analyser.
        const FxFader& fader = *geq.widgets().faders[0];
        EXPECT_GT(fader.getCapOffset(), 70);
        // The loudest bands reach the bottom of the display as bars behind the faders.
        const juce::Colour bar = image.getPixelAt(origin.x + 108 + 651 / 2, origin.y + 32 + 124);
        EXPECT_TRUE(bar.getBlue() > 0x50 && bar.getRed() < 0x30) << std::hex << bar.getARGB();
    }
}
} // namespace
