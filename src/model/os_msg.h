// The application queue and its record: `sMSG` (16 bytes, copied and compared as a raw block, so its padding is an
// explicit field that is always zero), the named builders of the fixed record kinds, the queued text block
// `sUpdateBlock`, and `CmessageQueue` (global `ui::qmain`), the ring of records drained by the "messagequeue" thread.
// Kinds: 'N' a parameter changed here, 'I' a parameter changed because the mixer said so, 'O' a received OSC message
// to apply, 'X' a block of parameter text to apply, 'M' a meter row, 'T' the GUI tick.
//
// Design note. Any thread appends; the queue thread alone takes records out, in append order. When the ring is full
// a producer waits on a condition (never spinning) until the queue thread frees a slot or the queue stops, except
// the queue thread itself, which cannot wait for itself: its appends go to an overflow list, and while that list is
// not empty every append goes there too, so the order stays the append order. The queue thread moves the overflow
// back into the ring as room frees. What the queue thread needs of the mixer link and of the offline logic reaches
// them through `CqueueHooks`, installed by those parts of the program (with none, the queue is offline and inert).
// Each stored record keeps two stamps beside it (`sRecordStamps`): the moment on the change clock it was appended
// at, and the stamp of the change it reports; the offline logic reads them for the record it is handed. A record
// dropped as a duplicate hands its newer change stamp to the record it duplicates.
// What the mixer sent is applied as of the moment it was queued ('O' records and the lines of a mixer text block, in
// a CmixerScope of that moment, judged by the link's account of what the console owes): a value the user wrote after
// it stays, where applying the message would put back the console's older value, and the queue then sends the user's
// value to the mixer.
#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

struct sMSG
{
    char kind = 0;       // record kind, a character
    uint8_t op = 0;      // Tnodetype of the notifying node, or a sub-code
    uint16_t id = 0;     // node id, meter slot, or byte length of a raw OSC message
    uint32_t zero = 0;   // always 0
    void* ptr = nullptr; // the changed parameter, a custom header's pointer, or the record's payload
};

static_assert(sizeof(sMSG) == 16, "a queue record is 16 bytes");
static_assert(std::is_standard_layout<sMSG>::value && std::is_trivially_copyable<sMSG>::value,
              "queue records are copied and compared as raw bytes");
static_assert(offsetof(sMSG, kind) == 0 && offsetof(sMSG, op) == 1 && offsetof(sMSG, id) == 2 &&
                  offsetof(sMSG, zero) == 4 && offsetof(sMSG, ptr) == 8,
              "queue record layout: kind, op, 16-bit id, four zero bytes, pointer");

// The kind and op bytes of a record as one 16-bit number, the way pages tell the fixed record kinds apart.
constexpr uint16_t recordCode(char kind, uint8_t op)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(kind) | (static_cast<uint16_t>(op) << 8));
}
inline uint16_t recordCode(const sMSG& m)
{
    return recordCode(m.kind, m.op);
}

// The meter record ('M', op 1) and the GUI tick ('T', op 3).
constexpr uint8_t meterRecordOp = 1;
constexpr uint8_t tickRecordOp = 3;
constexpr uint16_t meterRecordCode = recordCode('M', meterRecordOp);
constexpr uint16_t tickRecordCode = recordCode('T', tickRecordOp);
static_assert(meterRecordCode == 333 && tickRecordCode == 852, "the codes pages test for meters and ticks");

// Builders of every record kind; each zeroes the padding. Any thread.
sMSG makeMessageRecord(char kind, uint8_t op, uint16_t id, void* ptr);
// A meter record for meter slot `slot` whose pointer is the slot's row of signed 16-bit values.
sMSG makeMeterRecord(int slot, const int16_t* row);
// The GUI tick: op 3, id 0, no pointer.
sMSG makeTickRecord();
inline bool isMeterRecord(const sMSG& m)
{
    return recordCode(m) == meterRecordCode;
}
inline bool isTickRecord(const sMSG& m)
{
    return recordCode(m) == tickRecordCode;
}

class Cnode;
class Cparam;
class CmixerJudge;

// Where a parameter text comes from, which decides how it is applied.
//  program  the program's own text: the state file, the built-in presets, the channel copy buffer;
//  outside  a file from outside the program (scene, channel-preset, effect-preset and routing files, the "-f"
//           option): a line whose path enters a "-" branch or climbs above the base node with "." is refused;
//  mixer    a "node" answer of the mixer: its lines are the console's writes (CmixerScope), so they refresh the pages
//           and are never sent back to the mixer.
enum class Ttextsource : uint8_t
{
    program,
    outside,
    mixer,
};

// Whether a queued text block frees its text when its last line is applied (the text was allocated with new[]).
enum class Tblocktext : uint8_t
{
    borrowed,
    owned,
};

// A block of parameter text applied to `base` one line per idle turn of the queue thread.
struct sUpdateBlock
{
    char* text = nullptr;
    bool own = false; // free the text (delete[]) when done
    int length = 0;   // bytes of text
    int position = 0; // the next unread byte
    Cnode* base = nullptr;
    Cnode* current = nullptr;
    Ttextsource source = Ttextsource::program;
    uint64_t queued = 0; // the moment on the change clock of its first append (0 before); mixer text applies as of it
};

// Frees a block and, when it owns it, its text.
void freeUpdateBlock(sUpdateBlock* block);

// When a queued record was appended (its moment on the change clock, see pfactory.h) and the stamp of the change it
// reports: for a change record, the stamp of the write that posted it (an edit's own moment, the stamp of the
// change a copy of the offline logic copied), and for a refresh, which writes nothing, the parameter's stamp; for a
// record appended with sendMessagePos, its own moment.
struct sRecordStamps
{
    uint64_t posted = 0;
    uint64_t cause = 0;
};

