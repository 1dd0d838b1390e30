// The connection page with the real trees, a link that reaches no mixer and scripted boxes: what each connection
// status enables and shows, the click and double-click rules of the device table, the offline-model box, the manual
// IP check, Initialize, the firmware file and address refusals, and a screenshot of the page in a window.
#include "utility/connectpage.h"

#include "controls/controls_fixture.h"
#include "link/link_test_support.h"
#include "model/logic.h"
#include "model/os_msg.h"
#include "support/TestSupport.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>

namespace
{
using corvel::test::click;

// Collects the change records the trees post, for handing them to the page as the main content component does.
class CollectingSink : public CrecordSink
{
public:
    // The lock covers the push, so a record may be posted from another thread while the test is
    // taking the list.
    void postRecord(const sMSG& record) override
    {
        const std::lock_guard<std::mutex> lock(m);
        records.push_back(record);
    }
    // Swaps in an empty list under the lock, so each record is handed out once and in posting
    // order. Records posted while the caller works through the batch land in the new list and wait
    // for the next call.
    std::vector<sMSG> take()
    {
        const std::lock_guard<std::mutex> lock(m);
        return std::exchange(records, {});
    }

private:
    std::mutex m;
    std::vector<sMSG> records;
};

// Sets up trees, sink, scripted boxes, page and link for one test. Records stop at the sink, so
// the page learns of a change only when a test calls deliver(); checks made before that see what a
// handler did directly.
class ConnectPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp and the test body is not run, but TearDown still is.
        // That is harmless, since resetting empty pointers does nothing.
        ASSERT_TRUE(corvel::test::insideSandbox()) << "the page's link opens a socket";
        linktest::resetConnectionState();
        state_initialize();
        // With this preference on, leaving an online mixer by a row click asks first. The row
        // click test relies on it and later turns it off.
        root->localprefs->confirm[0]->setInt(1);
        root->localprefs->xmodel->setInt(1);
        setRecordSink(&sink);
        page = std::make_unique<ConnectPage>(&dialogs);
        // The link is given the raw page pointer, so the page has to exist first and has to
        // outlive the link.
        link = std::make_unique<osc::OscCom>(page.get());
        page->setSize(600, 340);
        net()->status->setInt(1);
        deliver();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the link goes before the page it points to, and the sink is
        // unregistered before the member itself is destroyed.
        link.reset();
        page.reset();
        setRecordSink(nullptr);
    }

    // Hands every record posted so far (and those the page's reactions post) to the page.
    int deliver()
    {
        // Counts the records that point at the status parameter, whatever value they carry, so a
        // test can tell how often the status was notified.
        int statusRecords = 0;
        // Takes batch after batch until one comes back empty, because processMessage() may post
        // further records. A page that answered every record with a new one would keep this loop
        // running for ever.
        for (auto records = sink.take(); !records.empty(); records = sink.take())
            for (sMSG& r : records)
            {
                statusRecords += r.ptr == net()->status ? 1 : 0;
                page->processMessage(&r);
            }
        return statusRecords;
    }
    void setStatus(int s)
    {
        // The explicit notify() makes sure the page is told even when the status equals the
        // previous one, as in the first two cases of the status table, which both use 1.
        net()->status->setInt(s);
        net()->status->notify();
        deliver();
    }

    // Looks through the page's direct children only. Name and type must both match; a child with
    // the right name but another type is passed over. When nothing is found the test is marked as
    // failed but goes on with a null pointer, so a caller that uses the result directly would
    // crash.
    template <class T> T* part(const juce::String& name)
    {
        for (juce::Component* c : page->getChildren())
            if (c->getName() == name)
                if (auto* t = dynamic_cast<T*>(c))
                    return t;
        ADD_FAILURE() << "no part named " << name;
        return nullptr;
    }
    juce::Button* button(const juce::String& name) { return part<juce::Button>(name); }

    // The rows get the indices 0, 1 and 2 when the list was empty. The addresses are loopback
    // ones, so nothing sent to them leaves the machine. Rows 0 and 2 also serve the firmware test
    // as the V1 and the V2 mixer.
    void addRows()
    {
        page->addIpDevice("127.0.0.21", "Stage Left", "KD40", "1.10");
        page->addIpDevice("127.0.0.22", "Monitors", "PV20W", "1.12");
        page->addIpDevice("127.0.0.23", "Foyer", "KD40V2", "2.01");
    }
    juce::MouseEvent clickEvent() { return corvel::test::mouseEventFor(*page); }

    Csetnetwork* net() { return local->setup->network; }

    // The look and the home folder are declared first, so they are in place before the page is
    // made and are destroyed after it.
    corvel::test::ScopedDefaultLook look;
    corvel::test::ScopedTempHome home;
    CollectingSink sink;
    // The answer is an index into the box's buttons: with {"Disconnect", "Cancel"}, 0 disconnects
    // and 1 cancels. The asked list keeps growing until a test clears it.
    linktest::ScriptedDialogs dialogs;
    // Declared before the link, so that the link is destroyed first even if TearDown did not reset
    // them.
    std::unique_ptr<ConnectPage> page;
    std::unique_ptr<osc::OscCom> link;
};
} // namespace

