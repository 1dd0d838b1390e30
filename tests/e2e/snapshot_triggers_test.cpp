// The snapshot navigator and the Snapshots window on the real link, queue and synchronisation against the emulator,
// which acts on each trigger and puts it back at 0: the navigator's Go loads one snapshot after another, and Save and
// Delete work again and again. The mixer receives each trigger once and no other snapshot setting; screenshots show
// the navigator on the loaded snapshot and the window's table with the saved and deleted names.
#include "e2e/sync_harness.h"

#include "controls/controls_fixture.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_status.h"
#include "support/GuiTestSupport.h"
#include "surface/snapshotnavigator.h"
#include "utility/snapshotcontrol.h"

#include <gtest/gtest.h>

namespace corvel::test
{
namespace
{
constexpr juce::uint32 accent = 0xff63a9ff;

class SnapshotTriggersE2E : public SyncRig
{
protected:
    void TearDown() override
    {
        snapshotPage.reset();
        navigator.reset();
        osc_comm = nullptr;
        SyncRig::TearDown();
    }

    // No question before a save, load or delete; the pages built before the pass, so they see its records; the
    // navigator on the mixer's current snapshot.
    void startConnected()
    {
        for (Cparam* c : root->localprefs->confirm)
            c->setInt(0);
        // The mixer's current snapshot 1 arrives as a change, whatever an earlier test left.
        root->snap->index->setInt(Csnapshot::numSlots);
        startRig();
        osc_comm = link.get();
        snapshotPage = std::make_unique<Csnapshotcontrol>(nullptr);
        snapshotPage->setSize(720, 564);
        host.setSize(166, 200);
        navigator = std::make_unique<SnapshotNavigator>(host);
        navigator->place();
        navigator->setVisible(true);
        connectAndSync();
        deliver();
        local->scenes->number->setInt(root->snap->index->getInt());
        navigator->setSnapshotControl();
        deliver();
    }

