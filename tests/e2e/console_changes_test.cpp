// The whole editor against the emulator, on changes the console makes: a link loss during which the console assigns
// channel 1 to a DCA and a mute group, then the automatic reconnect with a Mixer->PC pass, keeps those assignments on
// the console and shows them, whether the Channel or the Main tab is shown; the channel pages, built when their tab is
// first shown, show the assignments the console made before and send nothing; and a headamp change and a bus
// recolour reach the mixer column of a User 1 window.
#include "e2e/editor_rig.h"

#include "app/utility_popups.h"
#include "controls/colours.h"
#include "controls/controls_fixture.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/channel.h"
#include "pages/output.h"
#include "surface/fadersection.h"
#include "surface/mixerstrip.h"
#include "surface/section_fixture.h"
#include "surface/usersection.h"

#include <gtest/gtest.h>

namespace corvel::test
{
namespace
{
constexpr int channelTab = 1, mainTab = 7;

class ConsoleChangesE2E : public EditorRig
{
protected:
    void showTab(int tab)
    {
        mc->faderSection->pageTabs->setCurrentTabIndex(tab, true);
        settle();
    }

    // The DCA and mute buttons of the page of `tab` for channel 1: whether DCA button `dca` and mute button `mute`
    // (0-3) are lit.
    bool groupsShown(int tab, int dca, int mute) const
    {
        if (tab == channelTab)
            return mc->faderSection->detailsPage->dcaButtons[static_cast<size_t>(dca)].getToggleState() &&
                   mc->faderSection->detailsPage->muteButtons[static_cast<size_t>(mute)].getToggleState();
        return mc->faderSection->outputPage->dcaButtons[static_cast<size_t>(dca)].getToggleState() &&
               mc->faderSection->outputPage->muteButtons[static_cast<size_t>(mute)].getToggleState();
    }

