// The snapshot and recorder pages on the real link, queue and synchronisation against the emulator of a model with
// the recorder: a snapshot saved into an empty slot and one loaded (the emulator names the slot, makes the loaded one
// current and puts each trigger back at 0), and a USB folder opened and a track in it loaded and played (the emulator
// lists no folders by itself, so the test pushes the new listing and the tape times).
#include "e2e/sync_harness.h"

#include "controls/controls_fixture.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_status.h"
#include "utility/recordercontrol.h"
#include "utility/snapshotcontrol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace corvel::test
{
namespace
{
class SnapshotRecorderE2E : public SyncRig
{
protected:
    void TearDown() override
    {
        recorderPage.reset();
        snapshotPage.reset();
        osc_comm = nullptr;
        SyncRig::TearDown();
    }

    // A mixer of the 12-input kind, with the recorder, synchronised; both pages built before the pass so they see
    // its records. `options` are the emulator's further options.
    void startConnected(std::vector<std::string> options = {})
    {
        options.insert(options.begin(), {"-m", "PV20"});
        startRig(options);
        osc_comm = link.get();
        snapshotPage = std::make_unique<Csnapshotcontrol>(nullptr);
        snapshotPage->setSize(720, 564);
        recorderPage = std::make_unique<RecorderControl>(nullptr);
        recorderPage->setSize(880, 460);
        connectAndSync();
        deliver();
    }

    // Hands the records received so far to both pages, as the main content component does.
    void deliver()
    {
        while (delivered < listener.records.size())
        {
            sMSG r = listener.records[delivered++];
            snapshotPage->processMessage(&r);
            recorderPage->processMessage(&r);
        }
    }
    bool waitFor(const std::function<bool()>& done)
    {
        return pumpUntil(
            [&]
            {
                deliver();
                return done();
            });
    }
    // True once the emulator's stored answer for `address` holds `text`.
    bool mixerHolds(const std::string& address, const std::string& text)
    {
        return waitFor([&] { return emulator.stores(address, text); });
    }
    void push(const std::string& what) { ASSERT_TRUE(emulator.command("push " + what)); }
    // The values the mixer received in sets of `address`, in order.
    std::vector<std::string> setsOf(const std::string& address) const
    {
        std::vector<std::string> values;
        for (const auto& e : received())
            if (e.address == address && !e.tags.empty())
                values.push_back(e.firstArg);
        return values;
    }

    template <class T> static T& part(juce::Component& parent, const juce::String& name)
    {
        T* found = nullptr;
        for (juce::Component* c : parent.getChildren())
            if (c->getName() == name && found == nullptr)
                found = dynamic_cast<T*>(c);
        if (found == nullptr)
            ADD_FAILURE() << "no part " << name;
        return *found;
    }

    std::unique_ptr<Csnapshotcontrol> snapshotPage;
    std::unique_ptr<RecorderControl> recorderPage;
    size_t delivered = 0;
};

TEST_F(SnapshotRecorderE2E, ASnapshotIsSavedIntoAnEmptySlotAndAnotherLoaded)
{
    // The trees start at snapshot 1; the mixer's current one is 3, so the pass changes it and the page hears it.
    startConnected({"-c", "set /-snap/index ,i 3"});
    ASSERT_STREQ(root->snap->slot[1]->name->getStringRef(), "Show");
    EXPECT_EQ(snapshotPage->getCurrentRow(), 2) << "the mixer's current snapshot 3";
    root->localprefs->confirm[1]->setInt(1);
    root->localprefs->confirm[2]->setInt(1);
    dialogs.asked.clear();
    dialogs.answer = [](const linktest::sAsked&) { return 0; };

    // Save into empty slot 4, with one scope item off.
    const juce::MouseEvent event = mouseEventFor(snapshotPage->getTable());
    snapshotPage->cellClicked(3, 2, event);
    part<juce::TextEditor>(*snapshotPage, "snapshot name").setText("Doors", false);
    click(part<juce::Button>(*snapshotPage, "scope 0"));
    click(part<juce::Button>(*snapshotPage, "Save"));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].message, "4: Doors");
    EXPECT_TRUE(mixerHolds("/-snap/name", "\"Doors\""));
    EXPECT_TRUE(mixerHolds("/-snap/04/scope", "\"-" + std::string(58, '+') + "\""));
    EXPECT_TRUE(waitFor([&] { return setsOf("/-snap/save") == std::vector<std::string>{"4"}; }));

    // The mixer stores the snapshot under the name and clears its trigger.
    EXPECT_TRUE(waitFor([&] { return root->snap->save->getInt() == 0 && *root->snap->slot[3]->name->getStringRef(); }));
    EXPECT_STREQ(root->snap->slot[3]->name->getStringRef(), "Doors");
    EXPECT_TRUE(mixerHolds("/-snap/04/name", "\"Doors\""));

    // Load "Show" after the question: the mixer makes it current and clears the trigger.
    snapshotPage->cellClicked(1, 2, event);
    click(part<juce::Button>(*snapshotPage, "Load"));
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[1].title, "Load snapshot: ");
    EXPECT_TRUE(waitFor([&] { return snapshotPage->getCurrentRow() == 1 && root->snap->load->getInt() == 0; }));
    EXPECT_EQ(setsOf("/-snap/load"), std::vector<std::string>{"2"});
    EXPECT_EQ(part<juce::TextEditor>(*snapshotPage, "snapshot name").getText(), "Show");
}