TEST_F(ConnectPageTest, StatusDecidesWhatTheButtonsOffer)
{
    // One status with or without a chosen row, and what each part must then show. The toggle field
    // is the toggle state of Connect, not a button of its own.
    struct Case
    {
        int status;
        bool selected;
        bool connect, sync, update, rename, nameShown, rescan, model, toggle;
        const char* label;
    };
    // The first two cases differ only in the selection, which is what enables Connect and Update
    // FW. Only status 2 enables Synchronize and Rename Mixer and shows the name editor. Rescan and
    // the offline model are open in states 0 and 1 and locked in 2 and 3. In the last case a row
    // was chosen, yet Connect stays disabled because status 0 drops the selection.
    const Case cases[] = {
        {1, false, false, false, false, false, false, true, true, false, "disconnected"},
        {1, true, true, false, true, false, false, true, true, false, "disconnected"},
        {2, true, true, true, true, true, true, false, false, true, "connected [127.0.0.22]"},
        {3, true, true, false, true, false, false, false, false, false, "connection error"},
        {0, true, false, false, false, false, false, true, true, false, "searching devices"},
    };
    // Only the label of status 2 contains this address; the other labels must come out without it.
    net()->ipaddr->setString("127.0.0.22");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.status);
        page->rescan_devices();
        addRows();
        if (c.selected)
            page->setActiveDevice(1);
        // The parts are checked after this call because it also delivers the records that make the
        // page update them.
        setStatus(c.status);
        EXPECT_EQ(button("Connect")->isEnabled(), c.connect);
        EXPECT_EQ(button("Synchronize")->isEnabled(), c.sync);
        EXPECT_EQ(button("Update FW")->isEnabled(), c.update);
        EXPECT_EQ(button("Rename Mixer")->isEnabled(), c.rename);
        EXPECT_EQ(part<juce::TextEditor>("mixer name")->isVisible(), c.nameShown);
        EXPECT_EQ(button("Rescan")->isEnabled(), c.rescan);
        EXPECT_EQ(part<juce::ComboBox>("offline model")->isEnabled(), c.model);
        EXPECT_EQ(button("Connect")->getToggleState(), c.toggle);
        EXPECT_EQ(part<juce::Label>("connect status")->getText(), c.label);
    }
    // Status 0 empties the list and clears the chosen mixer's texts.
    EXPECT_EQ(page->getRowCount(), 0);
    EXPECT_EQ(page->getSelectedRow(), -1);
    for (Cparam* p : {net()->xname, net()->xmodel, net()->version})
        EXPECT_STREQ(p->getStringRef(), "-");

    // The sync flag shows on Synchronize.
    net()->sync->setInt(1);
    deliver();
    EXPECT_TRUE(button("Synchronize")->getToggleState());
    net()->sync->setInt(0);
    deliver();
    EXPECT_FALSE(button("Synchronize")->getToggleState());
}

TEST_F(ConnectPageTest, ButtonsThatNeedAMixerStartDisabled)
{
    // A second page that has been given no record and no row, unlike the fixture's page, which
    // already received status 1 in SetUp. It shows what the constructor alone leaves behind.
    ConnectPage fresh(&dialogs);
    for (juce::Component* c : fresh.getChildren())
    {
        const juce::String name = c->getName();
        if (name == "Connect" || name == "Synchronize" || name == "Update FW" || name == "Rename Mixer")
        {
            EXPECT_FALSE(c->isEnabled()) << name;
        }
        else if (name == "mixer name")
        {
            // The name editor is hidden rather than disabled, so it is the one part checked for
            // visibility.
            EXPECT_FALSE(c->isVisible());
        }
    }
}