    // With `tab` shown and channel 1 selected, the console goes silent long enough for the editor to notice the loss;
    // meanwhile it puts channel 1 into DCA `dca` and mute group `mute` (1-4). The editor reconnects by itself and
    // reads the mixer. The console keeps both assignments and the page shows them.
    void loseAndReconnect(int tab, int dca, int mute)
    {
        openEditor();
        showTab(tab);
        ASSERT_NO_FATAL_FAILURE(connect());
        root->localprefs->autoconnect->setInt(1);
        root->localprefs->autosync->setInt(1);
        root->localprefs->syncdir->setInt(0); // Mixer -> PC
        settle();
        Cchannel& ch = *root->ch[0];
        const std::string dcaPath = ch.grp->dca->getPath(), mutePath = ch.grp->mute->getPath();
        const std::string dcaValue = ",i " + std::to_string(1 << (dca - 1));
        const std::string muteValue = ",i " + std::to_string(1 << (mute - 1));
        ASSERT_NE(ch.grp->dca->getInt(), 1 << (dca - 1));

        NoticeDismisser notice;
        ASSERT_TRUE(emulator.command("silent 12").has_value());
        ASSERT_TRUE(pumpUntil([] { return !osc_comm->online.load(); }, 30000)) << "the loss was not noticed";
        setOnConsole(dcaPath + " " + dcaValue);
        setOnConsole(mutePath + " " + muteValue);
        ASSERT_TRUE(pumpUntil([] { return osc_comm->online.load(); }, 30000)) << "no reconnection";
        // The pass sends the clock when it ends.
        ASSERT_TRUE(pumpUntil([&] { return arrived("/-action/setclock"); })) << "the pass did not end";
        ASSERT_TRUE(pumpUntil([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
        settle();
        mark();

        EXPECT_TRUE(emulator.stores(dcaPath, dcaValue)) << emulator.command("get " + dcaPath).value_or("no answer");
        EXPECT_TRUE(emulator.stores(mutePath, muteValue)) << emulator.command("get " + mutePath).value_or("no answer");
        EXPECT_EQ(ch.grp->dca->getInt(), 1 << (dca - 1)) << "the pass read the console";
        EXPECT_EQ(ch.grp->mute->getInt(), 1 << (mute - 1));
        EXPECT_TRUE(groupsShown(tab, dca - 1, mute - 1));
    }
};
} // namespace

TEST_F(ConsoleChangesE2E, AReconnectWithTheChannelTabShownKeepsTheConsolesDcaAndMuteAssignments)
{
    loseAndReconnect(channelTab, 1, 3);
}

TEST_F(ConsoleChangesE2E, AReconnectWithTheMainTabShownKeepsTheConsolesDcaAndMuteAssignments)
{
    loseAndReconnect(mainTab, 2, 4);
}

// The console assigns channel 1 (selected) to DCA 2 and mute groups 1 and 3 while only the Mixer tab has been shown:
// each channel page, built when its tab is first shown, shows the assignments, and showing the pages sends the console
// nothing but what looking may send.
TEST_F(ConsoleChangesE2E, PagesFirstShownAfterTheConsolesChangesShowThemAndSendNothing)
{
    openEditor();
    ASSERT_NO_FATAL_FAILURE(connect());
    Cchannel& ch = *root->ch[0];
    pushFromConsole(std::string(ch.grp->dca->getPath()) + " ,i 2");
    pushFromConsole(std::string(ch.grp->mute->getPath()) + " ,i 5");
    ASSERT_TRUE(pumpUntil([&] { return ch.grp->dca->getInt() == 2 && ch.grp->mute->getInt() == 5; }));
    settle();
    mark();

    for (int tab : {channelTab, 2, 3, 5, 6, mainTab, 9})
    {
        SCOPED_TRACE(FaderSection::tabNames[tab]);
        EXPECT_EQ(mc->faderSection->pageTabs->getTabContentComponent(tab)->getNumChildComponents(), 0)
            << "built before its tab was shown";
        showTab(tab);
        drainMessages();
        settle();
        for (const Received& r : mark())
            EXPECT_TRUE(allowedWhileLooking(r)) << r.text();
        if (tab == channelTab || tab == mainTab)
        {
            EXPECT_TRUE(groupsShown(tab, 1, 0));
            EXPECT_TRUE(groupsShown(tab, 1, 2));
        }
    }
    EXPECT_TRUE(emulator.stores(ch.grp->dca->getPath(), ",i 2"));
    EXPECT_TRUE(emulator.stores(ch.grp->mute->getPath(), ",i 5"));
}

TEST_F(ConsoleChangesE2E, AHeadampChangeAndABusRecolourReachAUser1Column)
{
    openEditor();
    root->localprefs->userlayer[0]->count->setInt(0);
    root->localprefs->userlayer[0]->showmix->setInt(1);
    ASSERT_NO_FATAL_FAILURE(connect());
    mc->showUserWindow(0);
    settle();
    ASSERT_NE(pUserModule[0], nullptr);
    clickWith(pUserModule[0]->getSelectButton(), leftButton);
    drainMessages();
    Cuserchnselect* selector = shownCallOut<Cuserchnselect>();
    ASSERT_NE(selector, nullptr);
    click(*selector->getButton(0)); // "Chan 01"
    settle();
    closeCallOuts();
    MixerStrip* column = pUserModule[0]->mixerStripOf(0);
    ASSERT_NE(column, nullptr);
    ASSERT_TRUE(column->isVisible());

    // Channel 1's source is headamp 1: the console raises its gain to +53 dB (0.9028 of -12..+60 dB) and switches
    // its phantom power on.
    Cparam* gain = root->headamp[0]->gain;
    ASSERT_EQ(column->getGainFader()->param, gain);
    const int before = gain->getInt();
    pushFromConsole(std::string(gain->getPath()) + " ,f 0.90278");
    pushFromConsole(std::string(root->headamp[0]->phantom->getPath()) + " ,i 1");
    ASSERT_TRUE(pumpUntil([&] { return gain->getInt() != before && root->headamp[0]->phantom->getInt() == 1; }));
    settle();
    EXPECT_EQ(static_cast<int>(column->getGainFader()->getValue()), gain->getInt());
    EXPECT_TRUE(column->getPhantomButton()->getToggleState());

    // The console recolours bus 1: the column's send-1 row takes the colour.
    Cparam* colour = root->ch[21]->config->color;
    const int newColour = colour->getInt() == 6 ? 5 : 6;
    pushFromConsole(std::string(colour->getPath()) + " ,i " + std::to_string(newColour));
    ASSERT_TRUE(pumpUntil([&] { return colour->getInt() == newColour; }));
    settle();
    EXPECT_EQ(column->getSendFader(0)->findColour(juce::Slider::rotarySliderFillColourId).getARGB(),
              namecolours[newColour]);
}
} // namespace corvel::test
