// End-to-end test of broadcast discovery: broadcasts cannot be seen on plain loopback, so the test makes two network
// namespaces of its own inside the sandbox, joined by a veth pair, runs the emulator in discovery mode in one and the
// link in the other, and lets the link's discovery burst find it. The test's own namespace keeps nothing but
// loopback. Where a namespace or the pair cannot be made the test skips loudly.
#include "e2e/emulator_harness.h"
#include "e2e/netns_harness.h"
#include "link/link_test_support.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace corvel::test
{
TEST(LinkDiscovery, TheBurstFindsTheMixerOnAnInterfaceBroadcast)
{
    ASSERT_TRUE(insideSandbox()) << "this test builds namespaces and runs only inside tools/netns-run";
    NetnsWorker mixerSide, editorSide;
    if (!mixerSide.ok() || !editorSide.ok())
        GTEST_SKIP() << "SKIPPED LOUDLY: cannot make a network namespace here (" << mixerSide.error()
                     << editorSide.error() << "); discovery by broadcast stays untested";
    if (!makeVethPair(editorSide, "corvel-l", mixerSide, "corvel-m"))
        GTEST_SKIP() << "SKIPPED LOUDLY: cannot make a veth pair here; discovery by broadcast stays untested";
    ASSERT_TRUE(insideSandbox()) << "the veth pair must not appear in the test's own namespace";

    EmulatorProcess emulator;
    bool mixerUp = false;
    ASSERT_TRUE(mixerSide.run(
        [&]
        {
            mixerUp = namespaceHoldsOnly("corvel-m") && configureVeth("corvel-m", "10.77.1.2/24") &&
                      emulator.start("10.77.1.2", {"--discovery", "-n", "Stage Left", "-m", "PV20W"});
        }));
    ASSERT_TRUE(mixerUp) << "the emulator did not start in its namespace";

    linktest::resetConnectionState();
    linktest::ScriptedDialogs dialogs;
    ConnectionLogic page(&dialogs);
    std::unique_ptr<osc::OscCom> link;
    bool editorUp = false;
    // The link's socket and the interface list belong to the editor's namespace: both are made on its worker.
    ASSERT_TRUE(editorSide.run(
        [&]
        {
            editorUp = namespaceHoldsOnly("corvel-l") && configureVeth("corvel-l", "10.77.1.1/24");
            // Nothing is sent unless this namespace holds only loopback and its end of the pair.
            if (!editorUp || !namespaceHoldsOnly("corvel-l"))
                return;
            link = std::make_unique<osc::OscCom>(&page);
            page.findDevices();
        }));
    ASSERT_TRUE(editorUp) << "the editor's namespace could not be set up";
    ASSERT_NE(link, nullptr);

    // The answer reaches the dispatcher on this, the message thread.
    const uint32_t deadline = juce::Time::getMillisecondCounter() + 10000;
    while (page.findRow("10.77.1.2") < 0 && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    const int row = page.findRow("10.77.1.2");
    ASSERT_GE(row, 0) << "the discovery burst did not find the emulator";
    const juce::XmlElement* e = page.getDeviceList().getChildElement(row);
    EXPECT_EQ(e->getTagName(), "IP10.77.1.2");
    EXPECT_EQ(e->getStringAttribute("NAME"), "Stage Left");
    EXPECT_EQ(e->getStringAttribute("MODEL"), "PV20W");
    EXPECT_EQ(e->getStringAttribute("FW"), "1.10");
    EXPECT_EQ(e->getIntAttribute("No"), 1);
    EXPECT_EQ(local->setup->network->status->getInt(), 1);
    EXPECT_TRUE(dialogs.asked.empty()) << "no mixer is remembered, so nothing is asked";

    editorSide.run([&] { link.reset(); });
    mixerSide.run([&] { emulator.stop(); });
}
} // namespace corvel::test
