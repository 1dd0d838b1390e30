// The history of the user's changes: recording the user's stores into steps, closing and joining steps, the bounds,
// and undo and redo on the queue thread.
#include "model/history.h"

#include "model/dfactory.h"
#include "model/os_msg.h"
#include "model/pfactory.h"
#include "model/pfactory_fx.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstring>

namespace
{
// What the calling thread is doing, as the store hook needs to know it.
struct sContext
{
    int user = 0;        // ChistoryScope user depth
    int notRecorded = 0; // ChistoryScope notRecorded depth
    int gestures = 0;    // CuserGesture depth
    int nested = 0;      // inside the update() of a store already looked at
    // Set while runRequests writes, so the stores of an undo or redo are not recorded as new
    // steps.
    bool applying = false;
    uint64_t line = 0; // the step of the block line being applied
};
// Each thread has its own copy, so a scope opened on the GUI thread does not mark stores that the
// queue thread makes at the same time.
thread_local sContext context;

// Not owned: the destructor of the installed history clears the pointer.
std::atomic<Chistory*> installedHistory{nullptr};

int64_t nowMs()
{
    return juce::Time::currentTimeMillis();
}

// Returns an index and not a pointer, because the vector may move its strings as it grows. Null is
// kept as an empty text.
int pushText(std::vector<std::string>& texts, const char* text)
{
    texts.emplace_back(text != nullptr ? text : "");
    return static_cast<int>(texts.size()) - 1;
}

// Tells the queue thread to run the requests, or the GUI thread that rows changed. Never from the history's thread
// for a change: the window is told there directly (and the queue may be stopping under its own lock).
void postHistoryRecord(uint8_t op)
{
    // Without a queue nothing is posted.
    if (CmessageQueue* queue = ui::qmain)
    {
        const sMSG m = makeMessageRecord('U', op, 0, nullptr);
        queue->sendMessagePos(&m, false, op == Chistory::changedOp);
    }
}
} // namespace

// The creating thread counts as the history's thread until install() sets it again.
Chistory::Chistory() : thread(std::this_thread::get_id()) {}

Chistory::~Chistory()
{
    // Another history may have been installed since, and that one must stay.
    if (installedHistory.load() == this)
        installedHistory.store(nullptr);
}

Chistory* Chistory::installed()
{
    return installedHistory.load(std::memory_order_acquire);
}

void Chistory::install(Chistory* history)
{
    // The thread is set before the pointer is published with release order, so whoever loads the
    // pointer with acquire order also sees the right thread. The installing thread becomes the one
    // whose user stores are recorded.
    if (history != nullptr)
        history->thread = std::this_thread::get_id();
    installedHistory.store(history, std::memory_order_release);
}

// The shell is not owned and may be null. It is changed under the lock, and callers copy the
// pointer there before they call gestureStepOpened() without the lock.
void Chistory::setShell(ChistoryShell* s)
{
    std::lock_guard<std::mutex> guard(lock);
    shell = s;
}

bool Chistory::isUndoable(const Cparam& p)
{
    // Climbs to the ancestor directly below the root: for /a/b/c it stops at a. The leaf counts
    // when the root is named "/" and that ancestor's name does not begin with '-'. A parameter
    // without a parent has no tree and is refused.
    const Cnode* top = &p;
    while (top->getParent() != nullptr && top->getParent()->getParent() != nullptr)
        top = top->getParent();
    const Cnode* tree = top->getParent();
    return tree != nullptr && std::strcmp(tree->getName(), "/") == 0 && top->getName()[0] != '-';
}

// A step that keeps such a leaf becomes a link divider when it closes, and undo does not pass that
// row.
bool Chistory::isLinkLeaf(const Cparam& p)
{
    const Cnode* parent = p.getParent();
    return parent != nullptr && (parent->getType() == ntLink || parent->getType() == ntLinkcfg);
}

void Chistory::changed()
{
    // Relaxed order is enough for a bare count, as the rows themselves are read under the lock.
    changes.fetch_add(1, std::memory_order_relaxed);
}

// As with the other methods whose names end in Locked, the caller holds the lock. Null means the
// step is gone: joined, dropped by the bounds, or erased for want of a net change.
Chistory::sStep* Chistory::findLocked(uint64_t id) const
{
    for (const auto& s : steps)
        if (s->id == id)
            return s.get();
    return nullptr;
}

Chistory::sStep* Chistory::openStepLocked(Tgesture gesture, uint64_t key)
{
    auto step = std::make_unique<sStep>();
    step->id = nextId++;
    step->gesture = gesture;
    step->key = key;
    step->time = nowMs();
    // The list owns the step through a unique_ptr, so the returned pointer stays good when the
    // list grows or is reordered, until the step itself is erased.
    steps.push_back(std::move(step));
    return steps.back().get();
}

