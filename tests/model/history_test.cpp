// The user's history on a fresh mixer tree, without a shell: steps of one and of many leaves, undo and redo, a new
// gesture after an undo, leaves changed since by the console and left as they are, a link change undo stops at, the
// bounds, gestures that end where they began, texts, an effect type with the rows it replaced, a loader's block,
// wheel ticks and key repeats joining, and the check of writes outside every scope. A threaded case races a write of
// the history's thread against an undo on another thread: the write is never lost.
#include "model/history.h"

#include "model/fresh_root.h"
#include "model/pfactory_fx.h"
#include "model/pfactory_root.h"
#include "model/record_sink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{
using corvel::test::RecordingSink;
using corvel::test::ScopedMixerTree;

// A shell whose gesture key and kind the test sets.
struct TestShell : ChistoryShell
{
    uint64_t key = 0;
    Tgesture kind = Tgesture::press;
    bool running = false;
    int opened = 0;
    // Both members are read at the moment of the call, so a test can change key or kind between
    // two writes and the history sees the new pair.
    uint64_t gestureKey(Tgesture& k) override
    {
        k = kind;
        return key;
    }
    void gestureStepOpened() override { ++opened; }
    bool gestureRunning() override { return running; }
};

// The fixture's history is installed for the length of one test. The destructor body runs before
// the members go, so the history is uninstalled while it still exists.
class HistoryTest : public ::testing::Test
{
protected:
    HistoryTest() { Chistory::install(&history); }
    ~HistoryTest() override { Chistory::install(nullptr); }

    // Undo or redo as the queue thread runs them; the outcome.
    sHistoryOutcome undo()
    {
        // The request and its execution are two calls: requestUndo answers whether the undo is
        // accepted, runRequests carries it out on the calling thread. The outcome is there to read
        // once runRequests has returned.
        EXPECT_TRUE(history.requestUndo());
        history.runRequests();
        return history.lastOutcome();
    }
    sHistoryOutcome redo()
    {
        EXPECT_TRUE(history.requestRedo());
        history.runRequests();
        return history.lastOutcome();
    }
    // A change of the console: never the user's.
    static void console(Cparam* p, int position)
    {
        // This scope opens inside the fixture's user scope and takes precedence until the function
        // returns, so the stored position counts as a change from outside.
        const CmixerScope scope(advanceChangeClock());
        p->storePosition(position);
    }

    // Leaves as a state loaded them: valid, and no step.
    static void given(std::initializer_list<std::pair<Cparam*, int>> values)
    {
        const ChistoryScope notRecorded(ChistoryScope::Tkind::notRecorded);
        for (const auto& [p, position] : values)
            p->setInt(position);
    }

    // Members are destroyed in reverse order: the user scope ends first, then the history goes,
    // then the sink, and the tree with its leaves last.
    ScopedMixerTree tree;
    RecordingSink sink;
    Chistory history;
    // An optional, so a test can end the user's scope halfway with reset and open it again with
    // emplace.
    std::optional<ChistoryScope> user{std::in_place, ChistoryScope::Tkind::user};
};

// One script of the table: writes, gesture ends, undos, redos and changes of the console, each with what the leaves
// hold afterwards.
struct sOp
{
    // The kind decides how the other two fields are read. For rows, value is the expected number
    // of rows; for left, the expected number of leaves the last undo or redo skipped; both ignore
    // leaf.
    enum Tkind
    {
        write,
        end,
        undo,
        redo,
        console,
        expect,
        rows,
        left,
    } kind;
    // An index into the leaves of the table test. It stays 0 for operations without a leaf,
    // because the loop looks the leaf up before it checks the kind.
    int leaf = 0;
    int value = 0;
};