TEST_F(ConnectPageTest, RowClicksSelectAndDisconnectOnlyWhenAllowed)
{
    addRows();
    // Starts on row 0, so that the click on row 2 below is a real change of selection.
    page->setActiveDevice(0);

    // Offline: another row is selected at once and the status is notified.
    page->cellClicked(2, 1, clickEvent());
    EXPECT_EQ(page->getSelectedRow(), 2);
    EXPECT_EQ(page->getSelectedIp(), "127.0.0.23");
    EXPECT_EQ(link->getRemoteIP(), "127.0.0.23");
    EXPECT_EQ(net()->hwvers[0]->getInt(), 1);
    // The count covers everything posted since SetUp, so filling the list, choosing row 0 and
    // clicking row 2 may add up to just one status record.
    EXPECT_EQ(deliver(), 1);

    // Online, the selected row: nothing asked, still online.
    link->online = true;
    net()->status->setInt(2);
    page->cellClicked(2, 3, clickEvent());
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_TRUE(link->online);

    // Online, another row, "General" confirmation on: asked; Cancel keeps everything.
    dialogs.answer = [](const linktest::sAsked&) { return 1; };
    page->cellClicked(0, 1, clickEvent());
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].icon, osc::Ticon::question);
    EXPECT_EQ(dialogs.asked[0].title, "Select new device");
    EXPECT_EQ(dialogs.asked[0].message, "Disconnect active device?");
    EXPECT_EQ(dialogs.asked[0].buttons, juce::StringArray({"Disconnect", "Cancel"}));
    EXPECT_TRUE(link->online);
    EXPECT_EQ(page->getSelectedRow(), 2);
    // The table keeps a highlight of its own, so it is checked separately: after Cancel it has to
    // agree with the page's selection.
    EXPECT_TRUE(page->getTable().isRowSelected(2));

    // "Disconnect": offline, the new row selected.
    dialogs.answer = [](const linktest::sAsked&) { return 0; };
    page->cellClicked(0, 1, clickEvent());
    EXPECT_FALSE(link->online);
    // Read before deliver(), so the click handler has set the status itself. The Connect button
    // follows only once the record is delivered.
    EXPECT_EQ(net()->status->getInt(), 1);
    EXPECT_EQ(page->getSelectedRow(), 0);
    deliver();
    EXPECT_FALSE(button("Connect")->getToggleState());

    // Confirmation off: no question, disconnected at once.
    root->localprefs->confirm[0]->setInt(0);
    // Emptied so that the check below speaks of this click alone; the two questions asked above
    // would still be in the list.
    dialogs.asked.clear();
    link->online = true;
    page->cellClicked(1, 1, clickEvent());
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_FALSE(link->online);
    EXPECT_EQ(page->getSelectedRow(), 1);

    // A double click while online goes offline, selects and asks the row's mixer for its status.
    link->online = true;
    net()->status->setInt(2);
    page->cellDoubleClicked(0, 1, clickEvent());
    EXPECT_FALSE(link->online);
    EXPECT_EQ(page->getSelectedRow(), 0);
    EXPECT_EQ(net()->connect->getInt(), 1);
    EXPECT_STREQ(net()->xname->getStringRef(), "Stage Left");
    // There is no deliver() between the double click and this check, so the button's toggle is set
    // by the double click and not by a record.
    EXPECT_TRUE(button("Connect")->getToggleState());
}

TEST_F(ConnectPageTest, OfflineModelBoxMapsToTheModelPreference)
{
    auto* box = part<juce::ComboBox>("offline model");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getItemText(0), "KD40");
    EXPECT_EQ(box->getItemId(0), 4);
    EXPECT_EQ(box->getItemText(1), "KD20");
    EXPECT_EQ(box->getItemId(1), 5);

    // The synchronous notification runs the page's handler inside the call, so the preference can
    // be read on the next line.
    box->setSelectedItemIndex(1, juce::sendNotificationSync);
    EXPECT_EQ(root->localprefs->xmodel->getInt(), 3);
    box->setSelectedItemIndex(0, juce::sendNotificationSync);
    EXPECT_EQ(root->localprefs->xmodel->getInt(), 1);

    link->online = true;
    box->setSelectedItemIndex(1, juce::sendNotificationSync);
    EXPECT_EQ(root->localprefs->xmodel->getInt(), 1) << "no effect while online";
    link->online = false;

    // Pairs of preference value and expected item index. Only 3 shows item 1; 0, 1 and 2 all show
    // item 0. The mapping is therefore not reversible: a stored 2 displays KD40, while choosing
    // KD40 writes 1. The final 3 checks that the box leaves item 0 again.
    for (auto [value, item] : {std::pair{3, 1}, {1, 0}, {0, 0}, {2, 0}, {3, 1}})
    {
        root->localprefs->xmodel->setInt(value);
        root->localprefs->xmodel->notify();
        deliver();
        EXPECT_EQ(box->getSelectedItemIndex(), item) << value;
    }
}