// Returns the step of the GUI gesture in progress. The same key from the shell means the same
// gesture and the same step; another key closes the old step and opens a new one. Without a shell
// the key stays 0, so stores gather in one step until closeGesture(). The caller must pass on
// `opened` to the shell after it has released the lock.
Chistory::sStep* Chistory::guiStepLocked(bool& opened)
{
    Tgesture kind = Tgesture::other;
    const uint64_t key = shell != nullptr ? shell->gestureKey(kind) : 0;
    if (guiStep != nullptr && guiStep->key == key)
        return guiStep;
    // guiStep is cleared first, since the release may finish and erase the step. If a block still
    // holds the step, it stays open without being the current one.
    if (sStep* old = std::exchange(guiStep, nullptr))
    {
        old->gestureHolds = false;
        releaseLocked(old);
    }
    guiStep = openStepLocked(kind, key);
    // The gesture itself is the first holder. stepForBlock() adds one for each block, so the step
    // outlives the gesture until its blocks have been applied.
    guiStep->holders = 1;
    guiStep->gestureHolds = true;
    opened = true;
    return guiStep;
}

// Gives up the gesture's hold. The step closes at once, or with its last block when blocks are
// still under way.
void Chistory::closeGesture()
{
    std::lock_guard<std::mutex> guard(lock);
    if (sStep* old = std::exchange(guiStep, nullptr))
    {
        old->gestureHolds = false;
        releaseLocked(old);
    }
}

// The gate for calls that belong to a user action: null unless the caller is on the history's
// thread, inside a user scope or gesture, and not in a suppressed scope, an undo or the update()
// of another store.
Chistory* Chistory::userHistory()
{
    Chistory* h = installed();
    if (h == nullptr || !h->onHistoryThread() || context.notRecorded > 0 || context.applying || context.nested > 0 ||
        (context.user == 0 && context.gestures == 0))
        return nullptr;
    return h;
}

Chistory::sStep* Chistory::currentStepLocked(bool& opened)
{
    // A programmed gesture takes precedence over the GUI gesture, so its stores go into one step
    // whatever key the shell reports.
    if (context.gestures > 0)
    {
        // The gesture's step opens with its first write.
        if (gestureStep == nullptr)
        {
            // A tag other than 0 marks a command, which joinPreviousLocked() can join with an
            // equal one before it.
            gestureStep = openStepLocked(gestureTag != 0 ? Tgesture::command : Tgesture::other, 0);
            gestureStep->tag = gestureTag;
            gestureStep->repeat = gestureRepeat;
            gestureStep->holders = 1;
            gestureStep->gestureHolds = true;
        }
        return gestureStep;
    }
    return guiStepLocked(opened);
}

// May come before the first write, as it opens the step when there is none. If nothing is recorded
// afterwards, the step closes empty and is erased with its label.
void Chistory::nameGesture(const std::string& label)
{
    Chistory* h = userHistory();
    if (h == nullptr)
        return;
    bool opened = false;
    ChistoryShell* s = nullptr;
    {
        std::lock_guard<std::mutex> guard(h->lock);
        h->currentStepLocked(opened)->label = label;
        s = h->shell;
    }
    // The shell is called after the lock is released: std::mutex is not recursive, so a shell that
    // called back into the history would otherwise block itself.
    if (opened && s != nullptr)
        s->gestureStepOpened();
}

// Takes a hold on the current step for a block that is applied later. The id goes to ChistoryLine
// while the block's lines are applied and to releaseBlock() at the end; 0 means the block is not
// recorded.
uint64_t Chistory::stepForBlock()
{
    Chistory* h = userHistory();
    if (h == nullptr)
        return 0;
    bool opened = false;
    uint64_t id = 0;
    ChistoryShell* s = nullptr;
    {
        std::lock_guard<std::mutex> guard(h->lock);
        sStep* step = h->currentStepLocked(opened);
        ++step->holders;
        id = step->id;
        s = h->shell;
    }
    if (opened && s != nullptr)
        s->gestureStepOpened();
    return id;
}

// Gives back the hold of stepForBlock(), from whichever thread ends the block. An id of 0, or a
// step that is gone or closed, is ignored.
void Chistory::releaseBlock(uint64_t id)
{
    Chistory* h = installed();
    if (h == nullptr || id == 0)
        return;
    {
        std::lock_guard<std::mutex> guard(h->lock);
        sStep* step = h->findLocked(id);
        if (step == nullptr || step->state != Thistorystate::open || step->holders <= 0)
            return;
        h->releaseLocked(step);
    }
    if (!h->onHistoryThread())
        postHistoryRecord(changedOp);
}

// The step may have been erased on return, so callers must not use the pointer afterwards.
void Chistory::releaseLocked(sStep* step)
{
    if (--step->holders <= 0)
        finishLocked(step);
}

