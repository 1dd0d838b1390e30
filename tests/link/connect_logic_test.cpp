// The connection logic with scripted boxes and a loopback stand-in for the mixer's port: the device list, automatic
// connection and its question, the status and firmware check, the synchronisation decision of going online, and
// going offline.
#include "link/connect.h"
#include "link_test_support.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using linktest::packet;

// A second loopback address, so what the link sends to the selected mixer lands in the test's own
// socket and can be read back.
constexpr const char* mixerIp = "127.0.0.2";

// Every test starts offline with an empty device list. Page, link, dialogs and hooks are new for
// each test, while the trees behind root and local are global, so values written there can outlive
// a test.
class Connection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Checked before anything else, and as an assertion, so that a run outside the sandbox
        // stops before it touches the preferences.
        ASSERT_TRUE(corvel::test::insideSandbox());
        linktest::resetConnectionState();
        ASSERT_TRUE(mixer.isBound());
        link = std::make_unique<linktest::RecordingLink>(&page);
        link->setDialogs(&dialogs);
        link->setHooks(&hooks);
    }

    // The next datagram the mixer's port received, as an address (empty when none came within 5 s).
    std::string received()
    {
        // An OSC message begins with its address, ended by a NUL, so reading the datagram as a C
        // string yields just the address: "/status" without padding, type tags or arguments.
        const std::vector<char> d = mixer.receive(5000);
        return d.empty() ? std::string() : std::string(d.data());
    }

    Csetnetwork* net() { return local->setup->network; }

    // Members are destroyed in reverse order, so the link, which holds pointers to the page, the
    // dialogs and the hooks, goes first. Keep it last, and keep the dialogs ahead of the page that
    // takes their address.
    linktest::ScriptedDialogs dialogs;
    linktest::RecordingHooks hooks;
    ConnectionLogic page{&dialogs};
    linktest::LoopbackPeer mixer{mixerIp, osc::OscCom::mixerPort};
    std::unique_ptr<linktest::RecordingLink> link;
};
} // namespace

TEST_F(Connection, OneRowPerAddressKeepingItsNumber)
{
    page.addIpDevice("127.0.0.2", "A", "KD40", "1.10");
    page.addIpDevice("127.0.0.3", "B", "PV20W", "1.09");
    // The address is the key of a row: this third call updates the first row in place, so the
    // count stays 2 and the row keeps number 1.
    page.addIpDevice("127.0.0.2", "A2", "KD40V2", "1.11");
    ASSERT_EQ(page.getRowCount(), 2);
    const juce::XmlElement* first = page.getDeviceList().getChildElement(0);
    // The tag carries the prefix "IP" because an XML name may not begin with a digit.
    EXPECT_EQ(first->getTagName(), "IP127.0.0.2");
    EXPECT_EQ(first->getIntAttribute("No"), 1);
    EXPECT_EQ(first->getStringAttribute("NAME"), "A2");
    EXPECT_EQ(first->getStringAttribute("MODEL"), "KD40V2");
    EXPECT_EQ(first->getStringAttribute("FW"), "1.11");
    EXPECT_EQ(page.getDeviceList().getChildElement(1)->getIntAttribute("No"), 2);
    // Attribute order is part of the contract, and it differs from the argument order of
    // addIpDevice, which takes the address first.
    const juce::StringArray order = {"No", "MODEL", "IP", "NAME", "FW"};
    for (int k = 0; k < order.size(); ++k)
        EXPECT_EQ(first->getAttributeName(k), order[k]);

    // An address text that is not a dotted IPv4 address never becomes a tag.
    page.addIpDevice("127.0.0.4\"/><x", "C", "KD40", "1.10");
    page.addIpDevice("mixer.local", "C", "KD40", "1.10");
    EXPECT_EQ(page.getRowCount(), 2);

    // A name that is not valid UTF-8 is kept with its broken bytes replaced.
    page.addIpDevice("127.0.0.5", "A\xc3", "KD40", "1.10\xff");
    // 0xC3 opens a two-byte sequence that never continues, and 0xFF occurs nowhere in UTF-8. Each
    // broken byte becomes one question mark.
    ASSERT_EQ(page.getRowCount(), 3);
    EXPECT_EQ(page.getDeviceList().getChildElement(2)->getStringAttribute("NAME"), "A?");
    EXPECT_EQ(page.getDeviceList().getChildElement(2)->getStringAttribute("FW"), "1.10?");

    // Selecting a row also hands its address to the link and sets the two hardware flags from its
    // model: KD40V2 gives 1 and 1, PV20W in the next row gives 0 and 1.
    page.setActiveDevice(0);
    EXPECT_EQ(page.getSelectedIp(), "127.0.0.2");
    EXPECT_EQ(link->getRemoteIP(), "127.0.0.2");
    EXPECT_EQ(net()->hwvers[0]->getInt(), 1);
    EXPECT_EQ(net()->hwvers[1]->getInt(), 1);
    page.setActiveDevice(1);
    EXPECT_EQ(net()->hwvers[0]->getInt(), 0);
    EXPECT_EQ(net()->hwvers[1]->getInt(), 1);
    page.setActiveDevice(7); // out of range: nothing
    EXPECT_EQ(page.getSelectedRow(), 1);
}

