// The main content component connected to one emulator by its address, disconnected by the connection page's
// Connect button, and connected to a second emulator by its address in the same session: the link goes online again,
// to the second mixer.
#include "e2e/emulator_harness.h"
#include "e2e/sync_harness.h"

#include "app/MainComponent.h"
#include "controls/controls_fixture.h"
#include "link/OscCom.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "support/TestSupport.h"
#include "utility/connectpage.h"

#include <gtest/gtest.h>

namespace corvel::test
{
namespace
{
// Connects the running editor to the emulator at `ip` as the "-i" option does, and waits until the link is online
// and the synchronisation's modal progress window has closed.
void connectByAddress(const std::string& ip)
{
    root->localprefs->ipaddr->setString(ip.c_str());
    root->localprefs->ipname->setString("");
    local->autoconnsync->setInt(1);
    osc_comm->findDevice(ip.c_str());
    ASSERT_TRUE(pumpUntil([] { return osc_comm->online.load(); })) << "not connected to " << ip;
    ASSERT_TRUE(pumpUntil([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
}

juce::Button* connectButton()
{
    for (juce::Component* c : pConnect->getChildren())
        if (c->getName() == "Connect")
            return dynamic_cast<juce::Button*>(c);
    return nullptr;
}
} // namespace

TEST(ReconnectE2E, AfterADisconnectASecondMixerConnectsByItsAddress)
{
    ASSERT_TRUE(insideSandbox()) << "this test opens sockets and runs only inside tools/netns-run";
    ScopedTempHome home;
    EmulatorProcess first, second;
    ASSERT_TRUE(first.start(nextEmulatorAddress(), {"--name", "First"}));
    ASSERT_TRUE(second.start(nextEmulatorAddress(), {"--name", "Second"}));

    juce::DocumentWindow window("main", juce::Colours::black, 0, true);
    auto mc = std::make_unique<MainContentComponent>(&window);
    window.setContentNonOwned(mc.get(), true);
    Csetnetwork* net = local->setup->network;

    connectByAddress(first.address());
    EXPECT_STREQ(net->ipaddr->getStringRef(), first.address().c_str());
    EXPECT_EQ(net->status->getInt(), 2);

    juce::Button* connect = connectButton();
    ASSERT_NE(connect, nullptr);
    ASSERT_TRUE(connect->getToggleState()) << "the page shows the connection";
    click(*connect);
    ASSERT_TRUE(pumpUntil([] { return !osc_comm->online.load(); })) << "the button did not disconnect";
    EXPECT_EQ(net->status->getInt(), 1);

    connectByAddress(second.address());
    EXPECT_STREQ(net->ipaddr->getStringRef(), second.address().c_str());
    EXPECT_STREQ(net->xname->getStringRef(), "Second");
    EXPECT_EQ(net->status->getInt(), 2);

    osc_comm->gooffline();
    mc->saveWindowsStates(false);
    window.clearContentComponent();
    mc.reset();
    EXPECT_EQ(first.stop(), 0);
    EXPECT_EQ(second.stop(), 0);
}
} // namespace corvel::test