// What the queue thread needs of the mixer link and of the offline mixer logic. All three run on the queue thread.
class CqueueHooks
{
public:
    virtual ~CqueueHooks() = default;

    // Sends the parameter's OSC message when online and its path begins with "/" (the link's OscSub::paramChange).
    virtual void paramChange(Cparam* p) = 0;
    // True while a mixer is connected (the link's online flag); read without a lock.
    virtual bool online() = 0;
    // The offline mixer logic for one record the queue thread has posted; called only while offline.
    virtual void logicprocessMessage(const sMSG& record) = 0;
    // What judges the console's messages as the queue applies them (the link's account of what it owes); null: the
    // moment rule alone.
    virtual CmixerJudge* mixerJudge() { return nullptr; }
};

// The record sink seam of the node engine, declared with the engine.
class CrecordSink;

// The application queue. Records are appended at the back and taken out in order by the "messagequeue" thread, which
// by kind: 'I' becomes 'N' and is posted without being sent; 'N' of a parameter goes to the link's paramChange and
// is posted; 'O' is applied to the mixer tree, leaving alone what was written after it was queued, and freed; 'X'
// becomes the pending text block, which advances one line per idle turn (a mixer text block, like 'O', as of the
// moment it was first queued); every other kind is posted. Posting hands the record to the poster, which carries it to
// the GUI thread; while offline the offline logic then sees the record on the queue thread.
// The constructor installs the queue as the engine's record sink and the destructor removes it: change records
// ('N', 'I') arrive through the sink with duplicate suppression.
class CmessageQueue : public juce::Thread, public juce::ChangeBroadcaster
{
public:
    // What a posted record is handed to, on the queue thread: the program's wraps it in a MyMessage for the main
    // content component on the GUI thread (link/MyMessage.h).
    using Poster = std::function<void(const sMSG& record)>;

    // A queue of `count` records of `size` bytes (only 16, the size of sMSG, is supported), empty, thread not
    // started. `poster` (may be empty) is handed every posted record. GUI thread.
    CmessageQueue(Poster poster, int count, int size);
    // Stops the thread if it still runs, removes the record sink and frees the payloads of unread records. GUI thread.
    ~CmessageQueue() override;

    // Appends one record (front must be false: records are always appended at the back). With dedupe, a record equal
    // to one of the four newest unread records is dropped. A producer other than the queue thread waits while the
    // ring is full; the queue thread's own appends never wait. Returns true when the record was stored; false when it
    // was dropped as a duplicate or because the queue has been asked to stop. Any thread.
    bool sendMessagePos(const void* record, bool front, bool dedupe);

    // Appends an 'O' record holding a copy of one received OSC message of 1 to 65535 bytes, which the queue thread
    // applies to the mixer tree and frees. Returns false (nothing queued) for another length or a stopping queue.
    // Any thread.
    bool sendOscMessage(const char* message, int length);

    // Asks the thread to stop, releases every producer waiting on a full ring, and waits up to 2000 ms for the
    // thread. GUI thread.
    void endThread();

    // Installs the link and logic hooks (not owned); null removes them. Any thread; takes effect with the next record.
    void setHooks(CqueueHooks* hooks);
    // The tree 'O' records are applied to: the mixer tree `root` unless set (tests give a fixture). Before start.
    void setMixerTree(Cnode* tree);

    // The number of unread records, overflow included. Any thread.
    int getNumUnread() const;
    // True when every record appended so far has been handled and no text block waits to be applied: what the
    // mixer sent has reached the tree. Any thread.
    bool isDrained() const;
    // Waits until at least `count` producers wait for room, or `timeoutMs` passes; true when they do. Any thread.
    bool waitForWaitingProducers(int count, int timeoutMs) const;

    // The thread body.
    void run() override;

    // The stamps of the record the calling thread hands to the offline logic hook right now; zeros on any other
    // thread or at any other time. Queue thread.
    static sRecordStamps handledRecordStamps();

private:
    class Sink;

    // A record with its stamps.
    struct sSlot
    {
        sMSG record;
        sRecordStamps stamps;
    };

    // Appends with the stamp of the change the record reports, or UINT64_MAX for its own moment.
    bool append(const sMSG& record, bool dedupe, uint64_t cause);
    sSlot* findDuplicateLocked(const sMSG& record);
    bool isFullLocked() const;
    void storeLocked(const sSlot& slot);
    bool takeLocked(sSlot& slot);
    bool onQueueThread() const;
    void handle(const sSlot& slot);
    void post(const sMSG& record);
    void advancePendingBlock();
    static void freePayload(const sMSG& record);

    std::vector<sSlot> ring;
    int writePos = 0;
    int readPos = 0;
    std::deque<sSlot> overflow;
    const Poster poster;
    std::atomic<CqueueHooks*> hooks{nullptr};
    Cnode* mixerTree = nullptr;
    sUpdateBlock* pending = nullptr; // queue thread only
    std::unique_ptr<CrecordSink> sink;

    mutable std::mutex MessageQueueCriticalSection; // guards the ring, the overflow list and the flags below
    mutable std::condition_variable roomFreed;
    mutable std::condition_variable producersChanged;
    int waitingProducers = 0;
    bool stopping = false;
    bool busy = false; // the thread holds a record or a text block
};

namespace ui
{
// The application queue; created once by the main content component, null before.
extern CmessageQueue* qmain;
} // namespace ui

// The milliseconds counter of the system (32-bit, wrapping). Any thread.
uint32_t os_getTicks();