TEST_F(Connection, AutomaticConnectionByTheRememberedMixer)
{
    // The rule under test: a mixer counts as remembered when its address or its name matches. It
    // is then connected at once if autoconnect or the command line says so, otherwise the user is
    // asked.
    struct Case
    {
        const char* what;
        const char* lastIp;
        const char* lastName;
        const char* name; // of the answer from mixerIp
        bool autoconnect;
        int autoconnsync;
        // The index of the pressed button: 0 is Connect, 1 is Cancel, and -1 is a box closed
        // without a choice, which counts as Cancel.
        int answer; // of the question, when asked
        bool asks;
        bool connects;
        bool forgets; // the remembered mixer is cleared
    };
    // An empty remembered name matches nothing: in the second row both names are empty and
    // autoconnect is on, yet nothing connects. The fourth row matches by address alone, the fifth
    // by name alone.
    const Case cases[] = {
        {"first start, a mixer without a name", "", "", "", false, 0, 0, false, false, false},
        {"first start, autoconnect on", "", "", "", true, 1, 0, false, false, false},
        {"another mixer", "127.0.0.9", "Other", "Stage", true, 0, 0, false, false, false},
        {"same address, autoconnect on", mixerIp, "", "Stage", true, 0, 0, false, true, false},
        {"same name, command-line connect", "", "Stage", "Stage", false, 1, 0, false, true, false},
        {"same name, asked, Connect", "10.0.0.1", "Stage", "Stage", false, 0, 0, true, true, false},
        {"same address, asked, Cancel", mixerIp, "Stage", "New", false, 0, 1, true, false, true},
        {"same address, asked, dismissed", mixerIp, "", "", false, 0, -1, true, false, true},
    };
    // Each case builds its own page and link, so the fixture's link is removed first and no two
    // links exist at once.
    link.reset();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        linktest::resetConnectionState();
        // A new page per case, because the decision is made only when a mixer enters the list. On
        // a reused page the second case would merely refresh the row of the first.
        ConnectionLogic fresh(&dialogs);
        linktest::RecordingLink freshLink(&fresh);
        root->localprefs->ipaddr->setString(c.lastIp);
        root->localprefs->ipname->setString(c.lastName);
        root->localprefs->autoconnect->setInt(c.autoconnect ? 1 : 0);
        local->autoconnsync->setInt(c.autoconnsync);
        dialogs.asked.clear();
        dialogs.closed = 0;
        dialogs.answer = [&](const linktest::sAsked&) { return c.answer; };

        fresh.addIpDevice(mixerIp, c.name, "KD40", "1.10");
        // An assertion, because the lines below read asked[0].
        ASSERT_EQ(dialogs.asked.size(), c.asks ? 1u : 0u);
        if (c.asks)
        {
            EXPECT_EQ(dialogs.asked[0].title, "Connect to KD40");
            EXPECT_EQ(dialogs.asked[0].message, juce::String("NAME: ") + c.name + ", IP: " + mixerIp);
            EXPECT_EQ(dialogs.asked[0].buttons, juce::StringArray({"Connect", "Cancel"}));
            EXPECT_EQ(dialogs.asked[0].icon, osc::Ticon::question);
        }
        EXPECT_EQ(net()->connect->getInt(), c.connects ? 1 : 0);
        if (c.connects)
        {
            EXPECT_EQ(fresh.getSelectedIp(), mixerIp);
            // Status 1 means that the connection is requested but not yet confirmed. It becomes 2
            // only after the mixer's status answer has been accepted.
            EXPECT_EQ(net()->status->getInt(), 1);
            EXPECT_EQ(juce::String(net()->xname->getStringRef()), c.name);
            EXPECT_EQ(juce::String(net()->xmodel->getStringRef()), "KD40");
            EXPECT_EQ(received(), "/status");
            EXPECT_EQ(dialogs.closed, c.asks ? 0 : 1);
        }
        // Connecting alone does not store the address: in the command-line case the remembered
        // address was empty and must still be empty here. It is written when the link goes online.
        EXPECT_EQ(juce::String(root->localprefs->ipaddr->getStringRef()).isEmpty(), c.forgets || !*c.lastIp);

        // The same mixer answering again only refreshes its row.
        dialogs.asked.clear();
        fresh.addIpDevice(mixerIp, c.name, "KD40", "1.10");
        EXPECT_TRUE(dialogs.asked.empty());
    }
}

