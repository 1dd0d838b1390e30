// The connection page with the real link and message queue against the emulator: found by a poll, connected by a
// double click, renamed through "Rename Mixer" (the emulator stores the new /-prefs/name and the row shows it), and
// connected again under the new name.
#include "e2e/emulator_harness.h"

#include "controls/controls_fixture.h"
#include "link/MyMessage.h"
#include "link/OscCom.h"
#include "link/link_test_support.h"
#include "model/os_msg.h"
#include "support/TestSupport.h"
#include "utility/connectpage.h"

#include <gtest/gtest.h>

#include <functional>

namespace corvel::test
{
namespace
{
// Hands the queue's records to the page on the GUI thread, as the main content component does.
class PageListener : public juce::MessageListener
{
public:
    explicit PageListener(ConnectPage& p) : page(p) {}
    void handleMessage(const juce::Message& message) override
    {
        sMSG record;
        if (const auto* m = dynamic_cast<const MyMessage*>(&message); m != nullptr && m->getRecord(record))
            page.processMessage(&record);
    }

private:
    ConnectPage& page;
};

// Runs the message loop until `done` holds or 10 s have passed; true when it holds.
bool waitFor(const std::function<bool()>& done)
{
    const uint32_t deadline = juce::Time::getMillisecondCounter() + 10000;
    while (!done())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    }
    return true;
}

juce::Component* childNamed(juce::Component& parent, const juce::String& name)
{
    for (juce::Component* c : parent.getChildren())
        if (c->getName() == name)
            return c;
    return nullptr;
}
} // namespace

TEST(ConnectPageE2E, RenameReachesTheMixerAndTheRowAndReconnects)
{
    ASSERT_TRUE(insideSandbox()) << "this test opens sockets and runs only inside tools/netns-run";
    ScopedTempHome home;
    ScopedDefaultLook look;
    EmulatorProcess emulator;
    ASSERT_TRUE(emulator.start(nextEmulatorAddress(), {"--name", "Stage Left"}));
    const std::string ip = emulator.address();

    linktest::resetConnectionState();
    root->localprefs->autoconnect->setInt(1); // going online asks nothing
    root->localprefs->confirm[0]->setInt(0);
    root->prefs->name->setString("");

    linktest::ScriptedDialogs dialogs;
    ConnectPage page(&dialogs);
    PageListener listener(page);
    CmessageQueue queue(MyMessage::posterFor(listener), 20480, 16);
    osc::OscCom link(&page);
    link.setDialogs(&dialogs);
    osc::LinkQueueHooks hooks(link);
    queue.setHooks(&hooks);
    ui::qmain = &queue;
    queue.startThread();
    page.setSize(600, 340);

    // Found by the offline poll to the mixer's address, then connected with a double click.
    link.findDevice(ip.c_str());
    link.send_text("/xinfo");
    ASSERT_TRUE(waitFor([&] { return page.getRowCount() == 1; })) << "no discovery answer";
    const juce::MouseEvent event = mouseEventFor(page);
    page.cellDoubleClicked(0, 1, event);
    ASSERT_TRUE(waitFor([&] { return link.online.load(); })) << "not connected";
    ASSERT_TRUE(waitFor([&] { return childNamed(page, "mixer name")->isVisible(); }));

    auto* nameBox = dynamic_cast<juce::TextEditor*>(childNamed(page, "mixer name"));
    ASSERT_NE(nameBox, nullptr);
    nameBox->setText("Stage Right", false);
    auto* rename = dynamic_cast<juce::Button*>(childNamed(page, "Rename Mixer"));
    ASSERT_TRUE(rename != nullptr && rename->isEnabled());
    click(*rename);

    EXPECT_STREQ(root->prefs->name->getStringRef(), "Stage Right");
    EXPECT_EQ(page.getDeviceList().getChildElement(0)->getStringAttribute("NAME"), "Stage Right");
    EXPECT_EQ(page.getSelectedName(), "Stage Right");
    EXPECT_TRUE(waitFor(
        [&]
        {
            const auto stored = emulator.command("get /-prefs/name");
            return stored && stored->find("\"Stage Right\"") != std::string::npos;
        }))
        << "the mixer never stored the new name";

    // Disconnect and connect again: the mixer now answers under its new name, which the selection knows.
    click(*dynamic_cast<juce::Button*>(childNamed(page, "Connect")));
    EXPECT_FALSE(link.online.load());
    page.cellDoubleClicked(0, 1, event);
    EXPECT_TRUE(waitFor([&] { return link.online.load(); })) << "the renamed mixer was not accepted";
    EXPECT_TRUE(dialogs.asked.empty());

    link.gooffline();
    queue.endThread();
    ui::qmain = nullptr;
    queue.setHooks(nullptr);
    drainMessages();
}
} // namespace corvel::test
