// The main section inside the main content component against the emulator of a model with the recorder: the
// snapshot and recorder blocks show once online, the navigator shows the mixer's snapshot names, Clr Solo lights with
// a solo the mixer reports and sends the clear action, and screenshots at a bus bank, an effect-send bank and a DCA
// bank show the master column that each bank calls for.
#include "e2e/emulator_harness.h"
#include "e2e/sync_harness.h"

#include "app/MainComponent.h"
#include "controls/colours.h"
#include "controls/controls_fixture.h"
#include "link/OscCom.h"
#include "model/application.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "model/pfactory_strip.h"
#include "support/GuiTestSupport.h"
#include "support/TestSupport.h"
#include "surface/mainsection.h"

#include <gtest/gtest.h>

namespace corvel::test
{
namespace
{
juce::Image shotOf(MainSection& section, const char* name)
{
    const juce::Image shot = section.createComponentSnapshot(section.getLocalBounds(), true, 1.0f);
    EXPECT_TRUE(saveArtefactPng(shot, name));
    return shot;
}
} // namespace

TEST(MainSectionE2E, BlocksNavigatorClearSoloAndTheMasterColumnByBank)
{
    ASSERT_TRUE(insideSandbox()) << "this test opens sockets and runs only inside tools/netns-run";
    ScopedTempHome home;
    EmulatorProcess emulator;
    ASSERT_TRUE(emulator.start(nextEmulatorAddress(), {"-m", "PV20"}));
    const std::string ip = emulator.address();

    juce::DocumentWindow window("main", juce::Colours::black, 0, true);
    auto mc = std::make_unique<MainContentComponent>(&window);
    window.setContentNonOwned(mc.get(), true);
    window.setVisible(true);
    MainSection& section = *mc->mainSection;
    EXPECT_FALSE(section.getSnapshotsButton().isVisible()) << "offline";
    EXPECT_FALSE(section.getRecorderButton().isVisible()) << "offline";

    root->localprefs->ipaddr->setString(ip.c_str());
    root->localprefs->ipname->setString("");
    local->autoconnsync->setInt(1);
    osc_comm->findDevice(ip.c_str());
    ASSERT_TRUE(pumpUntil([] { return osc_comm->online.load(); })) << "not connected";
    ASSERT_TRUE(pumpUntil([&] { return section.getRecorderButton().isVisible(); })) << "model " << Xmdl.load();
    // The synchronisation's progress window is modal: clicks reach the section once it has closed.
    ASSERT_TRUE(pumpUntil([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    EXPECT_TRUE(section.getSnapshotsButton().isVisible());
    EXPECT_TRUE(section.getRecorder().getFileBox().isVisible());
    EXPECT_TRUE(section.getNavigator().getNameBox().isVisible());

    // The mixer's snapshot 2 is the one loaded: the navigator on 2 shows its name in the accent.
    ASSERT_TRUE(emulator.command("push /-snap/02/name ,s \"Show\"").has_value());
    ASSERT_TRUE(emulator.command("push /-snap/index ,i 2").has_value());
    EXPECT_TRUE(pumpUntil([&] { return section.getNavigator().getNameBox().getText() == "Show"; }))
        << section.getNavigator().getNameBox().getText();
    EXPECT_EQ(section.getNavigator().getNumberLabel().getText(), "2");
    EXPECT_EQ(section.getNavigator().getNameBox().findColour(juce::TextEditor::textColourId).getARGB(), 0xff63a9ffu);

    // A solo on the mixer lights Clr Solo; a click sends the clear action.
    ASSERT_TRUE(emulator.command("push /-stat/solosw/05 ,i 1").has_value());
    EXPECT_TRUE(pumpUntil([&] { return section.getClearSoloButton().getToggleState(); }));
    click(section.getClearSoloButton());
    EXPECT_TRUE(pumpUntil([&] { return emulator.stores("/-action/clearsolo", ",i 1"); }))
        << emulator.command("get /-action/clearsolo").value_or("no answer");
    EXPECT_EQ(root->stat->solosw[4]->getInt(), 1) << "online the switches follow the mixer's reports only";

    // Bus 2 named and coloured by the mixer, bus pair 1-2 linked, bus 2 the master.
    root->localprefs->busnames->setInt(1);
    ASSERT_TRUE(emulator.command("push /bus/2/config/name ,s \"Mon 2\"").has_value());
    ASSERT_TRUE(emulator.command("push /bus/2/config/color ,i 3").has_value());
    ASSERT_TRUE(emulator.command("push /config/buslink/1-2 ,i 1").has_value());
    EXPECT_TRUE(pumpUntil([&] { return section.getBankButton(1).getButtonText() == "Mon 2"; }))
        << section.getBankButton(1).getButtonText();
    click(section.getBankButton(1));
    ASSERT_TRUE(pumpUntil([] { return local->busmaster->getInt() == 1; }));
    pumpUntil([] { return false; }, 300);
    {
        const juce::Image shot = shotOf(section, "mainsection-bus.png");
        EXPECT_EQ(shot.getWidth(), MainSection::sectionWidth);
        EXPECT_EQ(shot.getHeight(), MainSection::sectionHeight);
        EXPECT_TRUE(section.getMaster().getDynGraph().isVisible());
        EXPECT_TRUE(section.getMaster().getPanFader().isVisible());
        // Bus 2's colour mark, the link indicator's blue between the pair, the background and the unselected
        // master's dark column.
        EXPECT_TRUE(section.getBankButton(1).getToggleState());
        EXPECT_FALSE(section.getBankButton(10).getToggleState());
        EXPECT_EQ(argb(shot, section.getWidth() - 51, 453 + 10), namecolours[3]);
        EXPECT_EQ(argb(shot, 100, 400), 0xff2f2f2fu);
        EXPECT_EQ(argb(shot, section.getWidth() - 46, 330), 0xff212121u);
    }

    // Effect send 3: the column above the strip is gone.
    click(section.getBankButton(8));
    ASSERT_TRUE(pumpUntil([] { return local->busmaster->getInt() == 8; }));
    {
        const juce::Image shot = shotOf(section, "mainsection-fxsend.png");
        EXPECT_FALSE(section.getMaster().getDynGraph().isVisible());
        EXPECT_FALSE(section.getMaster().getEqCurve().isVisible());
        EXPECT_EQ(argb(shot, section.getWidth() - 20, 300), 0xff212121u) << "nothing above the strip";
        EXPECT_TRUE(section.getBankButton(8).getToggleState());
    }

    // DCA 2: activedca follows and the DCA button is lit.
    click(section.getBankButton(12));
    ASSERT_TRUE(pumpUntil([] { return root->localprefs->activedca->getInt() == 1; }));
    {
        const juce::Image shot = shotOf(section, "mainsection-dca.png");
        EXPECT_FALSE(section.getMaster().getPanFader().isVisible());
        EXPECT_TRUE(section.getBankButton(12).getToggleState());
        EXPECT_EQ(argb(shot, section.getWidth() - 20, 300), 0xff111111u) << "a DCA master has no column";
        EXPECT_EQ(section.getMaster().getStrip().getFader().param, root->dca[1]->fader);
    }

    osc_comm->gooffline();
    mc->saveWindowsStates(false);
    window.clearContentComponent();
    mc.reset();
    EXPECT_EQ(emulator.stop(), 0);
}
} // namespace corvel::test