TEST_F(Connection, TheQuestionIsAskedOnceWhileItIsOpen)
{
    // Only the name is remembered, so all three mixers below would qualify for the question.
    root->localprefs->ipname->setString("Stage");
    int nested = 0;
    dialogs.answer = [&](const linktest::sAsked&)
    {
        // Further answers arrive while the box is open: they are entered but ask nothing.
        for (const char* ip : {"127.0.0.3", "127.0.0.4"})
            page.addIpDevice(ip, "Stage", "KD20", "1.10");
        // Read inside the open box: the count is 3 only if the mixer asked about was entered
        // before its question appeared, followed by the two that answered meanwhile.
        nested = page.getRowCount();
        return 0;
    };
    page.addIpDevice(mixerIp, "Stage", "KD40", "1.10");
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(nested, 3);
    EXPECT_EQ(page.getSelectedIp(), mixerIp) << "Connect goes to the row that was asked about";
    EXPECT_EQ(received(), "/status");
}

TEST_F(Connection, ConnectReachesTheMixerAskedAboutWhenTheListWasRescannedMeanwhile)
{
    root->localprefs->ipname->setString("Stage");
    dialogs.answer = [&](const linktest::sAsked&)
    {
        // The offline poll finds no connection while the box is open and scans again: the list is emptied.
        page.rescan_devices();
        EXPECT_EQ(page.getRowCount(), 0);
        return 0;
    };
    page.addIpDevice(mixerIp, "Stage", "KD40", "1.10");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    // The rescan removed the row while the box was open, so Connect has to enter the mixer again,
    // name included, before it can select it.
    ASSERT_EQ(page.getRowCount(), 1);
    EXPECT_EQ(page.getDeviceList().getChildElement(0)->getStringAttribute("NAME"), "Stage");
    EXPECT_EQ(page.getSelectedIp(), mixerIp);
    EXPECT_EQ(net()->status->getInt(), 1);
    // The scan's discovery requests go out first; then the connection's status request.
    std::string got;
    // Skips whatever was sent before the status request. An empty result after 5 s also ends the
    // loop, so a request that never comes fails the check below instead of hanging the test.
    while (!(got = received()).empty() && got != "/status")
    {
    }
    EXPECT_EQ(got, "/status");
}