TEST_F(ConnectPageTest, ManualIpAcceptsOnlyDottedAddresses)
{
    auto* editor = part<juce::TextEditor>("text editor");
    ASSERT_NE(editor, nullptr);
    // In order: a leading zero, three parts, five parts, a part above 255, an empty part, no text
    // at all, and a leading zero in the last part.
    for (const char* bad : {"010.0.0.1", "10.0.0", "10.0.0.1.2", "256.0.0.1", "10..0.1", "", "1.2.3.04"})
    {
        SCOPED_TRACE(bad);
        dialogs.asked.clear();
        editor->setText(bad, false);
        click(*button("Manual IP"));
        ASSERT_EQ(dialogs.asked.size(), 1u);
        EXPECT_EQ(dialogs.asked[0].icon, osc::Ticon::warning);
        EXPECT_EQ(dialogs.asked[0].title, ConnectPage::invalidIpTitle);
        EXPECT_EQ(link->getRemoteIP(), "") << "the link stays where it was";
    }
    // The last refused address left its warning in the list, which would spoil the check that a
    // good address brings up no box.
    dialogs.asked.clear();
    editor->setText("127.0.0.31", false);
    click(*button("Manual IP"));
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(link->getRemoteIP(), "127.0.0.31");

    // Return does the same and selects the whole text.
    editor->setText("127.0.0.32", false);
    editor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    corvel::test::drainMessages(); // the editor tells its listeners asynchronously
    EXPECT_EQ(link->getRemoteIP(), "127.0.0.32");
    EXPECT_EQ(editor->getHighlightedText(), "127.0.0.32");
}

TEST_F(ConnectPageTest, SynchronizeAndDirection)
{
    click(*button("Synchronize")); // disabled while not connected
    EXPECT_EQ(net()->sync->getInt(), 0);

    // The direction is a local preference, 1 for dc and 0 for pc, and can be changed without a
    // connection, unlike Synchronize.
    click(*button("sync to dc"));
    EXPECT_EQ(root->localprefs->syncdir->getInt(), 1);
    click(*button("sync to pc"));
    EXPECT_EQ(root->localprefs->syncdir->getInt(), 0);
    root->localprefs->syncdir->setInt(1);
    deliver();
    EXPECT_TRUE(button("sync to dc")->getToggleState());
    EXPECT_FALSE(button("sync to pc")->getToggleState());

    // Synchronize is enabled only at status 2, so the test has to get there before the click can
    // raise the flag.
    addRows();
    page->setActiveDevice(0);
    setStatus(2);
    click(*button("Synchronize"));
    EXPECT_EQ(net()->sync->getInt(), 1);
}

TEST_F(ConnectPageTest, InitializeOfflineResetsTheEditorsConsole)
{
    Cparam* fader = root->ch[0]->mix->fader;
    // Puts the console at its initial values first, so that the value read next is the one
    // Initialize has to bring back. The fader is then moved by 100 to make the reset visible.
    state_initializeConsole();
    const int start = fader->getInt();
    fader->setInt(start + 100);

    dialogs.answer = [](const linktest::sAsked&) { return 1; };
    click(*button("Initialize"));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].title, "Initialize ALL settings? ");
    EXPECT_EQ(dialogs.asked[0].message, "");
    EXPECT_EQ(dialogs.asked[0].buttons, juce::StringArray({"Ok", "Cancel"}));
    EXPECT_EQ(fader->getInt(), start + 100) << "Cancel changes nothing";

    dialogs.answer = [](const linktest::sAsked&) { return 0; };
    click(*button("Initialize"));
    EXPECT_EQ(fader->getInt(), start);
    EXPECT_EQ(root->action->initall->getInt(), 0) << "nothing is asked of a mixer while offline";
}