TEST_F(SnapshotRecorderE2E, AFolderIsOpenedAndATrackInItLoadedAndPlayed)
{
    startConnected();
    // The queue thread applies the answers' lines in its idle turns, so the entries' names may follow the pass's end.
    ASSERT_TRUE(waitFor([] { return std::strcmp(root->stat->usbEntry[0]->name->getStringRef(), "Recordings") == 0; }));
    ASSERT_EQ(recorderPage->getNumRows(), 3);

    const juce::MouseEvent event = mouseEventFor(recorderPage->getTable());
    recorderPage->cellDoubleClicked(0, 2, event);
    EXPECT_TRUE(mixerHolds("/-stat/usb/path", "\"/Recordings\""));

    // The mixer lists the folder.
    push("/-stat/usb/001/type ,i 0");
    push("/-stat/usb/001/name ,s \"Take 1.wav\"");
    push("/-stat/usb/002/type ,i 0");
    push("/-stat/usb/002/name ,s \"Take 2.wav\"");
    push("/-stat/usb/count ,i 2");
    // The rows are counted from the tree, the path box follows the path's record: both are waited for.
    const auto pathShown = [&] { return part<juce::TextEditor>(*recorderPage, "folder path").getText(); };
    ASSERT_TRUE(waitFor([&] { return recorderPage->getNumRows() == 2 && pathShown() == "/Recordings"; }))
        << pathShown();

    recorderPage->cellDoubleClicked(1, 2, event);
    EXPECT_TRUE(mixerHolds("/-stat/tape/file", "\"/Recordings/Take 2.wav\""));
    EXPECT_TRUE(mixerHolds("/-stat/tape/state", " 2"));
    EXPECT_EQ(recorderPage->getActiveRow(), 1);

    // The mixer reports the tape running.
    push("/-stat/tape/etime ,i 65");
    push("/-stat/tape/rtime ,i 3600");
    EXPECT_TRUE(waitFor([&] { return part<juce::TextEditor>(*recorderPage, "remaining").getText() == " 1:00:00"; }));
    EXPECT_EQ(part<juce::TextEditor>(*recorderPage, "elapsed").getText(), "  01:05");
    EXPECT_EQ(recorderPage->getTapeTitle(), "Take 2");

    click(part<juce::Button>(*recorderPage, "folder up"));
    EXPECT_TRUE(mixerHolds("/-stat/usb/path", "\"/\""));
}
} // namespace
} // namespace corvel::test