// Adds one store to the step. The first store of a parameter makes its leaf with the value before
// it; later stores only move the value after. A knob going 10, 12, 15 leaves one leaf from 10 to
// 15.
void Chistory::record(sStep& step, Cparam& p, int replaced, int stored, const char* replacedText, bool wasValid)
{
    const bool text = replacedText != nullptr;
    if (auto found = step.index.find(&p); found != step.index.end())
    {
        sHistoryLeaf& leaf = step.leaves[static_cast<size_t>(found->second)];
        leaf.after = text ? pushText(step.texts, p.getStringRef()) : stored;
        // A row held because of a type change was now also written in its own right. It is still
        // undone together with the type, but rows() shows and counts it.
        if (leaf.is(sHistoryLeaf::dependent))
            leaf.flags |= sHistoryLeaf::written;
        return;
    }
    // An effect slot's placeholder (its type changed, its value not yet known) has nothing to be put back to; any
    // other value never set is the position the editor showed.
    if (!wasValid && dynamic_cast<Cfxpar*>(&p) != nullptr)
        return;
    sHistoryLeaf leaf;
    leaf.param = &p;
    if (text)
    {
        leaf.flags = sHistoryLeaf::text;
        leaf.before = pushText(step.texts, replacedText);
        leaf.after = pushText(step.texts, p.getStringRef());
    }
    else
    {
        leaf.before = replaced;
        leaf.after = stored;
    }
    if (step.firstLaw == nullptr)
        step.firstLaw = &p.law();
    // The index holds positions, since pointers into the leaves would break when the vector grows.
    const int at = static_cast<int>(step.leaves.size());
    step.leaves.push_back(leaf);
    step.index[&p] = at;

    // An effect type change replaces the rows of the old algorithm: they are held as they were, before the type's
    // update() redefines them.
    auto* unit = dynamic_cast<Cfxunit*>(p.getParent());
    if (text || unit == nullptr || &p != unit->type)
        return;
    // The replaced position names the old algorithm, so its parameter count decides how many slots
    // are held. Slots beyond that count had no row in it.
    const int count = fxdsp.numParams(fxdsp.getAlgNum(replaced));
    for (int k = 0; k < count && k < Cfxunit::numSlots; ++k)
    {
        Cparam* row = unit->par[k];
        // A row written earlier in this step already has its leaf, with the older value to go back
        // to.
        if (!row->isValid() || step.index.count(row) != 0)
            continue;
        sHistoryLeaf dependent;
        dependent.param = row;
        dependent.before = row->getInt();
        // The type's leaf always stands before the rows that depend on it. finishLocked(),
        // undoLocked() and redoLocked() rely on this order, as each handles the leaves in one
        // forward pass.
        dependent.dependsOn = at;
        dependent.flags = sHistoryLeaf::dependent;
        step.index[row] = static_cast<int>(step.leaves.size());
        step.leaves.push_back(dependent);
    }
}

// Closes the step: drops leaves without a net change, moves the step to the newest place, joins it
// with the row before if it can, and otherwise drops the redo rows and applies the bounds. The
// step may be erased on the way.
void Chistory::finishLocked(sStep* step)
{
    step->holders = 0;
    step->gestureHolds = false;
    // The index serves recording only, and its positions would no longer fit once leaves are
    // dropped below.
    step->index = {};
    if (guiStep == step)
        guiStep = nullptr;
    if (gestureStep == step)
        gestureStep = nullptr;

    // Leaves that end where they began go, and with a type that did not change, the rows it would have replaced.
    std::vector<int> newIndex(step->leaves.size(), -1);
    std::vector<sHistoryLeaf> kept;
    kept.reserve(step->leaves.size());
    for (size_t i = 0; i < step->leaves.size(); ++i)
    {
        sHistoryLeaf leaf = step->leaves[i];
        bool keep;
        // The type's leaf comes first, so its new position is already known here; -1 means it was
        // dropped.
        if (leaf.is(sHistoryLeaf::dependent))
            keep = leaf.dependsOn >= 0 && newIndex[static_cast<size_t>(leaf.dependsOn)] >= 0;
        else if (leaf.is(sHistoryLeaf::text))
            keep = step->texts[static_cast<size_t>(leaf.before)] != step->texts[static_cast<size_t>(leaf.after)];
        else
            keep = leaf.before != leaf.after;
        if (!keep)
            continue;
        // If leaf 0 is dropped and the type was leaf 1, the type is now leaf 0 and its rows must
        // point there.
        if (leaf.is(sHistoryLeaf::dependent))
            leaf.dependsOn = newIndex[static_cast<size_t>(leaf.dependsOn)];
        newIndex[i] = static_cast<int>(kept.size());
        kept.push_back(leaf);
    }
    kept.shrink_to_fit();
    step->leaves = std::move(kept);
    // A step that changed nothing in the end leaves no row, and the undone rows can still be
    // redone.
    if (step->leaves.empty())
    {
        eraseLocked(step);
        return;
    }
    step->state = Thistorystate::done;
    step->time = nowMs();
    // One link leaf is enough to turn the whole row into a divider.
    for (const sHistoryLeaf& leaf : step->leaves)
        if (isLinkLeaf(*leaf.param))
            step->kind = Thistoryrow::linkDivider;
    // The rows stand in the order they closed: the newest closed is the one undo takes first.
    auto at = std::find_if(steps.begin(), steps.end(), [step](const auto& s) { return s.get() == step; });
    // Only the owning pointer moves. The step keeps its address, so `step` stays valid after the
    // erase.
    std::unique_ptr<sStep> moved = std::move(*at);
    steps.erase(at);
    steps.push_back(std::move(moved));
    // When joined, the step no longer exists, and closing the joined row has already dropped the
    // redo rows and applied the bounds.
    if (joinPreviousLocked(*step))
        return;
    dropRedoLocked(step);
    boundLocked();
    changed();
}