TEST_F(ConnectPageTest, FirmwareIsRefusedForTheWrongFileOrAddress)
{
    const juce::File dir = home.folder();
    // The one-letter content does not matter here: the expected refusals differ by file name, row
    // and address.
    ASSERT_TRUE(dir.getChildFile("mixer_v2.update").replaceWithText("x"));
    ASSERT_TRUE(dir.getChildFile("mixer.update").replaceWithText("x"));
    ASSERT_TRUE(dir.getChildFile("folder.update").createDirectory());

    // The file exists, so the missing selection alone causes the refusal, and it does so without a
    // box.
    EXPECT_FALSE(page->startFirmwareUpdate(dir.getChildFile("mixer.update"))) << "no row selected";
    EXPECT_TRUE(dialogs.asked.empty());

    addRows();
    page->setActiveDevice(0); // a V1 mixer
    struct Case
    {
        const char* chosen;
        const char* title;
        const char* message;
    };
    // A null title stands for a refusal without a box. Neither fw.bin nor folder.bin is created
    // above; what sets them apart on disk is the directory folder.update.
    const Case cases[] = {
        {"mixer_v2.update", "Wrong update file!", "Please use a V1 update file."},
        {"fw.bin", "Failed to open update file...", "This wasn't a valid file..."},
        {"folder.bin", nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        dialogs.asked.clear();
        EXPECT_FALSE(page->startFirmwareUpdate(dir.getChildFile(c.chosen)));
        // Fatal on purpose: reading the first entry of an empty list below would be undefined.
        ASSERT_EQ(dialogs.asked.size(), c.title != nullptr ? 1u : 0u);
        if (c.title != nullptr)
        {
            EXPECT_EQ(dialogs.asked[0].icon, osc::Ticon::warning);
            EXPECT_EQ(dialogs.asked[0].title, c.title);
            EXPECT_EQ(dialogs.asked[0].message, c.message);
        }
    }
    page->setActiveDevice(2); // a V2 mixer
    dialogs.asked.clear();
    EXPECT_FALSE(page->startFirmwareUpdate(dir.getChildFile("mixer.update")));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].message, "Please use a V2 update file.");

    // A row whose address names no single host never receives a firmware.
    page->addIpDevice("255.255.255.255", "Everyone", "KD40", "1.10");
    // Index 3 follows the three rows of addRows(). The row is a KD40 like row 0 and the file is
    // the V1 one, so only the address is left as a reason to refuse.
    page->setActiveDevice(3);
    dialogs.asked.clear();
    EXPECT_FALSE(page->startFirmwareUpdate(dir.getChildFile("mixer.update")));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].title, ConnectPage::invalidMixerTitle);
    EXPECT_FALSE(page->isFirmwareUpdateRunning());
}

TEST_F(ConnectPageTest, ScreenshotInAWindow)
{
    addRows();
    page->setActiveDevice(1);
    setStatus(1);
    part<juce::TextEditor>("text editor")->setText("192.168.1.20", false);

    // In the program the page is a tab of the setup module, whose tabs have the colour 0xff3e3e3e.
    const juce::Colour tabColour(0xff3e3e3e);
    juce::DocumentWindow window("Connection", tabColour, 0, true);
    window.setUsingNativeTitleBar(false);
    // The window does not own the page, which stays with the fixture. The second argument makes
    // the window take its size from the page.
    window.setContentNonOwned(page.get(), true);
    window.setTopLeftPosition(20, 20);
    window.setVisible(true);
    corvel::test::drainMessages();

    const juce::Image shot = window.createComponentSnapshot(window.getLocalBounds());
    ASSERT_TRUE(corvel::test::saveArtefactPng(shot, "connectpage.png"));
    // The dark panel behind the list, and the tab colour beside it.
    const juce::Point<int> origin = page->getBoundsInParent().getPosition();
    EXPECT_EQ(shot.getPixelAt(origin.x + 8, origin.y + 330).getARGB(), 0xff111111u);
    EXPECT_EQ(shot.getPixelAt(origin.x + 590, origin.y + 330).getARGB(), tabColour.getARGB());
    // Detaches the page before the window goes away; the fixture still uses and later deletes it.
    window.clearContentComponent();
}