TEST_F(HistoryTest, StepsUndoAndRedoAsTheTableSays)
{
    Cparam* const leaves[] = {tree->ch[0]->mix->fader, tree->ch[1]->mix->fader, tree->ch[0]->mix->on,
                              tree->ch[0]->eq->band[0]->g, tree->stat->solosw[0]};
    // Start values in the same order as the leaves above; the loop that sets them counts to 5, so
    // both lists and that bound have to change together.
    const int start[] = {500, 600, 1, 30, 0};
    using O = sOp;
    struct sCase
    {
        const char* name;
        std::vector<sOp> ops;
    };
    // Undo decides by the value a leaf holds now, not by whether it was touched. Leaf 0 written to
    // 700, then set by the console to 400 and back to 700, still matches and returns to 500. Leaf
    // 1 written to 200 and then set to 333 does not match, stays at 333 and counts as one left. A
    // redo after that partial undo concerns leaf 0 alone, so it reports none left.
    const sCase cases[] = {
        {"one leaf",
         {{O::write, 0, 700},
          {O::end},
          {O::rows, 0, 1},
          {O::undo},
          {O::expect, 0, 500},
          {O::redo},
          {O::expect, 0, 700},
          {O::undo},
          {O::expect, 0, 500}}},
        {"many leaves, one step",
         {{O::write, 0, 700},
          {O::write, 1, 200},
          {O::write, 2, 0},
          {O::end},
          {O::rows, 0, 1},
          {O::undo},
          {O::expect, 0, 500},
          {O::expect, 1, 600},
          {O::expect, 2, 1},
          {O::left, 0, 0},
          {O::redo},
          {O::expect, 0, 700},
          {O::expect, 1, 200},
          {O::expect, 2, 0}}},
        {"a drag is one step back to where it started",
         {{O::write, 0, 510},
          {O::write, 0, 620},
          {O::write, 0, 880},
          {O::end},
          {O::rows, 0, 1},
          {O::undo},
          {O::expect, 0, 500}}},
        {"a gesture that ends where it began records nothing",
         {{O::write, 0, 800}, {O::write, 0, 500}, {O::end}, {O::rows, 0, 0}}},
        {"two gestures undo newest first",
         {{O::write, 0, 700},
          {O::end},
          {O::write, 0, 900},
          {O::write, 1, 100},
          {O::end},
          {O::rows, 0, 2},
          {O::undo},
          {O::expect, 0, 700},
          {O::expect, 1, 600},
          {O::undo},
          {O::expect, 0, 500}}},
        {"a new gesture after an undo drops the redo",
         {{O::write, 0, 700},
          {O::end},
          {O::undo},
          {O::write, 1, 100},
          {O::end},
          {O::rows, 0, 1},
          {O::redo},
          {O::expect, 0, 500},
          {O::expect, 1, 100}}},
        {"a leaf the console changed since is left as it is",
         {{O::write, 0, 700},
          {O::write, 1, 200},
          {O::end},
          {O::console, 1, 333},
          {O::undo},
          {O::expect, 0, 500},
          {O::expect, 1, 333},
          {O::left, 0, 1}}},
        {"a leaf a later change set back is undone again",
         {{O::write, 0, 700},
          {O::end},
          {O::console, 0, 400},
          {O::console, 0, 700},
          {O::undo},
          {O::expect, 0, 500},
          {O::left, 0, 0}}},
        {"redo writes only what the undo wrote and still holds",
         {{O::write, 0, 700},
          {O::write, 1, 200},
          {O::end},
          {O::console, 1, 333},
          {O::undo},
          {O::console, 0, 444},
          {O::redo},
          {O::expect, 0, 444},
          {O::expect, 1, 333},
          {O::left, 0, 1}}},
        {"the redo of a partial undo leaves the leaf the undo left",
         {{O::write, 0, 700},
          {O::write, 1, 200},
          {O::end},
          {O::console, 1, 333},
          {O::undo},
          {O::redo},
          {O::expect, 0, 700},
          {O::expect, 1, 333},
          {O::left, 0, 0}}},
        {"a switch of the console's status is no step", {{O::write, 4, 1}, {O::end}, {O::rows, 0, 0}}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            // The inner block ends this scope before the script starts; otherwise the script's own
            // writes would not be recorded either.
            const ChistoryScope notRecorded(ChistoryScope::Tkind::notRecorded);
            for (int i = 0; i < 5; ++i)
                leaves[i]->setInt(start[i]);
        }
        history.closeGesture();
        // Each case gets an empty history, so its row counts start at 0 and no undone step of an
        // earlier case can be redone.
        Chistory fresh;
        Chistory::install(&fresh);
        // Holds the outcome of the latest undo or redo; a left operation makes sense only after
        // one of them in the script.
        sHistoryOutcome last;
        for (const sOp& op : c.ops)
        {
            Cparam* p = leaves[op.leaf];
            switch (op.kind)
            {
                case O::write:
                    p->setInt(op.value);
                    break;
                case O::end:
                    // Writes since the previous end become one step here, which is why a script
                    // can write one leaf three times and still expect a single row.
                    fresh.closeGesture();
                    break;
                case O::undo:
                case O::redo:
                    // The request has to be accepted even with nothing to redo: in the case where
                    // a new gesture dropped the redo, the request succeeds and the leaves stay at
                    // 500 and 100.
                    EXPECT_TRUE(op.kind == O::undo ? fresh.requestUndo() : fresh.requestRedo());
                    fresh.runRequests();
                    last = fresh.lastOutcome();
                    break;
                case O::console:
                    console(p, op.value);
                    break;
                case O::expect:
                    EXPECT_EQ(p->getInt(), op.value) << p->getPath();
                    break;
                case O::rows:
                    EXPECT_EQ(fresh.numRows(), op.value);
                    break;
                case O::left:
                    EXPECT_EQ(last.left, op.value);
                    break;
            }
        }
        // Done before the closing brace destroys the case's history, so the installed one is again
        // the fixture's, which outlives the loop.
        Chistory::install(&history);
    }
}