// Merges a closing step into the newest closed row, so that a run of wheel ticks on one parameter,
// or a repeated command with the same tag, is undone at once. Returns false and changes nothing
// when they do not belong together. On true the step has been erased.
bool Chistory::joinPreviousLocked(sStep& step)
{
    sStep* prev = nullptr;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        if (it->get() != &step && (*it)->state != Thistorystate::open)
        {
            prev = it->get();
            break;
        }
    // An undone row or a divider is never joined, nor is a row of another kind of gesture or one
    // that closed more than joinMs earlier.
    if (prev == nullptr || prev->state != Thistorystate::done || prev->kind != Thistoryrow::step ||
        step.kind != Thistoryrow::step || step.time - prev->time > joinMs || prev->gesture != step.gesture)
        return false;
    const auto hasDependents = [](const sStep& s)
    {
        return std::any_of(s.leaves.begin(), s.leaves.end(),
                           [](const sHistoryLeaf& l) { return l.is(sHistoryLeaf::dependent); });
    };
    // Rows held for a type change refer to their type by position within their own step, which
    // merging would break.
    if (hasDependents(step) || hasDependents(*prev))
        return false;
    const bool wheel = step.gesture == Tgesture::wheel && step.leaves.size() == 1 && prev->leaves.size() == 1 &&
                       step.leaves[0].param == prev->leaves[0].param;
    const bool repeat = step.gesture == Tgesture::command && step.repeat && step.tag == prev->tag;
    if (!wheel && !repeat)
        return false;

    for (const sHistoryLeaf& leaf : step.leaves)
    {
        // A parameter in both steps keeps the older value before and takes the newer value after:
        // 10 to 11 and then 11 to 12 become 10 to 12.
        auto same = std::find_if(prev->leaves.begin(), prev->leaves.end(),
                                 [&](const sHistoryLeaf& l) { return l.param == leaf.param; });
        sHistoryLeaf moved = leaf;
        // Text leaves hold indexes into the table of their own step, so the texts are copied to
        // the other table first.
        if (leaf.is(sHistoryLeaf::text))
        {
            moved.before = pushText(prev->texts, step.texts[static_cast<size_t>(leaf.before)].c_str());
            moved.after = pushText(prev->texts, step.texts[static_cast<size_t>(leaf.after)].c_str());
        }
        if (same != prev->leaves.end())
            same->after = moved.after;
        else
            prev->leaves.push_back(moved);
    }
    prev->time = step.time;
    // From here on `step` refers to a destroyed object, so its time was taken over first.
    eraseLocked(&step);
    // Joined, the leaves may have come back to where they began.
    prev->state = Thistorystate::open;
    // With one holder set and released, the row runs through finishLocked() again. A wheel turn
    // from 10 to 11 and back to 10 vanishes there, and the row may join the one before it in turn.
    // Each join removes a step, so this ends.
    prev->holders = 1;
    releaseLocked(prev);
    return true;
}

// A new row starts from the present values, so the undone rows no longer follow on. Open steps
// stay.
void Chistory::dropRedoLocked(const sStep* keep)
{
    steps.erase(std::remove_if(steps.begin(), steps.end(),
                               [keep](const auto& s) { return s.get() != keep && s->state == Thistorystate::undone; }),
                steps.end());
}

// Open steps are neither counted nor dropped. The oldest closed rows go first, but a row that
// alone has more than maxLeaves leaves goes too, so a caller must not use its step afterwards.
void Chistory::boundLocked()
{
    int rowCount = 0;
    size_t leafCount = 0;
    for (const auto& s : steps)
        if (s->state != Thistorystate::open)
        {
            ++rowCount;
            leafCount += s->leaves.size();
        }
    while (rowCount > maxRows || leafCount > static_cast<size_t>(maxLeaves))
    {
        auto oldest =
            std::find_if(steps.begin(), steps.end(), [](const auto& s) { return s->state != Thistorystate::open; });
        if (oldest == steps.end())
            break;
        --rowCount;
        leafCount -= (*oldest)->leaves.size();
        steps.erase(oldest);
    }
}

