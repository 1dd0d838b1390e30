// The history of the user's changes: `Chistory`, the steps of the user's gestures (each holding, for every leaf it
// wrote, the position or text before and after), with an undo and a redo that never change a leaf someone else
// changed since; the scopes that say which writes are the user's; and the store hook the parameter setters run.
//
// Design note. Which writes are the user's. On the GUI thread the program writes only while it handles the user's
// events, except where it handles the queue's records, refreshes or loads a state; the shell therefore holds a user
// scope (ChistoryScope::Tkind::user) for as long as it handles events, and those other places each hold a
// not-recorded scope. Every write a setter stores (storePosition, storeText) is looked at by a ChistoryStore opened
// around that single store: on the history's thread inside a user scope or a gesture it joins the open step; inside a
// not-recorded scope, a console's scope (CmixerScope), an undo, or the update() of a store already looked at it is not
// the user's; outside every scope an undoable leaf fails the check (a counter, and an assertion in debug builds). On
// the queue thread only the lines of a loader's block that carries a step are recorded, each line in its own
// ChistoryLine. The offline logic's copies and the console's stores never reach a ChistoryStore.
// How writes form steps. The framework runs a component's own mouse handlers before any listener, so nothing can open
// a step before a press writes. A step is opened by its first write instead, and the shell's gesture key tells
// whether a write belongs to it: the key changes when a new press or wheel tick begins (the framework counts them
// before it hands the event to any component), so every press starts a new step, before its focus change commits a
// text box. The shell ends the step when the gesture ends (the mouse released, at the end of that turn of the message
// loop); a key command and a text commit are a gesture of their own (CuserGesture). Wheel ticks on one leaf within a
// second, and the repeats of a held key command, join the step before them when it closes. A loader's block holds
// the step it was queued in until its last line.
// Undo and redo run on the queue thread, where the console's messages are applied, in one turn: every leaf is decided
// first, then written in the recorded order with a compare-and-store (Cparam::storePositionIf, storeTextIf), so a
// leaf someone else changed since (the console, another surface, a later step, a write of the GUI thread racing the
// undo) is left as it is. Their writes post 'N' records like the user's, so they are sent, owed and copied by the
// offline logic as every other change of the user.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class Cnode;
class Cparam;
struct sLaw;

// What a row of the history is.
enum class Thistoryrow : uint8_t
{
    step,        // a gesture of the user or a loader's block
    linkDivider, // a step that changed /config/chlink, /config/buslink or /config/linkcfg: undo stops here
    mixerToPc,   // a synchronisation pass "Mixer -> PC"
    pcToMixer,   // a synchronisation pass "PC -> Mixer"
    connect,     // the editor went online
    initialise,  // the console was initialised
};

// Where a row stands.
enum class Thistorystate : uint8_t
{
    open,   // still being written: a gesture or a block is running
    done,   // can be undone
    undone, // can be redone
};

// The gesture a step comes from; wheel ticks and key repeats join the step before them.
enum class Tgesture : uint8_t
{
    press,   // a press of the mouse and what its handling writes
    wheel,   // a tick of the mouse wheel
    command, // a key command
    other,   // a commit, a loader's block, anything else
};

// What the history asks of the shell that sees the user's events. Called on the history's thread.
class ChistoryShell
{
public:
    virtual ~ChistoryShell() = default;

    // A number that changes whenever a new press or wheel tick begins, and the kind of the newest. Called before
    // the first write of a press is stored.
    virtual uint64_t gestureKey(Tgesture& kind) = 0;
    // A step was opened by a write: the shell ends it (closeGesture) when the gesture ends.
    virtual void gestureStepOpened() = 0;
    // True while a gesture is under way that a later event ends (a mouse button held).
    virtual bool gestureRunning() = 0;
};

// One leaf a step wrote.
struct sHistoryLeaf
{
    enum : uint8_t
    {
        text = 1,      // before and after are indices into the step's texts
        dependent = 2, // an effect row the type change of leaf `dependsOn` replaced
        written = 4,   // a dependent row the step also wrote itself (its after is that write)
        undoWrote = 8, // the last undo wrote it back
        hasAfter = 16, // a dependent row: `after` holds its value taken when the type was undone
    };

    Cparam* param = nullptr;
    int32_t before = 0;
    int32_t after = 0;
    int32_t dependsOn = -1;
    uint8_t flags = 0;

    bool is(uint8_t f) const { return (flags & f) != 0; }
};