TEST_F(HistoryTest, UndoAndRedoPostTheUsersRecordsAndRecordNothing)
{
    Cparam* fader = tree->ch[3]->mix->fader;
    given({{fader, 0}});
    fader->setInt(100);
    history.closeGesture();
    fader->setInt(300);
    history.closeGesture();
    // Empties the sink of the records from the writes above; what the next take returns then
    // belongs to the undo.
    sink.take();
    undo();
    const std::vector<sMSG> records = sink.take();
    // An assert rather than an expectation, since the lines below index the first record.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, 'N') << "the undo's write is the user's: sent like any change";
    EXPECT_EQ(records[0].ptr, fader);
    EXPECT_EQ(history.numRows(), 2) << "undo records no step of its own";
    // Rows come newest first: row 0 is the step from 100 to 300, now undone, and row 1 is the step
    // from 0 to 100, still done.
    const std::vector<sHistoryRowView> rows = history.rows(0, 10);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].state, Thistorystate::undone);
    EXPECT_EQ(rows[0].before, 100);
    EXPECT_EQ(rows[0].after, 300);
    EXPECT_EQ(rows[1].state, Thistorystate::done);
}

TEST_F(HistoryTest, ALinkChangeIsADividerUndoStopsAt)
{
    Cparam* fader = tree->ch[0]->mix->fader;
    Cparam* link = tree->config->chlink[0];
    given({{fader, 500}, {link, 0}});
    fader->setInt(700);
    history.closeGesture();
    // Flips the link from whatever it holds, 0 to 1 or 1 to 0, so the write is a real change.
    link->setInt(1 - link->getInt());
    const int linked = link->getInt();
    history.closeGesture();
    const std::vector<sHistoryRowView> rows = history.rows(0, 10);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].kind, Thistoryrow::linkDivider);
    const sHistoryOutcome o = undo();
    // The link change is the newest row, so undo stops before it has taken back a single step, and
    // the fader step below stays out of reach.
    EXPECT_EQ(o.steps, 0);
    EXPECT_TRUE(o.stopped);
    EXPECT_EQ(link->getInt(), linked);
    EXPECT_EQ(fader->getInt(), 700) << "nothing below the link change is undone";
    EXPECT_FALSE(history.canUndo());

    // The other dividers are rows undo passes over.
    history.addDivider(Thistoryrow::mixerToPc);
    EXPECT_EQ(history.rows(0, 1)[0].kind, Thistoryrow::mixerToPc);
}