void Chistory::eraseLocked(const sStep* step)
{
    // Neither current pointer may be left pointing at the erased step.
    if (guiStep == step)
        guiStep = nullptr;
    if (gestureStep == step)
        gestureStep = nullptr;
    steps.erase(std::remove_if(steps.begin(), steps.end(), [step](const auto& s) { return s.get() == step; }),
                steps.end());
    changed();
}

// Adds a row without leaves that is closed from the start. undoTargetLocked() stops at a link
// divider and steps over the other kinds.
void Chistory::addDivider(Thistoryrow kind)
{
    std::lock_guard<std::mutex> guard(lock);
    sStep* row = openStepLocked(Tgesture::other, 0);
    row->kind = kind;
    row->state = Thistorystate::done;
    dropRedoLocked(row);
    boundLocked();
    changed();
}

bool Chistory::runningLocked() const
{
    // Holders beyond the gesture's own are blocks not yet applied: a step with two holders, one of
    // them the gesture, still waits for one block.
    for (const auto& s : steps)
        if (s->state == Thistorystate::open && s->holders > (s->gestureHolds ? 1 : 0))
            return true;
    return (guiStep != nullptr || gestureStep != nullptr) && shell != nullptr && shell->gestureRunning();
}

// Queues an undo or redo for the queue thread. False means that a gesture or a block is still
// running and nothing was queued. True says only that the request was taken; what it did is in
// lastOutcome() after the run.
bool Chistory::request(sRequest r)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        if (runningLocked())
            return false;
        // A gesture whose end has not been handled yet (no button is held) has ended.
        if (sStep* old = std::exchange(guiStep, nullptr))
        {
            old->gestureHolds = false;
            releaseLocked(old);
        }
        requests.push_back(r);
    }
    // Posted after the lock is released, since runRequests() takes the same lock.
    postHistoryRecord(runOp);
    return true;
}

bool Chistory::requestUndo()
{
    return request({sRequest::Tkind::undo, 0});
}

bool Chistory::requestRedo()
{
    return request({sRequest::Tkind::redo, 0});
}

bool Chistory::requestBackTo(uint64_t id)
{
    return request({sRequest::Tkind::backTo, id});
}

// Finds the newest done step. `stopped` tells the caller that a link divider barred the way, as
// opposed to an empty history.
Chistory::sStep* Chistory::undoTargetLocked(bool& stopped) const
{
    stopped = false;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
    {
        sStep& s = **it;
        if (s.state != Thistorystate::done)
            continue;
        if (s.kind == Thistoryrow::linkDivider)
        {
            stopped = true;
            return nullptr;
        }
        if (s.kind == Thistoryrow::step)
            return &s;
    }
    return nullptr;
}

// Undo works from the newest row backwards, so the oldest undone row was undone last. With rows 1,
// 2 and 3, after undoing 3 and 2, redo takes 2 first.
Chistory::sStep* Chistory::redoTargetLocked() const
{
    for (const auto& s : steps)
        if (s->state == Thistorystate::undone)
            return s.get();
    return nullptr;
}

// A parameter without a valid value does not count as holding the step's position, whatever number
// it contains.
bool Chistory::holdsAfter(const sStep& step, const sHistoryLeaf& leaf) const
{
    const Cparam& p = *leaf.param;
    if (leaf.is(sHistoryLeaf::text))
        return std::strcmp(p.getStringRef(), step.texts[static_cast<size_t>(leaf.after)].c_str()) == 0;
    return p.isValid() && p.getInt() == leaf.after;
}

bool Chistory::holdsBefore(const sStep& step, const sHistoryLeaf& leaf) const
{
    const Cparam& p = *leaf.param;
    if (leaf.is(sHistoryLeaf::text))
        return std::strcmp(p.getStringRef(), step.texts[static_cast<size_t>(leaf.before)].c_str()) == 0;
    return p.isValid() && p.getInt() == leaf.before;
}

// Writes the leaf's before (or after) only while it still holds what the step left there (an effect row: what it
// holds right now); true when it holds the new value afterwards.
bool Chistory::writeLeaf(sStep& step, sHistoryLeaf& leaf, bool toBefore)
{
    // The flag swaps the two ends, so undo and redo share this one path.
    Cparam& p = *leaf.param;
    const int32_t target = toBefore ? leaf.before : leaf.after;
    const int32_t from = toBefore ? leaf.after : leaf.before;
    if (leaf.is(sHistoryLeaf::text))
    {
        const std::string& want = step.texts[static_cast<size_t>(target)];
        if (p.storeTextIf(step.texts[static_cast<size_t>(from)].c_str(), want.c_str(), static_cast<int>(want.size())))
            p.notify(&p);
        return std::strcmp(p.getStringRef(), want.c_str()) == 0;
    }
    const int expected = leaf.is(sHistoryLeaf::dependent) ? p.getInt() : from;
    if (p.storePositionIf(expected, target))
        p.notify(&p);
    // Success is read from the parameter and not from the store: notify() may have led to another
    // value, and a refused store is still fine when the target is already there.
    return p.isValid() && p.getInt() == target;
}

