// The EQ tab page inside the running shell: chosen through the fader section's EQ tab it binds the selected bus;
// switching an analyser overlay off keeps meter slot 4 subscribed while the analyser window is open, but ends it
// once the window is gone; overlay switches changed in the analyser window show on the pages on return; and a solo
// leaves the analysed strip to the overlay on screen.
#include "app/app_fixture.h"

#include "app/MainComponent.h"
#include "controls/controls_fixture.h"
#include "link/OscCom.h"
#include "link/OscSubscription.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "model/pfactory_strip.h"
#include "model/record_sink.h"
#include "pages/chaneq.h"
#include "pages/eqcommon.h"
#include "pages/geq.h"
#include "pages/peq.h"
#include "support/GuiTestSupport.h"
#include "surface/channelstrip.h"
#include "surface/fadersection.h"
#include "utility/rta.h"

namespace
{
class EqPagesInTheShell : public corvel::test::ShellTest
{
protected:
    EqPagesInTheShell() : mainWindow("main", juce::Colours::black, 0, false), mc(&mainWindow)
    {
        EXPECT_TRUE(corvel::test::insideSandbox());
        EXPECT_TRUE(drainQueue());
    }
    ~EqPagesInTheShell() override
    {
        mc.rtaWindow.reset();
        Crtasetup* rta = local->rta;
        for (Cparam* p : {rta->oneq, rta->rtaongeq, rta->preeq, rta->modeeq, rta->modegeq, rta->geqpost, rta->soloprio})
            p->setInt(0);
        for (Cparam* p : root->stat->solosw)
            p->setInt(0);
        rta->source->setInt(-1);
        local->chan->selidx->setInt(0);
        if (osc_comm != nullptr)
            osc_comm->online = false;
    }

    // Aims the link at loopback and marks it online, so the subscriptions are really made and ended.
    void goOnline()
    {
        osc_comm->findDevice("127.0.0.1");
        osc_comm->online = true;
    }
    void switchOff(Cparam* overlay)
    {
        overlay->setInt(0);
        sMSG record = corvel::test::makeRecord('N', ntLocal, 0, overlay);
        mc.faderSection->eqPage->processMessage(&record);
    }

    // Shows channel-page tab `tab` as a click on it does, and hands out the records that follow.
    void showTab(int tab)
    {
        mc.faderSection->pageTabs->setCurrentTabIndex(tab, true);
        ASSERT_TRUE(drainQueue());
    }
    void set(Cparam* p, int value)
    {
        p->setInt(value);
        ASSERT_TRUE(drainQueue());
    }
    // The pixels of `button`'s area on the page's painting that are drawn in the lit blue.
    static int bluePixels(juce::Component& page, juce::Component& button, const char* file)
    {
        const juce::Image image = corvel::test::paintComponent(page);
        EXPECT_TRUE(corvel::test::saveArtefactPng(image, file));
        return corvel::test::countPixels(image, page.getLocalArea(&button, button.getLocalBounds()),
                                         corvel::test::isBluish);
    }