// A row as the History window shows it: what it is, when, and its first leaf with its law.
struct sHistoryRowView
{
    uint64_t id = 0;
    Thistoryrow kind = Thistoryrow::step;
    Thistorystate state = Thistorystate::done;
    int64_t time = 0;  // milliseconds since 1970 when it closed
    std::string label; // a loader's name ("Scene 'Sunday' loaded"), empty for a plain gesture
    int values = 0;    // leaves changed, effect rows a type change replaced not counted
    const Cparam* first = nullptr;
    const sLaw* firstLaw = nullptr; // the law the first leaf was written under
    int32_t before = 0, after = 0;
    std::string beforeText, afterText; // a text leaf's texts
};

// What the last undo or redo did.
struct sHistoryOutcome
{
    uint64_t serial = 0; // counts every undo and redo run, 0 before the first
    bool undo = true;
    uint64_t step = 0;    // the last row it undid or redid; 0 when it found none
    int steps = 0;        // rows undone or redone
    int values = 0;       // leaves looked at
    int left = 0;         // leaves changed since, left as they are
    bool stopped = false; // it stopped at a link change
};

class Chistory
{
public:
    static constexpr int maxRows = 1000;
    static constexpr int maxLeaves = 100000;
    // Wheel ticks on one leaf, and key repeats, this close together join the step before them.
    static constexpr int64_t joinMs = 1000;

    // The record op of the queue record 'U': run the requests; the rows changed on another thread.
    static constexpr uint8_t runOp = 0;
    static constexpr uint8_t changedOp = 1;

    Chistory();
    ~Chistory();
    Chistory(const Chistory&) = delete;
    Chistory& operator=(const Chistory&) = delete;

    // The history the setters record into, or null. Installed (and removed with nullptr) by its owner on its thread,
    // the GUI thread, which becomes the history's thread.
    static Chistory* installed();
    static void install(Chistory* history);
    // The shell that tells gestures apart (not owned); null: one gesture until closeGesture. History's thread.
    void setShell(ChistoryShell* shell);

    // The gesture of the history's thread ends: its step closes once no block holds it. History's thread.
    void closeGesture();
    // Names the step the current gesture of the installed history writes into (opened when there is none yet): a
    // loader calls it before it queues its block. Nothing outside the user's scopes or on another thread.
    static void nameGesture(const std::string& label);
    // The step a block queued now on the history's thread carries, held until releaseBlock; 0 (none) outside the
    // user's scopes or on another thread. Called by enqueueUpdateBlock.
    static uint64_t stepForBlock();
    // The block of `step` has ended (applied or dropped). Any thread.
    static void releaseBlock(uint64_t step);

    // A divider row (connect, synchronisation, initialise). Any thread.
    void addDivider(Thistoryrow kind);

    // Undo the newest step, redo the oldest undone one, or undo or redo back to row `id` (that row included). Ignored
    // (false) while a gesture or a loader's block runs; otherwise queued for the queue thread ('U' record). History's
    // thread.
    bool requestUndo();
    bool requestRedo();
    bool requestBackTo(uint64_t id);
    // Runs every queued request, each in full, on the calling thread (the queue thread). Records no step.
    void runRequests();

    // The rows for the window, newest first: `count` rows from the `from`-th; the number of rows. Any thread.
    std::vector<sHistoryRowView> rows(int from, int count) const;
    int numRows() const;
    // Whether every leaf of row `id` has changed since the row was made (done) or undone. Any thread.
    bool everyLeafChangedSince(uint64_t id) const;
    // Whether an undo or a redo would find a row now. Any thread.
    bool canUndo() const;
    bool canRedo() const;
    sHistoryOutcome lastOutcome() const;
    // Changes of the rows: grows whenever a row is added, closed, merged, dropped, undone or redone. Any thread.
    uint64_t version() const { return changes.load(std::memory_order_relaxed); }
    // The writes of an undoable leaf on the history's thread outside every scope (the check). Any thread.
    int uncheckedWrites() const { return unchecked.load(std::memory_order_relaxed); }
    // Leaves held by the rows that are not open. Any thread.
    int numLeaves() const;
    // Bytes the rows hold, their vectors' capacities included. Any thread.
    size_t memoryBytes() const;

    // Whether a write of `p` can be a step of the user: a leaf of the mixer tree outside its "-" branches.
    static bool isUndoable(const Cparam& p);
    // Whether `p` is a link switch or option: a change of it is a divider undo stops at.
    static bool isLinkLeaf(const Cparam& p);

private:
    friend class ChistoryStore;
    friend class CuserGesture;
    friend class ChistoryLine;