TEST_F(Connection, StatusAnswerWithFirmwareCheckGoesOnline)
{
    // 1.08 is just below the lowest accepted firmware, 1.09.
    page.addIpDevice(mixerIp, "Stage", "PV20W", "1.08");
    page.setActiveDevice(0);
    net()->status->setInt(1);
    page.connect_device();
    EXPECT_EQ(received(), "/status");
    EXPECT_EQ(net()->connect->getInt(), 1);

    // Both address and name must match the selected mixer: this call has the wrong address, the
    // next one the wrong name.
    page.checkAndConnectDevice("127.0.0.3", "Stage"); // another mixer: ignored
    page.checkAndConnectDevice(mixerIp, "Other");
    EXPECT_TRUE(dialogs.asked.empty());
    page.checkAndConnectDevice(mixerIp, "Stage");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].icon, osc::Ticon::warning);
    EXPECT_EQ(dialogs.asked[0].title, "Incompatible Mixer Firmware!");
    EXPECT_EQ(dialogs.asked[0].message, "Please update to latest version");
    EXPECT_EQ(dialogs.asked[0].buttons, juce::StringArray({"Ok"}));
    EXPECT_FALSE(link->online);
    // A refusal leaves the request standing, which is why the check further down can succeed
    // without another connect_device.
    EXPECT_EQ(net()->status->getInt(), 1);
    EXPECT_EQ(net()->connect->getInt(), 1);

    page.addIpDevice(mixerIp, "Stage", "PV20W", "2.0");
    page.setActiveDevice(0);
    root->localprefs->autoconnect->setInt(1); // no synchronisation question
    page.checkAndConnectDevice(mixerIp, "Stage");
    EXPECT_TRUE(link->online);
    EXPECT_EQ(net()->status->getInt(), 2);
    EXPECT_EQ(juce::String(net()->ipaddr->getStringRef()), mixerIp);
    EXPECT_EQ(juce::String(root->localprefs->ipaddr->getStringRef()), mixerIp);
    EXPECT_EQ(juce::String(root->localprefs->ipname->getStringRef()), "Stage");
    // 3 is the index that PV20W has in the model table.
    EXPECT_EQ(Xmdl.load(), 3);
    EXPECT_EQ(hooks.syncStarts, 1);

    // Connect again while online: the link goes offline, and counts as offline before the subscriptions end (a pass
    // still ending then sends nothing more).
    bool onlineWhileUnsubscribing = true;
    hooks.whileUnsubscribing = [&] { onlineWhileUnsubscribing = link->online.load(); };
    // The same call that requested the connection above ends it now, because the status is 2.
    page.connect_device();
    EXPECT_FALSE(onlineWhileUnsubscribing);
    EXPECT_FALSE(link->online);
    EXPECT_EQ(net()->status->getInt(), 1);
    EXPECT_EQ(net()->connect->getInt(), 0);
    EXPECT_EQ(hooks.unsubscribed, 1);
    EXPECT_EQ(hooks.watchdogStops, 1);
    EXPECT_EQ(hooks.meterClears, 1);
}

