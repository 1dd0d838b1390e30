// The snapshot page: which confirmation switch each action consults, the scope text, the questions and the triggers
// of Save, Load and Delete, the trigger and link guards, acting on what was confirmed while records move the
// selection, when a slot's scope text is written, the double-click load, the index record, and both layouts on
// screen.
#include "utility/snapshotcontrol.h"

#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_status.h"
#include "support/GuiTestSupport.h"
#include "utility/page_fixture.h"

#include <gtest/gtest.h>

namespace
{
using corvel::test::click;
using snapshots::Action;

// The parentheses matter: this is a count and a character, giving one "+" for each scope, 59 in
// all, which is a scope text with nothing switched off.
const std::string allOn(snapshots::numScopes, '+');

// The rows come in pairs. The first turns on just the switch that should count, the second turns
// on just the other two, so a rule that consults a wrong or additional switch fails one of them.
// By this table a named save follows General, an unnamed save and a delete follow
// Overwrite/Delete, and a load follows Snapshot/Preset Load.
TEST(SnapshotRules, ConfirmationMatrix)
{
    struct Case
    {
        Action action;
        bool named;
        snapshots::Confirm confirm; // General, Overwrite/Delete, Snapshot/Preset Load
        bool asks;
    };
    const Case cases[] = {
        {Action::save, true, {true, false, false}, true},   {Action::save, true, {false, true, true}, false},
        {Action::save, false, {false, true, false}, true},  {Action::save, false, {true, false, true}, false},
        {Action::load, true, {false, false, true}, true},   {Action::load, true, {true, true, false}, false},
        {Action::remove, true, {false, true, false}, true}, {Action::remove, true, {true, false, true}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(snapshots::asksFirst(c.action, c.named, c.confirm), c.asks)
            << static_cast<int>(c.action) << " named " << c.named;
}

TEST(SnapshotRules, ScopeTextAndGroups)
{
    // The empty braces start all switches off, so the three set next are the only "+" expected.
    // Indexes 0 and 58 are the two ends of the text.
    snapshots::ScopeSwitches on{};
    on[0] = on[31] = on[58] = true;
    const std::string text = snapshots::scopeText(on);
    ASSERT_EQ(text.size(), 59u);
    // The gaps are the indexes between the switches: 31 - 0 - 1 = 30 and 58 - 31 - 1 = 26, and 1 +
    // 30 + 1 + 26 + 1 gives the 59 characters.
    EXPECT_EQ(text, "+" + std::string(30, '-') + "+" + std::string(26, '-') + "+");
    EXPECT_EQ(snapshots::scopeSwitches(text.c_str()), on);

    // A short or foreign text reads as off where it has no "+"; a longer one is read to 59 characters only.
    const auto shortText = snapshots::scopeSwitches("+x+");
    // The "x" at index 1 reads as off, and so does everything from index 3 on, where the text has
    // already ended.
    EXPECT_TRUE(shortText[0] && !shortText[1] && shortText[2] && !shortText[3] && !shortText[58]);
    // A null text is allowed and gives all switches off.
    EXPECT_FALSE(snapshots::anyOn(snapshots::scopeSwitches(nullptr)));
    EXPECT_TRUE(snapshots::anyOn(snapshots::scopeSwitches((allOn + "+++").c_str())));

    int counts[snapshots::numGroups] = {};
    for (int j = 0; j < snapshots::numScopes; ++j)
        ++counts[static_cast<int>(snapshots::groupOf(j))];
    // 32 + 17 + 10 = 59, so each scope falls into exactly one of the three groups. A scope added
    // to or moved between groups changes these counts.
    EXPECT_EQ(counts[0], 32);
    EXPECT_EQ(counts[1], 17);
    EXPECT_EQ(counts[2], 10);
    // The global group is not one run of indexes: 39 to 57 would already be 19 scopes, more than
    // either 17 or 10. Code working on a group therefore has to ask groupOf for each index instead
    // of looping over a range.
    EXPECT_EQ(snapshots::groupOf(39), snapshots::ScopeGroup::global);
    EXPECT_EQ(snapshots::groupOf(57), snapshots::ScopeGroup::global);
    EXPECT_STREQ(snapshots::scope_txt[16], "Aux");
    EXPECT_STREQ(snapshots::scope_txt[31], "Main LR");
    EXPECT_STREQ(snapshots::scope_txt[39], "FX 4 Slot");
    EXPECT_STREQ(snapshots::scope_txt[55], "Fdr/Pan");
    EXPECT_STREQ(snapshots::scope_txt[58], "Config");
}

// Fixture with a page over three named slots, at rows 0, 1 and 11; the tests treat other rows,
// such as 12, 20 and 30, as empty. Rows and slot arrays count from 0, while the mixer's index, the
// triggers and the question texts count from 1, so row 11 is snapshot 12.
class SnapshotPage : public corvel::test::PageRig
{
protected:
    void SetUp() override
    {
        PageRig::SetUp();
        // The local scope switches start on, so an "off" seen later comes from a slot's text or
        // from the test itself.
        for (Cparam* s : local->scenes->scope)
            s->setInt(1);
        snap()->slot[0]->name->setString("Soundcheck");
        snap()->slot[0]->scope->setString(allOn.c_str());
        snap()->slot[1]->name->setString("Show");
        // Slot 2 differs from the others in its first two scopes, still at full length, so a test
        // can tell whose scope the toggles show.
        snap()->slot[1]->scope->setString(("--" + allOn.substr(2)).c_str());
        snap()->slot[11]->name->setString("Encore");
        snap()->slot[11]->scope->setString(allOn.c_str());
        page = std::make_unique<Csnapshotcontrol>(nullptr);
        page->setSize(720, 564);
        // Handing out the records of the set-up here, and forgetting questions asked meanwhile,
        // lets each test count only what it causes.
        deliver(*page);
        dialogs.asked.clear();
    }
    void TearDown() override
    {
        // The page goes first, because it works on the objects that the base class takes down.
        page.reset();
        PageRig::TearDown();
    }

    Csnapshot* snap() { return root->snap; }
    // Returns a copy, so a text kept from before an action can still be compared after the slot
    // has been rewritten.
    std::string scopeOf(int slot) { return snap()->slot[slot]->scope->getStringRef(); }
    // Selects as a user would, by a click on a table cell, then hands the resulting records to the
    // page so that its name box and toggles are up to date before the test goes on.
    void select(int row)
    {
        page->cellClicked(row, 2, corvel::test::mouseEventFor(page->getTable()));
        deliver(*page);
    }
    juce::Button& button(const juce::String& name) { return *part<juce::Button>(*page, name); }
    juce::TextEditor& nameBox() { return *part<juce::TextEditor>(*page, "snapshot name"); }
    // Takes the switches in the same order as the Confirm values of the matrix test above:
    // confirm[0] General, confirm[1] Overwrite/Delete, confirm[2] Snapshot/Preset Load.
    void setConfirm(bool general, bool overwriteDelete, bool presetLoad)
    {
        root->localprefs->confirm[0]->setInt(general ? 1 : 0);
        root->localprefs->confirm[1]->setInt(overwriteDelete ? 1 : 0);
        root->localprefs->confirm[2]->setInt(presetLoad ? 1 : 0);
    }
    // Answers the next questions with Ok, after the mixer reported `index` as its current snapshot meanwhile.
    void answerOkAfterTheMixerReports(int index)
    {
        // The records are delivered inside the answer, so the page has already moved its selection
        // when the button's handler resumes. The index is captured by value because the lambda
        // runs after this function has returned. The 0 is the position of "Ok" among the buttons.
        dialogs.answer = [this, index](const linktest::sAsked&)
        {
            snap()->index->setInt(index);
            deliver(*page);
            return 0;
        };
    }
    // A trigger that is not zero counts as busy and drops the next action, so tests call this
    // between two actions.
    void clearTriggers()
    {
        for (Cparam* t : {snap()->save, snap()->load, snap()->del})
            t->setInt(0);
        deliver(*page);
    }

    std::unique_ptr<Csnapshotcontrol> page;
};

TEST_F(SnapshotPage, EachButtonAsksItsQuestionAndActsOnlyOnOk)
{
    struct Case
    {
        const char* button;
        int row;
        const char* typed; // typed into the name box after selecting, or null
        const char* title;
        const char* message;
        // A pointer to member, so the table can name the trigger that each button should write; it
        // is applied to the snapshot object in the checks.
        Cparam* Csnapshot::*trigger;
    };
    // Row 12 has no name of its own, so its case types one. The save and load messages carry the
    // number counted from 1, the delete message only the name.
    const Case cases[] = {
        {"Save", 0, nullptr, "Save snapshot: ", "1: Soundcheck", &Csnapshot::save},
        {"Save", 12, "Late Set", "Save snapshot: ", "13: Late Set", &Csnapshot::save},
        {"Load", 1, nullptr, "Load snapshot: ", "2: Show", &Csnapshot::load},
        {"Delete", 1, nullptr, "Delete snapshot? ", "Show", &Csnapshot::del},
    };
    setConfirm(true, true, true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(juce::String(c.button) + " " + juce::String(c.row));
        select(c.row);
        // The false keeps the text box from sending a change notification, so the page has to read
        // the text when the button is clicked.
        if (c.typed != nullptr)
            nameBox().setText(c.typed, false);
        // 1 is "Cancel" and -1 is no button at all; both must leave the trigger at 0. Ok comes
        // last and writes the row plus one, for example 13 for row 12.
        for (int answer : {1, -1, 0})
        {
            clearTriggers();
            dialogs.asked.clear();
            dialogs.answer = [answer](const linktest::sAsked&) { return answer; };
            click(button(c.button));
            ASSERT_EQ(dialogs.asked.size(), 1u);
            EXPECT_EQ(dialogs.asked[0].icon, osc::Ticon::question);
            EXPECT_EQ(dialogs.asked[0].title, c.title);
            EXPECT_EQ(dialogs.asked[0].message, c.message);
            EXPECT_EQ(dialogs.asked[0].buttons, juce::StringArray({"Ok", "Cancel"}));
            EXPECT_EQ((snap()->*c.trigger)->getInt(), answer == 0 ? c.row + 1 : 0) << "answer " << answer;
        }
    }
    // The Load and Delete cases ran after this save, so the name also shows that neither of them
    // replaced it.
    EXPECT_STREQ(snap()->name->getStringRef(), "Late Set") << "the saved name went to /-snap/name";

    // Each switch alone decides: with every switch off nothing is asked and each acts at once.
    setConfirm(false, false, false);
    for (const Case& c : cases)
    {
        clearTriggers();
        dialogs.asked.clear();
        select(c.row);
        click(button(c.button));
        EXPECT_TRUE(dialogs.asked.empty()) << c.button;
        EXPECT_EQ((snap()->*c.trigger)->getInt(), c.row + 1) << c.button;
    }
    // Without dialogs a question counts as Cancel.
    setConfirm(true, true, true);
    link->setDialogs(nullptr);
    clearTriggers();
    select(1);
    click(button("Load"));
    EXPECT_EQ(snap()->load->getInt(), 0);
}

TEST_F(SnapshotPage, ABusyTriggerOrNoLinkDropsTheActionButADoubleClickStillLoadsLocally)
{
    // With the questions off, only the guards can hold an action back.
    setConfirm(false, false, false);
    select(1);
    // 7 stands for a trigger still in use. It differs from the 2 that row 1 would write, so an
    // action that got through would show.
    snap()->save->setInt(7);
    snap()->load->setInt(7);
    snap()->del->setInt(7);
    const std::string scopeBefore = scopeOf(1);
    click(button("Save"));
    click(button("Load"));
    click(button("Delete"));
    EXPECT_EQ(snap()->save->getInt(), 7);
    EXPECT_EQ(snap()->load->getInt(), 7);
    EXPECT_EQ(snap()->del->getInt(), 7);

    // The triggers are free again, so from here on the missing link alone has to stop the buttons.
    clearTriggers();
    link->online = false;
    select(1);
    click(button("Save"));
    click(button("Load"));
    click(button("Delete"));
    EXPECT_EQ(snap()->save->getInt() + snap()->load->getInt() + snap()->del->getInt(), 0) << "offline";
    EXPECT_EQ(scopeOf(1), scopeBefore) << "an offline save writes no scope";

    page->cellDoubleClicked(1, 2, corvel::test::mouseEventFor(page->getTable()));
    EXPECT_EQ(snap()->load->getInt(), 2) << "a double click writes the trigger even offline";

    // Nothing happens without a selection or on an empty slot (Load, Delete).
    clearTriggers();
    // The link is back and the triggers are free, which leaves the empty slot at row 20 as the
    // only reason to do nothing.
    link->online = true;
    select(20);
    click(button("Load"));
    click(button("Delete"));
    page->cellDoubleClicked(20, 2, corvel::test::mouseEventFor(page->getTable()));
    EXPECT_EQ(snap()->load->getInt() + snap()->del->getInt(), 0);
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(SnapshotPage, LoadWithoutAnyScopeWarnsAndLoadsNothing)
{
    // The load question is switched on to show that the warning comes instead of it, not before
    // it.
    setConfirm(false, false, true);
    select(1);
    snap()->slot[1]->scope->setString(std::string(59, '-').c_str());
    deliver(*page);
    click(button("Load"));
    page->cellDoubleClicked(1, 2, corvel::test::mouseEventFor(page->getTable()));
    ASSERT_EQ(dialogs.asked.size(), 2u) << "one warning each, and no load question";
    for (const linktest::sAsked& a : dialogs.asked)
    {
        EXPECT_EQ(a.icon, osc::Ticon::warning);
        EXPECT_EQ(a.title, "Please select at least one");
        EXPECT_EQ(a.message, "    Snapshot Recall Scope!");
    }
    EXPECT_EQ(snap()->load->getInt(), 0);
}

TEST_F(SnapshotPage, QuestionsActOnTheSlotNameAndScopeThatWereConfirmed)
{
    setConfirm(true, true, true);
    select(0);
    nameBox().setText("Doors", false);
    local->scenes->scope[5]->setInt(0);
    deliver(*page);
    // Once the box is open the toggles show slot 2's text, which starts with "--". A save that
    // read them after the answer would store that text instead of this one, where only index 5 is
    // off.
    std::string confirmedScope = allOn;
    confirmedScope[5] = '-';
    // While the box is open the mixer reports another current snapshot: row, name box and toggles move to it.
    dialogs.answer = [this](const linktest::sAsked&)
    {
        // Index 2 is row 1. The checks below run while the question is still open, so they prove
        // that the page had really moved on before the answer came.
        snap()->index->setInt(2);
        deliver(*page);
        EXPECT_EQ(page->getSelectedRow(), 1);
        EXPECT_EQ(nameBox().getText(), "Show");
        return 0;
    };
    click(button("Save"));
    EXPECT_EQ(snap()->save->getInt(), 1);
    EXPECT_STREQ(snap()->name->getStringRef(), "Doors");
    EXPECT_EQ(scopeOf(0), confirmedScope);
    EXPECT_EQ(scopeOf(1), "--" + allOn.substr(2)) << "the slot shown now is untouched";

    // Delete: the index moves the selection away during the question; the confirmed slot goes, the new current row
    // stays lit.
    clearTriggers();
    // Row 11 is snapshot 12; the index reported during the question is 1, which is row 0. The
    // trigger must hold 12, and the highlight must stay on row 0 because that row was not deleted.
    select(11);
    answerOkAfterTheMixerReports(1);
    click(button("Delete"));
    EXPECT_EQ(snap()->del->getInt(), 12);
    EXPECT_EQ(page->getCurrentRow(), 0);

    // Deleting the current row removes its highlight at once.
    clearTriggers();
    snap()->index->setInt(12);
    deliver(*page);
    ASSERT_EQ(page->getCurrentRow(), 11);
    // Replaces the earlier answer, which would report index 1 again and move the current row away
    // before the check.
    dialogs.answer = [](const linktest::sAsked&) { return 0; };
    click(button("Delete"));
    EXPECT_EQ(snap()->del->getInt(), 12);
    EXPECT_EQ(page->getCurrentRow(), -1);

    // Load: the mixer's index moves the selection away during the question; the confirmed slot is loaded.
    clearTriggers();
    // Row 11 can still be loaded: deleting wrote the trigger, but the slot kept its name here, and
    // a load needs a named slot.
    select(11);
    answerOkAfterTheMixerReports(1);
    click(button("Load"));
    EXPECT_EQ(snap()->load->getInt(), 12);
}

TEST_F(SnapshotPage, ASlotsScopeIsWrittenOnlyWhenTheScopeChanges)
{
    select(1);
    EXPECT_FALSE(part<juce::Button>(*page, "scope 0")->getToggleState()) << "slot 2's scope shown";
    EXPECT_TRUE(part<juce::Button>(*page, "scope 2")->getToggleState());

    // The mixer changes slot 2's scope: the toggles follow, and unrelated local records write nothing back.
    const std::string fromMixer = std::string(40, '+') + std::string(19, '-');
    snap()->slot[1]->scope->setString(fromMixer.c_str());
    deliver(*page);
    EXPECT_FALSE(part<juce::Button>(*page, "scope 45")->getToggleState());
    local->chan->selidx->setInt(7);
    local->chntab->setInt(3);
    deliver(*page);
    EXPECT_EQ(scopeOf(1), fromMixer);

    // A toggle writes the selected slot's scope at once.
    click(*part<juce::Button>(*page, "scope 45"));
    EXPECT_EQ(local->scenes->scope[45]->getInt(), 1);
    std::string expected = fromMixer;
    expected[45] = '+';
    EXPECT_EQ(scopeOf(1), expected);

    // "All" switches a whole group, writes the scope, and goes off when another slot is loaded.
    juce::Button& channels = button("All Channel Selection");
    // The first click turns the group on and the second turns it off, which clears indexes 0 to 31
    // and must leave the text from index 32 on alone.
    click(channels);
    EXPECT_TRUE(channels.getToggleState());
    click(channels);
    EXPECT_FALSE(channels.getToggleState());
    EXPECT_EQ(scopeOf(1).substr(0, 32), std::string(32, '-'));
    EXPECT_EQ(scopeOf(1).substr(32), expected.substr(32));
    click(button("All Parameter Selection"));
    click(button("All Global Settings"));
    // The two other groups hold 17 + 10 = 27 scopes, the whole rest of the text.
    EXPECT_EQ(scopeOf(1), std::string(32, '-') + std::string(27, '+'));
    select(0);
    EXPECT_FALSE(button("All Parameter Selection").getToggleState());
    // The "All" button going off with the change of slot is display only; it must not clear its
    // group in the slot just left.
    EXPECT_EQ(scopeOf(1), std::string(32, '-') + std::string(27, '+'));

    // An empty slot keeps the toggles and the name box, and its scope stays as it was until a scope change.
    select(30);
    EXPECT_EQ(nameBox().getText(), "Soundcheck");
    local->chan->selidx->setInt(2);
    deliver(*page);
    EXPECT_EQ(scopeOf(30), "");
    // Called directly, it writes the toggles into the selected slot. They still show slot 1's
    // scope, since the empty slot did not change them, hence all on.
    page->setSnapshotScopes();
    EXPECT_EQ(scopeOf(30), allOn);
}

TEST_F(SnapshotPage, TheMixersIndexMakesItsRowCurrentAndSelected)
{
    snap()->slot[4]->name->setString("Interval");
    // The first ten scopes are off, so indexes 9 and 10 are the two sides of the border checked
    // below.
    snap()->slot[4]->scope->setString((std::string(10, '-') + allOn.substr(10)).c_str());
    snap()->index->setInt(5);
    deliver(*page);
    EXPECT_EQ(page->getCurrentRow(), 4);
    EXPECT_EQ(page->getSelectedRow(), 4);
    EXPECT_EQ(local->scenes->scope[9]->getInt(), 0);
    EXPECT_EQ(local->scenes->scope[10]->getInt(), 1);
    EXPECT_EQ(nameBox().getText(), "Interval");
    EXPECT_STREQ(snap()->name->getStringRef(), "") << "showing a slot's name writes nothing";

    // The other direction: a name record changes the name box although the index and the selection
    // stay as they are.
    snap()->name->setString("Next Up");
    deliver(*page);
    EXPECT_EQ(nameBox().getText(), "Next Up");
}

TEST_F(SnapshotPage, ShowsTheTableScopesAndTheCompactLayout)
{
    juce::DocumentWindow window("Snapshots", juce::Colour(0xff3e3e3e), 0, false);
    window.setUsingNativeTitleBar(false);
    // The window only borrows the page, which the fixture keeps owning. The true makes the window
    // follow the page's size, as when the page shrinks for the compact layout below.
    window.setContentNonOwned(page.get(), true);
    window.setVisible(true);
    // The current row and the selected row are set apart on purpose, because each has its own look
    // to check.
    snap()->index->setInt(2);
    deliver(*page);
    select(11);

    // At scale 1 a pixel of the image is a pixel of the page, so the layout coordinates can be
    // used to pick pixels.
    juce::Image full = page->createComponentSnapshot(page->getLocalBounds(), true, 1.0f);
    EXPECT_TRUE(corvel::test::saveArtefactPng(full, "snapshotcontrol.png"));
    const juce::Rectangle<int> table = page->getTable().getBounds();
    EXPECT_EQ(table, juce::Rectangle<int>(15, 60, 350, 440));
    // Row 1 (slot 2) is current: filled blue; row 11 selected: dark grey between its blue lines.
    EXPECT_EQ(corvel::test::argb(full, table.getX() + 200, table.getY() + 1 * 20 + 10), 0xff63a9ffu);
    EXPECT_EQ(corvel::test::argb(full, table.getX() + 200, table.getY() + 11 * 20 + 10), 0xff3e3e3eu);
    const juce::Colour line = full.getPixelAt(table.getX() + 200, table.getY() + 1 + 11 * 20 + 1);
    // A margin instead of an exact colour: the greys used here have equal red and blue, so they
    // fail it, while a line blended with its background can still pass.
    EXPECT_GT(line.getBlue(), line.getRed() + 0x30) << "the blue line along the selected row's top";
    EXPECT_EQ(corvel::test::argb(full, table.getX() + 200, table.getY() + 5 * 20 + 10), 0xff212121u);
    EXPECT_EQ(part<juce::Component>(*page, "scope 57")->getBounds(), juce::Rectangle<int>(420, 450, 80, 26));
    EXPECT_EQ(part<juce::Component>(*page, "scope 50")->getBounds(), juce::Rectangle<int>(520, 398, 80, 26));
    EXPECT_EQ(button("Delete").getBounds(), juce::Rectangle<int>(285, 506, 60, 26));

    click(*part<juce::Button>(*page, "compact"));
    EXPECT_EQ(root->localprefs->snapcompact->getInt(), 1);
    // The page gets the record of the changed preference before it is resized, so the new size is
    // laid out in compact form.
    deliver(*page);
    page->setSize(380, 348);
    juce::Image small = page->createComponentSnapshot(page->getLocalBounds(), true, 1.0f);
    EXPECT_TRUE(corvel::test::saveArtefactPng(small, "snapshotcontrol_compact.png"));
    EXPECT_EQ(page->getTable().getHeight(), 222);
    EXPECT_EQ(button("Save").getY(), 288);
    EXPECT_FALSE(part<juce::Component>(*page, "scope 0")->isVisible());
    EXPECT_FALSE(button("All Global Settings").isVisible());
    EXPECT_EQ(corvel::test::argb(small, 200, 60 + 20 + 10), 0xff63a9ffu) << "the current row in the short table";
    // Detaches the borrowed page while both it and the window still exist.
    window.clearContentComponent();
}
} // namespace