// Puts back what the step replaced and returns how many of its own leaves were left alone, because
// they had changed since or did not take the value. What the leaves hold is checked before the
// first write, since a write's notify() can change other parameters of the same step.
int Chistory::undoLocked(sStep& step)
{
    std::vector<char> holds(step.leaves.size(), 0);
    for (size_t i = 0; i < step.leaves.size(); ++i)
        if (!step.leaves[i].is(sHistoryLeaf::dependent))
            holds[i] = holdsAfter(step, step.leaves[i]) ? 1 : 0;
    int left = 0;
    for (size_t i = 0; i < step.leaves.size(); ++i)
    {
        sHistoryLeaf& leaf = step.leaves[i];
        // Clears the mark of an earlier undo, so that a redo sees only what this one wrote.
        leaf.flags &= static_cast<uint8_t>(~sHistoryLeaf::undoWrote);
        if (leaf.is(sHistoryLeaf::dependent))
        {
            // The type went back: the rows it replaced come back with it.
            if (step.leaves[static_cast<size_t>(leaf.dependsOn)].is(sHistoryLeaf::undoWrote) &&
                writeLeaf(step, leaf, true))
                leaf.flags |= sHistoryLeaf::undoWrote;
            continue;
        }
        if (holds[i] == 0)
        {
            ++left;
            continue;
        }
        // The rows as they are now, under the type being undone, are what a redo puts back.
        for (size_t j = i + 1; j < step.leaves.size(); ++j)
            if (sHistoryLeaf& row = step.leaves[j]; row.is(sHistoryLeaf::dependent) && row.dependsOn == int32_t(i))
            {
                // Read before the type is written below, because its update() redefines these
                // rows. A slot without a valid value loses hasAfter, and redoLocked() then passes
                // it over.
                const bool valid = row.param->isValid();
                row.after = valid ? row.param->getInt() : 0;
                row.flags = static_cast<uint8_t>(valid ? (row.flags | sHistoryLeaf::hasAfter)
                                                       : (row.flags & ~sHistoryLeaf::hasAfter));
            }
        if (writeLeaf(step, leaf, true))
            leaf.flags |= sHistoryLeaf::undoWrote;
        else
            ++left;
    }
    // The step counts as undone even when some leaves were left alone; undoWrote records which
    // ones a redo may touch.
    step.state = Thistorystate::undone;
    return left;
}

// Reverses what the last undo wrote. Leaves the undo left alone are neither written nor counted;
// the result counts those that have changed since the undo or refused the value.
int Chistory::redoLocked(sStep& step)
{
    std::vector<char> holds(step.leaves.size(), 0);
    for (size_t i = 0; i < step.leaves.size(); ++i)
        if (const sHistoryLeaf& leaf = step.leaves[i];
            !leaf.is(sHistoryLeaf::dependent) && leaf.is(sHistoryLeaf::undoWrote))
            holds[i] = holdsBefore(step, leaf) ? 1 : 0;
    int left = 0;
    std::vector<char> redone(step.leaves.size(), 0);
    for (size_t i = 0; i < step.leaves.size(); ++i)
    {
        sHistoryLeaf& leaf = step.leaves[i];
        if (leaf.is(sHistoryLeaf::dependent))
        {
            // A row returns only after its type did, as its position has a meaning only under that
            // algorithm.
            if (redone[static_cast<size_t>(leaf.dependsOn)] != 0 && leaf.is(sHistoryLeaf::hasAfter))
                writeLeaf(step, leaf, false);
            continue;
        }
        if (!leaf.is(sHistoryLeaf::undoWrote))
            continue;
        if (holds[i] != 0 && writeLeaf(step, leaf, false))
            redone[i] = 1;
        else
            ++left;
    }
    step.state = Thistorystate::done;
    return left;
}