TEST_F(HistoryTest, TextsUndoAndAConsoleRenameIsKept)
{
    Cparam* name = tree->ch[2]->config->name;
    {
        const ChistoryScope notRecorded(ChistoryScope::Tkind::notRecorded);
        name->setString("Kick");
    }
    name->setString("Snare");
    history.closeGesture();
    undo();
    EXPECT_STREQ(name->getStringRef(), "Kick");
    redo();
    EXPECT_STREQ(name->getStringRef(), "Snare");
    {
        // After the redo the leaf holds "Snare". This rename makes it "Tom", so the undo finds
        // another text than the one its step wrote and skips the leaf.
        const CmixerScope scope(advanceChangeClock());
        name->storeText("Tom", 3);
    }
    EXPECT_EQ(undo().left, 1);
    EXPECT_STREQ(name->getStringRef(), "Tom");
    // Skipping the leaf does not alter the step: its row keeps the texts from before and after the
    // user's own change.
    const sHistoryRowView row = history.rows(0, 1)[0];
    EXPECT_EQ(row.beforeText, "Kick");
    EXPECT_EQ(row.afterText, "Snare");
}

TEST_F(HistoryTest, AnEffectTypeChangeHoldsTheRowsItReplaced)
{
    Cfxunit* unit = tree->fx[0];
    {
        const ChistoryScope notRecorded(ChistoryScope::Tkind::notRecorded);
        unit->type->setInt(0);
        unit->par[0]->setInt(3);
        unit->par[1]->setInt(7);
    }
    // Read back instead of assuming 3 and 7, so the test compares with what the rows really hold
    // after the writes.
    const int first = unit->par[0]->getInt(), second = unit->par[1]->getInt();
    unit->type->setInt(5);
    history.closeGesture();
    // The value the first row has under type 5. The redo at the end has to bring it back together
    // with the type.
    const int replacedFirst = unit->par[0]->getInt();
    EXPECT_EQ(history.rows(0, 1)[0].values, 1) << "the rows the type replaced are no values of their own";

    sink.take();
    undo();
    EXPECT_EQ(unit->type->getInt(), 0);
    EXPECT_EQ(unit->par[0]->getInt(), first);
    EXPECT_EQ(unit->par[1]->getInt(), second);
    // The type goes first, then the rows: online that is the order they are sent in. (Offline the type's own
    // defaults of the rows may come before it; the rows' values the step held come after it.)
    const std::vector<sMSG> records = sink.take();
    const auto typeAt = std::find_if(records.begin(), records.end(),
                                     [&](const sMSG& r) { return r.kind == 'N' && r.ptr == unit->type; });
    // The search below starts at this record, so it has to exist before it is used as the
    // beginning of a range.
    ASSERT_NE(typeAt, records.end());
    for (Cparam* row : {unit->par[0], unit->par[1]})
        EXPECT_TRUE(std::any_of(typeAt, records.end(), [&](const sMSG& r) { return r.kind == 'N' && r.ptr == row; }))
            << row->getPath();

    redo();
    EXPECT_EQ(unit->type->getInt(), 5);
    EXPECT_EQ(unit->par[0]->getInt(), replacedFirst);
}

TEST_F(HistoryTest, ABlocksLinesJoinItsStepAndUndoWaitsForIt)
{
    Cparam* a = tree->ch[5]->mix->fader;
    Cparam* b = tree->ch[6]->mix->fader;
    given({{a, 300}, {b, 400}});
    const int beforeA = a->getInt(), beforeB = b->getInt();
    Chistory::nameGesture("Scene 'Sunday' loaded");
    // The step is reserved while the gesture is still open and returned as a number; each line of
    // the block later joins it by that number.
    const uint64_t step = Chistory::stepForBlock();
    ASSERT_NE(step, 0u);
    history.closeGesture(); // the gesture that queued it has ended; the block holds the step
    {
        // Writes inside this scope go into the block's step, although the gesture that reserved it
        // is closed.
        const ChistoryLine line(step);
        a->setInt(beforeA + 10);
    }
    EXPECT_FALSE(history.requestUndo()) << "ignored while a loader's block runs";
    {
        const ChistoryLine line(step);
        b->setInt(beforeB + 20);
    }
    EXPECT_EQ(history.numRows(), 0);
    // Until this call the step is not listed as a row. Afterwards both lines appear as one row
    // with two values, under the name given above.
    Chistory::releaseBlock(step);
    const std::vector<sHistoryRowView> rows = history.rows(0, 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].label, "Scene 'Sunday' loaded");
    EXPECT_EQ(rows[0].values, 2);
    undo();
    EXPECT_EQ(a->getInt(), beforeA);
    EXPECT_EQ(b->getInt(), beforeB);
}