    struct sStep
    {
        uint64_t id = 0;
        Thistoryrow kind = Thistoryrow::step;
        Thistorystate state = Thistorystate::open;
        Tgesture gesture = Tgesture::other;
        uint64_t key = 0;
        int tag = 0;         // the key command
        bool repeat = false; // a repeat of the key command before it
        int holders = 0;     // the gesture and the blocks still writing into it
        bool gestureHolds = false;
        int64_t time = 0;
        std::string label;
        const sLaw* firstLaw = nullptr;
        std::vector<sHistoryLeaf> leaves;
        std::vector<std::string> texts;
        std::unordered_map<const Cparam*, int> index; // while open
    };

    struct sRequest
    {
        enum class Tkind : uint8_t
        {
            undo,
            redo,
            backTo,
        } kind;
        uint64_t id;
    };

    bool onHistoryThread() const { return std::this_thread::get_id() == thread; }
    sStep* findLocked(uint64_t id) const;
    sStep* openStepLocked(Tgesture gesture, uint64_t key);
    static Chistory* userHistory();
    sStep* guiStepLocked(bool& opened);
    sStep* currentStepLocked(bool& opened);
    void record(sStep& step, Cparam& p, int replaced, int stored, const char* replacedText, bool wasValid);
    void releaseLocked(sStep* step);
    void finishLocked(sStep* step);
    bool joinPreviousLocked(sStep& step);
    void dropRedoLocked(const sStep* keep);
    void boundLocked();
    void eraseLocked(const sStep* step);
    bool runningLocked() const;
    bool request(sRequest r);
    sStep* undoTargetLocked(bool& stopped) const;
    sStep* redoTargetLocked() const;
    int undoLocked(sStep& step);
    int redoLocked(sStep& step);
    bool holdsAfter(const sStep& step, const sHistoryLeaf& leaf) const;
    bool holdsBefore(const sStep& step, const sHistoryLeaf& leaf) const;
    bool writeLeaf(sStep& step, sHistoryLeaf& leaf, bool toBefore);
    void changed();

    mutable std::mutex lock;
    std::deque<std::unique_ptr<sStep>> steps; // oldest first
    std::vector<sRequest> requests;
    uint64_t nextId = 1;
    sStep* guiStep = nullptr;     // the step the history's thread's current gesture writes into
    sStep* gestureStep = nullptr; // the step of the CuserGesture under way, once it wrote
    int gestureTag = 0;
    bool gestureRepeat = false;
    ChistoryShell* shell = nullptr;
    std::thread::id thread;
    sHistoryOutcome outcome;
    std::atomic<uint64_t> changes{0};
    std::atomic<int> unchecked{0};
};

// Whose writes the calling thread makes while it lives: the user's (the shell's event handling, the history's thread
// only) or nobody's to record (the queue's records handed out, a refresh, a load of state). Not-recorded wins over
// user. Any thread.
class ChistoryScope
{
public:
    enum class Tkind : uint8_t
    {
        user,
        notRecorded,
    };
    explicit ChistoryScope(Tkind kind);
    ~ChistoryScope();
    ChistoryScope(const ChistoryScope&) = delete;
    ChistoryScope& operator=(const ChistoryScope&) = delete;

private:
    const Tkind kind;
};

// One gesture of its own on the history's thread: a key command or a committed text. The step open before it ends
// first; everything written inside is one step, which ends with the scope (or with the last block queued inside it).
// `tag` names a key command, `repeat` marks a repeat of the one before (held key); `label` names the step.
class CuserGesture
{
public:
    explicit CuserGesture(int tag = 0, bool repeat = false);
    ~CuserGesture();
    CuserGesture(const CuserGesture&) = delete;
    CuserGesture& operator=(const CuserGesture&) = delete;

private:
    Chistory* history = nullptr; // the history this gesture writes into; null for an inner or an unrecorded one
    bool counted = false;
};

// One line of a block that carries step `step` (0: none): its writes join that step. Queue thread.
class ChistoryLine
{
public:
    explicit ChistoryLine(uint64_t step);
    ~ChistoryLine();
    ChistoryLine(const ChistoryLine&) = delete;
    ChistoryLine& operator=(const ChistoryLine&) = delete;

private:
    uint64_t outer;
};

// Opened by a setter around one store it made (pfactory.h): records it when it is the user's, or fails the check;
// while it lives, the stores that the parameter's update() makes are not looked at. `replaced` is the position the
// store replaced, `replacedText` for a text leaf the text it replaced (then `replaced` is unused). Any thread.
class ChistoryStore
{
public:
    ChistoryStore(Cparam& p, int replaced, int stored, bool wasValid);
    ChistoryStore(Cparam& p, const char* replacedText, bool wasValid);
    ~ChistoryStore();
    ChistoryStore(const ChistoryStore&) = delete;
    ChistoryStore& operator=(const ChistoryStore&) = delete;

private:
    void look(Cparam& p, int replaced, int stored, const char* replacedText, bool wasValid);
    bool counted = false;
};