    // Hands the records received so far to the window and the navigator, as the main content component does.
    void deliver()
    {
        while (delivered < listener.records.size())
        {
            sMSG r = listener.records[delivered++];
            snapshotPage->processMessage(&r);
            navigator->processMessage(r);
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
    // "address value" of every snapshot setting the mixer received, in order.
    std::vector<std::string> snapshotSets() const
    {
        std::vector<std::string> out;
        for (const auto& e : received())
            if (e.address.rfind("/-snap", 0) == 0 && !e.tags.empty())
                out.push_back(e.address + " " + e.firstArg);
        return out;
    }
    template <class T> T* part(const juce::String& name)
    {
        for (juce::Component* c : snapshotPage->getChildren())
            if (c->getName() == name)
                if (auto* found = dynamic_cast<T*>(c))
                    return found;
        return nullptr;
    }
    // The pixels of the window's table row `row`, name column, that are lit by text (not the row's background or its
    // selection lines).
    int textPixels(const juce::Image& shot, int row)
    {
        juce::TableListBox& table = snapshotPage->getTable();
        const juce::Rectangle<int> r = table.getRowPosition(row, true) + table.getPosition();
        int lit = 0;
        for (int x = r.getX() + 32; x < r.getX() + 320; ++x)
            for (int y = r.getY() + 4; y < r.getBottom() - 4; ++y)
            {
                const juce::Colour c = shot.getPixelAt(x, y);
                lit += c.getRed() + c.getGreen() + c.getBlue() > 300 ? 1 : 0;
            }
        return lit;
    }

    juce::Component host;
    std::unique_ptr<SnapshotNavigator> navigator;
    std::unique_ptr<Csnapshotcontrol> snapshotPage;
    size_t delivered = 0;
};
} // namespace

TEST_F(SnapshotTriggersE2E, TheNavigatorsGoLoadsOneSnapshotAfterAnother)
{
    startConnected();
    ASSERT_EQ(root->snap->index->getInt(), 1);
    EXPECT_EQ(navigator->getNameBox().getText(), "Soundcheck");

    const char* const names[] = {"Soundcheck", "Show", "Encore"};
    for (int slot : {2, 3})
    {
        SCOPED_TRACE(slot);
        click(navigator->getNextButton());
        EXPECT_EQ(navigator->getNumberLabel().getText(), juce::String(slot));
        EXPECT_EQ(navigator->getNameBox().getText(), names[slot - 1]);
        EXPECT_NE(navigator->getNameBox().findColour(juce::TextEditor::textColourId).getARGB(), accent)
            << "not yet the loaded one";
        click(navigator->getGoButton());
        EXPECT_TRUE(waitFor(
            [&]
            {
                return root->snap->index->getInt() == slot && root->snap->load->getInt() == 0 &&
                       snapshotPage->getCurrentRow() == slot - 1 &&
                       navigator->getNameBox().findColour(juce::TextEditor::textColourId).getARGB() == accent;
            }))
            << "the mixer did not load the snapshot and clear its trigger, or the pages did not show it";
        EXPECT_TRUE(emulator.stores("/-snap/index", ",i " + std::to_string(slot)));
    }
    markEnd();
    drainQueue();
    deliver();
    EXPECT_EQ(snapshotSets(), (std::vector<std::string>{"/-snap/load 2", "/-snap/load 3"}));

    // The navigator on the loaded "Encore", its name in the accent; the window's row 3 filled as the current one.
    const juce::Image nav = host.createComponentSnapshot(host.getLocalBounds(), true, 1.0f);
    EXPECT_TRUE(saveArtefactPng(nav, "snapshot-navigator-go.png"));
    const juce::Rectangle<int> box = navigator->getNameBox().getBounds();
    int accented = 0;
    for (int x = box.getX(); x < box.getRight(); ++x)
        for (int y = box.getY(); y < box.getBottom(); ++y)
            accented += nav.getPixelAt(x, y).getBlue() > 200 && nav.getPixelAt(x, y).getRed() < 150 ? 1 : 0;
    EXPECT_GT(accented, 10) << "the name box shows no accent text";
    const juce::Image window = paintComponent(*snapshotPage);
    EXPECT_TRUE(saveArtefactPng(window, "snapshot-window-loaded.png"));
    juce::TableListBox& table = snapshotPage->getTable();
    const juce::Point<int> current = (table.getRowPosition(2, true) + table.getPosition()).getCentre().withX(300);
    EXPECT_EQ(argb(window, current.x, current.y), accent) << "row 3 is not filled as the current one";
}

TEST_F(SnapshotTriggersE2E, SaveAndDeleteInTheSnapshotsWindowWorkAgainAndAgain)
{
    startConnected();
    const juce::MouseEvent event = mouseEventFor(snapshotPage->getTable());
    struct Step
    {
        const char* button;
        int row;
        const char* name; // the name to save under, or the name a delete leaves ("")
    };
    const Step steps[] = {{"Save", 4, "Doors"}, {"Save", 5, "Walk-in"}, {"Delete", 4, ""},
                          {"Delete", 5, ""},    {"Save", 4, "Doors 2"}, {"Save", 4, "Doors 3"}};
    std::vector<std::string> expected;
    for (const Step& s : steps)
    {
        SCOPED_TRACE(std::string(s.button) + " row " + std::to_string(s.row));
        snapshotPage->cellClicked(s.row, 2, event);
        const bool save = std::string(s.button) == "Save";
        auto* nameBox = part<juce::TextEditor>("snapshot name");
        auto* button = part<juce::Button>(s.button);
        ASSERT_TRUE(nameBox != nullptr && button != nullptr);
        if (save)
            nameBox->setText(s.name, false);
        click(*button);
        Cparam* trigger = save ? root->snap->save : root->snap->del;
        EXPECT_TRUE(waitFor(
            [&]
            { return std::string(root->snap->slot[s.row]->name->getStringRef()) == s.name && trigger->getInt() == 0; }))
            << "the mixer did not act and clear its trigger";
        if (save)
            expected.push_back("/-snap/name " + std::string(s.name));
        expected.push_back(std::string(save ? "/-snap/save " : "/-snap/delete ") + std::to_string(s.row + 1));
    }
    drainQueue();
    deliver();
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_TRUE(emulator.stores("/-snap/05/name", "\"Doors 3\""));
    EXPECT_TRUE(emulator.stores("/-snap/06/name", "\"\""));
    EXPECT_EQ(snapshotPage->getCurrentRow(), 0) << "a save loads nothing";

    // Besides each slot's scope text, the mixer received the names and triggers, each trigger once.
    markEnd();
    std::vector<std::string> sets;
    for (const std::string& s : snapshotSets())
        if (s.find("/scope ") == std::string::npos)
            sets.push_back(s);
    EXPECT_EQ(sets, expected);

    // The table shows slot 5 saved again and slot 6 deleted.
    const juce::Image window = paintComponent(*snapshotPage);
    EXPECT_TRUE(saveArtefactPng(window, "snapshot-window-saved-deleted.png"));
    EXPECT_GT(textPixels(window, 4), 20) << "slot 5's name is not shown";
    EXPECT_EQ(textPixels(window, 5), 0) << "slot 6 still shows a name";
    EXPECT_GT(textPixels(window, 1), 20) << "slot 2's name is not shown";
}
} // namespace corvel::test