TEST_F(Connection, GoingOnlineDecidesTheSynchronisation)
{
    struct Case
    {
        const char* what;
        bool autosync, autoconnect;
        int autoconnsync;
        // The value of sync before going online, which tells a case that keeps it from one that
        // overwrites it.
        int syncBefore;
        // Button indexes: in the first box 0 is Mixer -> PC, 1 is PC -> Mixer and 2 is Cancel; in
        // the second 0 is Continue and 1 is Cancel. Escape gives -1.
        std::vector<int> answers; // of the boxes, in order
        int sync;
        int syncdir;
        size_t asked;
    };
    // Cancelling switches off a sync that was on. In the case "PC -> Mixer, Cancel" the answers 1
    // and 1 turn sync from 1 to 0, and syncdir ends at 0 although PC -> Mixer had been chosen.
    const Case cases[] = {
        {"autosync", true, false, 0, 0, {}, 1, 0, 0},
        {"connect and sync option", false, false, 2, 0, {}, 1, 0, 0},
        {"connect and sync to the mixer", false, false, 3, 0, {}, 1, 0, 0},
        {"autoconnect keeps sync", false, true, 0, 0, {}, 0, 0, 0},
        {"connect option keeps sync", false, false, 1, 1, {}, 1, 0, 0},
        {"asked: Mixer -> PC", false, false, 0, 0, {0}, 1, 0, 1},
        {"asked: PC -> Mixer, Continue", false, false, 0, 0, {1, 0}, 1, 1, 2},
        {"asked: PC -> Mixer, Cancel", false, false, 0, 1, {1, 1}, 0, 0, 2},
        {"asked: Cancel", false, false, 0, 1, {2}, 0, 0, 1},
        {"asked: Escape", false, false, 0, 1, {-1}, 0, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        linktest::resetConnectionState();
        root->localprefs->autosync->setInt(c.autosync ? 1 : 0);
        root->localprefs->autoconnect->setInt(c.autoconnect ? 1 : 0);
        local->autoconnsync->setInt(c.autoconnsync);
        net()->sync->setInt(c.syncBefore);
        net()->ipaddr->setString(mixerIp);
        net()->xmodel->setString("PT40V2");
        dialogs.asked.clear();
        size_t next = 0;
        // A box beyond the scripted answers counts as dismissed, and shows up as a wrong number of
        // boxes below.
        dialogs.answer = [&](const linktest::sAsked&) { return next < c.answers.size() ? c.answers[next++] : -1; };
        // The same link serves all cases and the previous one left it online.
        link->online = false;
        // Called directly, so neither the status answer nor the firmware check takes part here.
        link->goonline();
        EXPECT_TRUE(link->online);
        EXPECT_EQ(Xmdl.load(), 0);
        EXPECT_EQ(net()->sync->getInt(), c.sync);
        EXPECT_EQ(root->localprefs->syncdir->getInt(), c.syncdir);
        ASSERT_EQ(dialogs.asked.size(), c.asked);
        if (c.asked >= 1)
        {
            EXPECT_EQ(dialogs.asked[0].title, "Synchronize (recommended)");
            EXPECT_EQ(dialogs.asked[0].message, "Do you want to transfer current settings?");
            EXPECT_EQ(dialogs.asked[0].buttons, juce::StringArray({"Mixer -> PC", "PC -> Mixer", "Cancel"}));
        }
        if (c.asked == 2)
        {
            EXPECT_EQ(dialogs.asked[1].title, "Synchronize from PC");
            EXPECT_EQ(dialogs.asked[1].message, "Mixer parameters will be set to current Edit settings!");
            EXPECT_EQ(dialogs.asked[1].buttons, juce::StringArray({"Continue", "Cancel"}));
        }
    }
    // The hooks are not cleared between cases, so the count adds up to 10: going online starts the
    // synchronisation pass even where sync ends at 0.
    EXPECT_EQ(hooks.syncStarts, static_cast<int>(std::size(cases)));
}

TEST_F(Connection, CommandLineSnapshotIsLoadedOnConnect)
{
    // Connects without a question. By itself this option only keeps sync as it was, yet sync must
    // be on at the end.
    local->autoconnsync->setInt(1);
    local->mixersnapshot->setInt(5);
    net()->ipaddr->setString(mixerIp);
    link->goonline();
    EXPECT_EQ(root->snap->load->getInt(), 5);
    // The request is used up, so going online again does not load the snapshot a second time.
    EXPECT_EQ(local->mixersnapshot->getInt(), 0);
    EXPECT_EQ(net()->sync->getInt(), 1);
    EXPECT_TRUE(dialogs.asked.empty());
    // The tree is global, so the value is put back for the tests that follow.
    root->snap->load->setInt(0);
}

TEST_F(Connection, RescanGoesOfflineAndEmptiesTheList)
{
    page.addIpDevice(mixerIp, "A", "KD40", "1.10");
    page.setActiveDevice(0);
    // Set by hand, which spares the test the status exchange.
    link->online = true;
    page.rescan_devices();
    EXPECT_FALSE(link->online);
    EXPECT_EQ(page.getRowCount(), 0);
    EXPECT_EQ(page.getSelectedRow(), -1);
    EXPECT_EQ(hooks.unsubscribed, 1);
    // Numbering starts again at 1 once the list has been emptied.
    page.addIpDevice("127.0.0.3", "B", "KD40", "1.10");
    EXPECT_EQ(page.getDeviceList().getChildElement(0)->getIntAttribute("No"), 1);
}