TEST_F(HistoryTest, WheelTicksOnOneLeafAndKeyRepeatsJoin)
{
    TestShell shell;
    history.setShell(&shell);
    Cparam* fader = tree->ch[7]->mix->fader;
    Cparam* other = tree->ch[8]->mix->fader;
    given({{fader, 300}, {other, 400}, {tree->ch[7]->mix->send[0]->level, 100}});
    const int start = fader->getInt();
    shell.kind = Tgesture::wheel;
    // Each tick has a key of its own and is closed by itself, so the five can join only through
    // being wheel ticks on the same leaf, close together in time.
    for (int tick = 1; tick <= 5; ++tick)
    {
        shell.key = static_cast<uint64_t>(tick);
        fader->setInt(start + tick);
        history.closeGesture();
    }
    EXPECT_EQ(history.numRows(), 1) << "ticks on one leaf within a second";
    shell.key = 6;
    other->setInt(other->getInt() + 1);
    history.closeGesture();
    EXPECT_EQ(history.numRows(), 2) << "a tick on another leaf is a step of its own";
    shell.kind = Tgesture::press;
    shell.key = 7;
    fader->setInt(start + 20);
    history.closeGesture();
    EXPECT_EQ(history.numRows(), 3) << "a press is a new gesture";

    Cparam* send = tree->ch[7]->mix->send[0]->level;
    const int level = send->getInt();
    for (int k = 0; k < 4; ++k)
    {
        // The flag is false for the first press and true for the repeats. The four writes, level +
        // 2 up to level + 8, end as one step without a call to closeGesture.
        const CuserGesture key(0x2032, k > 0);
        send->setInt(level + 2 * (k + 1));
    }
    EXPECT_EQ(history.numRows(), 4) << "a held key's repeats are one step";
    {
        // Same key number as before but not marked as a repeat, and that alone separates it from
        // the held key's step.
        const CuserGesture key(0x2032, false);
        send->setInt(level + 20);
    }
    EXPECT_EQ(history.numRows(), 5) << "a key pressed again is a step of its own";
    // The first undo takes the send from level + 20 to level + 8, the second from there to level,
    // past all four repeats at once.
    undo();
    undo();
    EXPECT_EQ(send->getInt(), level);
    EXPECT_GT(shell.opened, 0);

    shell.running = true;
    fader->setInt(start + 30);
    EXPECT_FALSE(history.requestUndo()) << "ignored while a gesture runs";
    shell.running = false;
    // The shell is a local of this test while the history belongs to the fixture, so the history
    // has to let go of it before it is destroyed.
    history.setShell(nullptr);
}

TEST_F(HistoryTest, TheBoundsKeepTheNewestRowsAndLeaves)
{
    Cparam* fader = tree->ch[9]->mix->fader;
    for (int k = 0; k < Chistory::maxRows + 20; ++k)
    {
        // The values alternate because a gesture that ends where it began leaves no row; a
        // constant value would fill nothing.
        fader->setInt(k % 2 == 0 ? 100 : 200);
        history.closeGesture();
    }
    EXPECT_EQ(history.numRows(), Chistory::maxRows);
    // The last round is k = maxRows + 19, so its parity tells which of the two values the newest
    // row must hold.
    EXPECT_EQ(history.rows(0, 1)[0].after, (Chistory::maxRows + 19) % 2 == 0 ? 100 : 200);

    // Steps of every fader, send and EQ gain: the oldest go once the leaves pass the bound.
    std::vector<Cparam*> many;
    for (Cchannel* s : tree->ch)
    {
        many.push_back(s->mix->fader);
        // A channel may have empty send slots; they are skipped.
        for (Cchsend* send : s->mix->send)
            if (send != nullptr)
                many.push_back(send->level);
    }
    const int perStep = static_cast<int>(many.size());
    // The division rounds down and the 5 extra steps carry the total past the bound. With a bound
    // of 1000 and 300 leaves per step it would be 3 + 5 = 8 steps, or 2400 leaves.
    const int stepsNeeded = Chistory::maxLeaves / perStep + 5;
    for (int k = 0; k < stepsNeeded; ++k)
    {
        for (Cparam* p : many)
            p->setInt(k % 2 == 0 ? 1 : 2);
        history.closeGesture();
    }
    EXPECT_LE(history.numLeaves(), Chistory::maxLeaves);
    // Whole steps are dropped, oldest first, and no more than needed: before the last drop the
    // total was above the bound, so afterwards it is above the bound less one step.
    EXPECT_GT(history.numLeaves(), Chistory::maxLeaves - perStep);
    EXPECT_LE(history.numRows(), Chistory::maxRows);
}