// Runs the queued requests in order with the lock held throughout. The stores come back to the
// history through ChistoryStore, which sees `applying` and returns before it would lock the same
// mutex again.
void Chistory::runRequests()
{
    std::lock_guard<std::mutex> guard(lock);
    const bool wasApplying = std::exchange(context.applying, true);
    for (const sRequest& r : requests)
    {
        sHistoryOutcome o;
        // The serial rises by one for each request, but only the outcome of the last one is kept.
        o.serial = outcome.serial + 1;
        o.undo = r.kind != sRequest::Tkind::redo;
        const auto values = [](const sStep& s, bool undoing)
        {
            int n = 0;
            // An undo tries each of the step's own leaves, a redo just those the undo wrote.
            for (const sHistoryLeaf& l : s.leaves)
                n += !l.is(sHistoryLeaf::dependent) && (undoing || l.is(sHistoryLeaf::undoWrote)) ? 1 : 0;
            return n;
        };
        // Undoes the newest done row, or redoes the oldest undone one; that row, or null when there is none.
        const auto one = [&](bool undoing) -> sStep*
        {
            sStep* t = undoing ? undoTargetLocked(o.stopped) : redoTargetLocked();
            if (t != nullptr)
            {
                // Counted before the leaves are written, since undoLocked() sets the undoWrote
                // marks anew.
                o.values += values(*t, undoing);
                o.left += undoing ? undoLocked(*t) : redoLocked(*t);
                ++o.steps;
                o.step = t->id;
            }
            return t;
        };
        switch (r.kind)
        {
            case sRequest::Tkind::undo:
                one(true);
                break;
            case sRequest::Tkind::redo:
                one(false);
                break;
            case sRequest::Tkind::backTo:
            {
                // The row's own state decides the direction. With rows 1 to 5 done, going back to
                // 3 undoes 5, 4 and 3; choosing 4 after that redoes 3 and 4. A link divider in
                // between ends the run early.
                const sStep* row = findLocked(r.id);
                if (row == nullptr || row->kind != Thistoryrow::step)
                    break;
                o.undo = row->state == Thistorystate::done;
                for (const sStep* t = nullptr; row->state == (o.undo ? Thistorystate::done : Thistorystate::undone);)
                    if ((t = one(o.undo)) == nullptr || t == row)
                        break;
                break;
            }
        }
        outcome = o;
    }
    requests.clear();
    context.applying = wasApplying;
    changed();
}

// Copies closed rows for display, newest first. `from` and `count` pass over open steps: from 2
// with count 3 gives the third to the fifth newest closed row.
std::vector<sHistoryRowView> Chistory::rows(int from, int count) const
{
    std::vector<sHistoryRowView> out;
    std::lock_guard<std::mutex> guard(lock);
    int at = 0;
    for (auto it = steps.rbegin(); it != steps.rend() && static_cast<int>(out.size()) < count; ++it)
    {
        const sStep& s = **it;
        if (s.state == Thistorystate::open || at++ < from)
            continue;
        sHistoryRowView v;
        v.id = s.id;
        v.kind = s.kind;
        v.state = s.state;
        v.time = s.time;
        v.label = s.label;
        v.firstLaw = s.firstLaw;
        for (const sHistoryLeaf& l : s.leaves)
        {
            if (l.is(sHistoryLeaf::dependent) && !l.is(sHistoryLeaf::written))
                continue;
            // Each visible leaf is counted, but only the first one fills in the details.
            if (v.values++ > 0)
                continue;
            v.first = l.param;
            if (l.is(sHistoryLeaf::text))
            {
                v.beforeText = s.texts[static_cast<size_t>(l.before)];
                v.afterText = s.texts[static_cast<size_t>(l.after)];
            }
            // For a text leaf these are indexes into the step's own table, so the reader must use
            // the two texts.
            v.before = l.before;
            v.after = l.after;
        }
        out.push_back(std::move(v));
    }
    return out;
}

int Chistory::numRows() const
{
    std::lock_guard<std::mutex> guard(lock);
    return static_cast<int>(
        std::count_if(steps.begin(), steps.end(), [](const auto& s) { return s->state != Thistorystate::open; }));
}

// Dependent leaves are included, as in the sum that boundLocked() compares with maxLeaves.
int Chistory::numLeaves() const
{
    std::lock_guard<std::mutex> guard(lock);
    size_t n = 0;
    for (const auto& s : steps)
        if (s->state != Thistorystate::open)
            n += s->leaves.size();
    return static_cast<int>(n);
}

// True when none of the step's own leaves still holds what the step, or its undo, left there, so
// that undoing or redoing it would find nothing to write. An unknown id, an open step or a divider
// gives false.
bool Chistory::everyLeafChangedSince(uint64_t id) const
{
    std::lock_guard<std::mutex> guard(lock);
    const sStep* s = findLocked(id);
    if (s == nullptr || s->kind != Thistoryrow::step || s->state == Thistorystate::open)
        return false;
    for (const sHistoryLeaf& l : s->leaves)
        if (!l.is(sHistoryLeaf::dependent) &&
            (s->state == Thistorystate::done ? holdsAfter(*s, l) : holdsBefore(*s, l)))
            return false;
    return true;
}

bool Chistory::canUndo() const
{
    std::lock_guard<std::mutex> guard(lock);
    bool stopped = false;
    return undoTargetLocked(stopped) != nullptr;
}

bool Chistory::canRedo() const
{
    std::lock_guard<std::mutex> guard(lock);
    return redoTargetLocked() != nullptr;
}

sHistoryOutcome Chistory::lastOutcome() const
{
    std::lock_guard<std::mutex> guard(lock);
    return outcome;
}

