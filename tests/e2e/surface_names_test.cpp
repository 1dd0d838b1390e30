// The main content component against the emulator: a strip name and colour that the mixer pushes show on the fader
// section's strip, and a colour chosen in the name editor opened from that strip reaches the mixer.
#include "e2e/emulator_harness.h"
#include "e2e/sync_harness.h"

#include "app/MainComponent.h"
#include "link/OscCom.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "support/TestSupport.h"
#include "surface/channelstrip.h"
#include "surface/fadersection.h"
#include "surface/surface_fixture.h"

#include <gtest/gtest.h>

namespace corvel::test
{
TEST(SurfaceE2E, PushedNameAndColourShowAndAnEditorColourReachesTheMixer)
{
    ASSERT_TRUE(insideSandbox()) << "this test opens sockets and runs only inside tools/netns-run";
    ScopedTempHome home;
    EmulatorProcess emulator;
    ASSERT_TRUE(emulator.start(nextEmulatorAddress()));
    const std::string ip = emulator.address();

    juce::DocumentWindow window("main", juce::Colours::black, 0, true);
    auto mc = std::make_unique<MainContentComponent>(&window);
    window.setContentNonOwned(mc.get(), true);
    window.setVisible(true);

    // Connected to the emulator's address without a synchronisation, as "-i" does.
    root->localprefs->ipaddr->setString(ip.c_str());
    root->localprefs->ipname->setString("");
    local->autoconnsync->setInt(1);
    osc_comm->findDevice(ip.c_str());
    ASSERT_TRUE(pumpUntil([] { return osc_comm->online.load(); })) << "not connected";

    // The mixer renames channel 3 and colours it blue: strip 2 shows both.
    ChannelStrip& strip = *mc->faderSection->getStrip(2);
    ASSERT_TRUE(emulator.command("push /ch/03/config/name ,s \"Vox Lead\"").has_value());
    ASSERT_TRUE(emulator.command("push /ch/03/config/color ,i 4").has_value());
    EXPECT_TRUE(pumpUntil([&] { return strip.getNameField().getText() == "Vox Lead"; }))
        << strip.getNameField().getText();
    EXPECT_TRUE(pumpUntil([&] { return strip.getNameField().getColourId() == 4; }));

    // A long press on the name field opens the editor; colour row 11 goes to the mixer.
    NameField& field = strip.getNameField();
    field.mouseDown(eventAt(field, {20.0f, 15.0f}));
    field.timerCallback();
    NameColourSelector* editor = shownNameEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getConfig(), root->ch[2]->config);
    click(editor->getColourButton(11));
    EXPECT_TRUE(pumpUntil([&] { return emulator.stores("/ch/03/config/color", ",i 11"); }))
        << emulator.command("get /ch/03/config/color").value_or("no answer");
    EXPECT_TRUE(pumpUntil([&] { return strip.getNameField().getColourId() == 11; }));
    EXPECT_TRUE(pumpUntil([] { return shownNameEditor() == nullptr; }));

    osc_comm->gooffline();
    mc->saveWindowsStates(false);
    window.clearContentComponent();
    mc.reset();
    EXPECT_EQ(emulator.stop(), 0);
}
} // namespace corvel::test
