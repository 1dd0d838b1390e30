// The EQ tab page inside the running shell: chosen through the fader section's EQ tab it binds the selected bus, and
// switching an analyser overlay off keeps meter slot 4 subscribed while the analyser window is open, but ends it
// once the window is gone.
#include "app/app_fixture.h"

#include "app/MainComponent.h"
#include "link/OscCom.h"
#include "link/OscSubscription.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "model/record_sink.h"
#include "pages/chaneq.h"
#include "pages/eqcommon.h"
#include "pages/geq.h"
#include "support/GuiTestSupport.h"
#include "surface/fadersection.h"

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
        for (Cparam* p : {local->rta->oneq, local->rta->rtaongeq})
            p->setInt(0);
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
} // namespace