size_t Chistory::memoryBytes() const
{
    // An estimate that takes strings of up to 15 characters as stored in place. A longer one
    // counts its capacity and the terminator: 31 becomes 32 bytes.
    const auto heapOf = [](const std::string& t) { return t.capacity() > 15 ? t.capacity() + 1 : 0; };
    std::lock_guard<std::mutex> guard(lock);
    size_t bytes = sizeof(*this);
    for (const auto& s : steps)
    {
        bytes += sizeof(std::unique_ptr<sStep>) + sizeof(sStep) + s->leaves.capacity() * sizeof(sHistoryLeaf) +
                 s->texts.capacity() * sizeof(std::string) + heapOf(s->label);
        for (const std::string& t : s->texts)
            bytes += heapOf(t);
    }
    return bytes;
}

// The scopes are counted, so they can be nested. Within both kinds nothing is recorded, as the
// checks refuse as soon as notRecorded is above 0.
ChistoryScope::ChistoryScope(Tkind k) : kind(k)
{
    if (kind == Tkind::user)
        ++context.user;
    else
        ++context.notRecorded;
}

ChistoryScope::~ChistoryScope()
{
    if (kind == Tkind::user)
        --context.user;
    else
        --context.notRecorded;
}

CuserGesture::CuserGesture(int tag, bool repeat)
{
    Chistory* h = Chistory::installed();
    if (h == nullptr || !h->onHistoryThread())
        return;
    // Remembers that the depth was raised, so the destructor lowers it only in that case.
    counted = true;
    if (context.gestures++ > 0)
        return; // an inner gesture is part of the outer one
    // Only the outermost gesture gets the history, and with it the duty to close the step. The tag
    // and repeat flag of inner ones are ignored.
    history = h;
    // Closes the GUI gesture's step first, so the two do not mix. It takes the lock itself and
    // must therefore come before the guard below.
    h->closeGesture();
    std::lock_guard<std::mutex> guard(h->lock);
    h->gestureStep = nullptr;
    h->gestureTag = tag;
    h->gestureRepeat = repeat;
}

CuserGesture::~CuserGesture()
{
    if (counted)
        --context.gestures;
    if (history == nullptr)
        return;
    std::lock_guard<std::mutex> guard(history->lock);
    // No step exists when the gesture wrote nothing. With blocks under way the step stays open
    // until the last one is released.
    if (Chistory::sStep* step = std::exchange(history->gestureStep, nullptr))
    {
        step->gestureHolds = false;
        history->releaseLocked(step);
    }
}

// Keeps the previous step id, so that a line applied within another gives the outer one its step
// back.
ChistoryLine::ChistoryLine(uint64_t step) : outer(context.line)
{
    context.line = step;
}

ChistoryLine::~ChistoryLine()
{
    context.line = outer;
}

ChistoryStore::ChistoryStore(Cparam& p, int replaced, int stored, bool wasValid)
{
    look(p, replaced, stored, nullptr, wasValid);
}

ChistoryStore::ChistoryStore(Cparam& p, const char* replacedText, bool wasValid)
{
    // Null tells look() that a position was stored, so a missing text must become an empty one
    // here.
    look(p, 0, 0, replacedText != nullptr ? replacedText : "", wasValid);
}

ChistoryStore::~ChistoryStore()
{
    if (counted)
        --context.nested;
}

// Decides whether and where a store is recorded: in the step of the block line being applied, on
// any thread, or in the current step of the user's gesture. The object must live through the
// store's update(), because stores made in there are consequences and not changes of the user.
void ChistoryStore::look(Cparam& p, int replaced, int stored, const char* replacedText, bool wasValid)
{
    Chistory* h = Chistory::installed();
    if (h == nullptr || context.nested > 0 || context.applying || context.notRecorded > 0 || CmixerScope::active() ||
        !Chistory::isUndoable(p))
        return;
    if (context.line != 0)
    {
        std::lock_guard<std::mutex> guard(h->lock);
        // The step is looked up by id because it may have closed or gone in the meantime; the
        // store then still happens, but is not recorded.
        if (Chistory::sStep* step = h->findLocked(context.line); step != nullptr && step->state == Thistorystate::open)
            h->record(*step, p, replaced, stored, replacedText, wasValid);
    }
    else if (!h->onHistoryThread())
        return;
    else if (context.user == 0 && context.gestures == 0)
    {
        // Only the user writes: a store of the GUI thread that is neither the user's nor a refresh is a fault.
        h->unchecked.fetch_add(1, std::memory_order_relaxed);
        jassertfalse;
    }
    else
    {
        bool opened = false;
        ChistoryShell* s = nullptr;
        {
            std::lock_guard<std::mutex> guard(h->lock);
            h->record(*h->currentStepLocked(opened), p, replaced, stored, replacedText, wasValid);
            s = h->shell;
        }
        if (opened && s != nullptr)
            s->gestureStepOpened();
    }
    // Reached only by stores that passed the checks above. Those that returned early leave the
    // depth alone, and the destructor follows this flag.
    counted = true;
    ++context.nested;
}