    juce::DocumentWindow mainWindow;
    MainContentComponent mc;
};

TEST_F(EqPagesInTheShell, AnOverlaySwitchedOffKeepsSlotFourWhileTheAnalyserWindowIsOpen)
{
    goOnline();
    local->rta->oneq->setInt(1);
    local->rta->rtaongeq->setInt(1);
    local->chan->selidx->setInt(23);
    mc.faderSection->pageTabs->setCurrentTabIndex(eqoverlay::eqTab, true);
    ASSERT_TRUE(drainQueue());
    ChannelEq& eq = *mc.faderSection->eqPage;
    EXPECT_EQ(eq.getStrip(), 23);
    EXPECT_EQ(eq.getGeq().getStrip(), 23);
    ASSERT_EQ(osc_subs->slotState(eqoverlay::rtaSlot), 1);
    EXPECT_EQ(mc.faderSection->pageTabs->getCurrentContentComponent(), &eq);
    EXPECT_EQ(eq.getTabs().getNumTabs(), 3);
    ASSERT_TRUE(corvel::test::saveSnapshotPng(*mc.faderSection->pageTabs, "eq_tab_in_shell.png"));

    mc.showRtaWindow();
    ASSERT_TRUE(mc.isRtaActive());
    switchOff(local->rta->oneq);
    EXPECT_EQ(osc_subs->slotState(eqoverlay::rtaSlot), 1);

    mc.rtaWindow->closeButtonPressed();
    ASSERT_FALSE(mc.isRtaActive());
    osc_subs->meterrequest(eqoverlay::rtaSlot);
    switchOff(local->rta->rtaongeq);
    EXPECT_EQ(osc_subs->slotState(eqoverlay::rtaSlot), 0);
}

// The analyser window changes the overlays' tap and mode switches while the Channel tab is shown. Back on the EQ tab,
// the parametric page and then the graphic page, chosen by its tab, light each switch that is on, so the next click
// switches it off.
TEST_F(EqPagesInTheShell, OverlaySwitchesChangedInTheAnalyserWindowShowOnReturn)
{
    Crtasetup* rta = local->rta;
    for (Cparam* p : {rta->preeq, rta->modeeq, rta->modegeq, rta->geqpost})
        p->setInt(0);
    rta->oneq->setInt(1);
    rta->rtaongeq->setInt(1);
    root->localprefs->rtacompact->setInt(0);
    root->ch[22]->eq->mode->setInt(0);
    local->chan->selidx->setInt(22);
    showTab(eqoverlay::eqTab);
    ChannelEq& eq = *mc.faderSection->eqPage;
    ChannelPeq::Widgets& peq = eq.getPeq().widgets();
    ChannelGeq::Widgets& geq = eq.getGeq().widgets();
    ASSERT_EQ(eq.getTabs().getCurrentTabIndex(), 0);
    ASSERT_FALSE(peq.preButton.getToggleState());

    showTab(1);
    mc.showRtaWindow();
    ASSERT_TRUE(mc.isRtaActive());
    // "Spectrograph" and "Pre Eq" of the parametric overlay, "Spectrograph" and "Post Geq" of the graphic one.
    for (int option = 0; option < 4; ++option)
        corvel::test::click(pRtaModule->getOption(option));
    ASSERT_TRUE(drainQueue());
    for (Cparam* p : {rta->modeeq, rta->preeq, rta->modegeq, rta->geqpost})
        ASSERT_EQ(p->getInt(), 1);

    showTab(eqoverlay::eqTab);
    EXPECT_TRUE(peq.preButton.getToggleState());
    EXPECT_TRUE(peq.specButton.getToggleState());
    EXPECT_GT(bluePixels(eq.getPeq(), peq.preButton, "eq_overlay_switches_peq.png"), 10) << "Pre is lit";
    corvel::test::click(peq.preButton);
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(rta->preeq->getInt(), 0) << "the click switches off what was shown on";
    EXPECT_FALSE(peq.preButton.getToggleState());

    corvel::test::click(*eq.getTabs().getTabbedButtonBar().getTabButton(1));
    ASSERT_TRUE(drainQueue());
    ASSERT_EQ(eq.getTabs().getCurrentTabIndex(), 1);
    for (xButton* b : {&geq.rtaButton, &geq.postButton, &geq.specButton})
        EXPECT_TRUE(b->getToggleState()) << b->getButtonText();
    EXPECT_GT(bluePixels(eq.getGeq(), geq.postButton, "eq_overlay_switches_geq.png"), 10) << "Post is lit";
    corvel::test::click(geq.postButton);
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(rta->geqpost->getInt(), 0);
}

// With solo priority on, a solo (channel 10's Solo clicked) takes the analyser over for the monitor and gives it back
// while no EQ overlay is on screen. While the parametric overlay shows channel 4 on the EQ tab, the solo and its end
// leave the analysed strip to it, with the analyser window closed or open.
TEST_F(EqPagesInTheShell, ASoloLeavesTheStripOfTheOverlayOnScreen)
{
    Crtasetup* rta = local->rta;
    Cparam* source = root->stat->rta->source;
    for (Cparam* p : root->stat->solosw)
        p->setInt(0);
    root->localprefs->autosel[0]->setInt(0); // a solo leaves the selection where it is
    rta->soloprio->setInt(1);
    rta->source->setInt(6); // "Chan 06", mixer source 5
    rta->oneq->setInt(1);
    local->chan->selidx->setInt(3);
    source->setInt(5);
    showTab(1);
    xButton& soloButton = mc.faderSection->getStrip(9)->getSolo();
    const auto clickSolo = [&]
    {
        corvel::test::click(soloButton);
        ASSERT_TRUE(drainQueue());
    };

    clickSolo();
    ASSERT_EQ(root->stat->solo->getInt(), 1);
    EXPECT_EQ(source->getInt(), 32) << "off the EQ tab the solo takes the analyser";
    clickSolo();
    ASSERT_EQ(root->stat->solo->getInt(), 0);
    EXPECT_EQ(source->getInt(), 5) << "and gives it back";

    showTab(eqoverlay::eqTab);
    ASSERT_EQ(source->getInt(), 3) << "the overlay analyses the selected strip";
    for (const bool window : {false, true})
    {
        SCOPED_TRACE(window ? "analyser window open" : "analyser window closed");
        if (window)
        {
            mc.showRtaWindow();
            ASSERT_TRUE(drainQueue());
        }
        clearHandedOut();
        clickSolo();
        ASSERT_EQ(root->stat->solo->getInt(), 1);
        EXPECT_EQ(source->getInt(), 3);
        clickSolo();
        EXPECT_EQ(source->getInt(), 3);
        EXPECT_EQ(recordsOf(source), 0) << "the analysed strip was never written";
    }
}
} // namespace