TEST_F(HistoryTest, AWriteOutsideEveryScopeFailsTheCheck)
{
    Cparam* fader = tree->ch[10]->mix->fader;
    given({{fader, 300}});
    // The checks below compare with this count, so writes made while the test was set up do not
    // matter.
    const int before = history.uncheckedWrites();
    {
        const ChistoryScope notRecorded(ChistoryScope::Tkind::notRecorded);
        fader->setInt(fader->getInt() + 1);
    }
    EXPECT_EQ(history.uncheckedWrites(), before);
    // Outside the user's scope: not the user's and no refresh either.
    std::thread other([&] { fader->setInt(fader->getInt() + 1); });
    // Joined before the count is read, so the other thread's write has landed by then.
    other.join();
    EXPECT_EQ(history.uncheckedWrites(), before) << "only the history's thread is checked";
    user.reset(); // a write outside the user's scope
    fader->setInt(fader->getInt() + 1);
    tree->stat->solosw[3]->flip(); // not undoable: no fault
    user.emplace(ChistoryScope::Tkind::user);
    // One more, for the fader; the solo switch flipped next to it is not undoable and adds
    // nothing.
    EXPECT_EQ(history.uncheckedWrites(), before + 1);
    history.closeGesture();
    EXPECT_EQ(history.numRows(), 0) << "neither write is a step";
}

// A write of the history's thread racing an undo of the same leaf on the queue thread is never lost, in whichever
// order the two land.
TEST(HistoryThreaded, AWriteRacingAnUndoIsNeverLost)
{
    ScopedMixerTree tree;
    RecordingSink sink;
    Chistory history;
    Chistory::install(&history);
    // Scopes belong to the thread that opens them: this one covers the writes of the test's
    // thread, not the undo run on the queue thread.
    const ChistoryScope user(ChistoryScope::Tkind::user);
    Cparam* fader = tree->ch[11]->mix->fader;
    {
        const ChistoryScope notRecorded(ChistoryScope::Tkind::notRecorded);
        fader->setInt(0);
    }
    // Many rounds, since which of the two threads comes first varies from run to run.
    for (int round = 0; round < 2000; ++round)
    {
        // Two steps, so the undo has a value to go back to: it would take the fader from 300 to
        // 100.
        fader->setInt(100);
        history.closeGesture();
        fader->setInt(300);
        history.closeGesture();
        // Requested on this thread before the other starts, so the undo is already pending and
        // just its execution races the write.
        ASSERT_TRUE(history.requestUndo());
        std::thread queue([&] { history.runRequests(); });
        // Values run from 500 to 799 and so differ from both 100 and 300. If the undo lands first,
        // the fader goes 300, 100, 500; if the write lands first, the undo finds 500 instead of
        // 300 and leaves it.
        fader->setInt(500 + round % 300);
        // Both sides have to be finished before the gesture is closed and the fader is read.
        queue.join();
        history.closeGesture();
        EXPECT_EQ(fader->getInt(), 500 + round % 300) << "round " << round;
        // Drops the round's records, so they do not pile up over 2000 rounds.
        sink.take();
    }
    Chistory::install(nullptr);
}
} // namespace
