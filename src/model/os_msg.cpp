// The application queue: the ring with its overflow list and duplicate suppression, the "messagequeue" thread that
// handles each record by kind, and the record builders.
#include "model/os_msg.h"

#include "model/pfactory.h"
#include "model/pfactory_root.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

CmessageQueue* ui::qmain = nullptr;

namespace
{
// How many of the newest unread records a suppressed append is compared with.
constexpr int dedupeDepth = 4;

// The cause of an appended record that reports no change of a parameter: the record's own moment.
constexpr uint64_t ownMoment = UINT64_MAX;

thread_local const CmessageQueue* queueOfThisThread = nullptr;
thread_local sRecordStamps stampsOfHandledRecord;

bool sameRecord(const sMSG& a, const sMSG& b)
{
    return std::memcmp(&a, &b, sizeof(sMSG)) == 0;
}
} // namespace

sMSG makeMessageRecord(char kind, uint8_t op, uint16_t id, void* ptr)
{
    sMSG m;
    std::memset(static_cast<void*>(&m), 0, sizeof(m)); // every byte, padding or not
    m.kind = kind;
    m.op = op;
    m.id = id;
    m.ptr = ptr;
    return m;
}

sMSG makeMeterRecord(int slot, const int16_t* row)
{
    return makeMessageRecord('M', meterRecordOp, static_cast<uint16_t>(slot), const_cast<int16_t*>(row));
}

sMSG makeTickRecord()
{
    return makeMessageRecord('T', tickRecordOp, 0, nullptr);
}

void freeUpdateBlock(sUpdateBlock* block)
{
    if (block == nullptr)
        return;
    if (block->own)
        delete[] block->text;
    delete block;
}

uint32_t os_getTicks()
{
    return juce::Time::getMillisecondCounter();
}

// The queue as the engine's record sink: change records are appended with duplicate suppression. A change record carries the stamp of the write that posts it;
// a refresh, which writes nothing, the stamp the parameter holds. (Every change record points at a node: the
// parameter, or a custom header's node.)
class CmessageQueue::Sink : public CrecordSink
{
public:
    explicit Sink(CmessageQueue& q) : queue(q) {}

    void postRecord(const sMSG& record) override
    {
        const sMSG& m = record;
        uint64_t cause = ownMoment;
        if (const auto* n = static_cast<const Cnode*>(m.ptr); n != nullptr && n->isParam())
        {
            cause = stampOfLastWrite(n);
            if (cause == 0)
                cause = static_cast<const Cparam*>(n)->getStamp();
        }
        queue.append(m, true, cause);
    }

private:
    CmessageQueue& queue;
};

CmessageQueue::CmessageQueue(Poster recordPoster, int count, int size)
    : juce::Thread("messagequeue"), ring(static_cast<size_t>(count > 2 ? count : 2)), poster(std::move(recordPoster)),
      sink(std::make_unique<Sink>(*this))
{
    jassert(size == static_cast<int>(sizeof(sMSG)));
    (void)size;
    setRecordSink(sink.get());
}

CmessageQueue::~CmessageQueue()
{
    if (isThreadRunning())
        endThread();
    if (getRecordSink() == sink.get())
        setRecordSink(nullptr);

    std::lock_guard<std::mutex> lock(MessageQueueCriticalSection);
    for (int p = readPos; p != writePos; p = (p + 1) % static_cast<int>(ring.size()))
        freePayload(ring[static_cast<size_t>(p)].record);
    for (const sSlot& m : overflow)
        freePayload(m.record);
    overflow.clear();
    readPos = writePos = 0;
    freeUpdateBlock(pending);
    pending = nullptr;
}

void CmessageQueue::freePayload(const sMSG& record)
{
    if (record.kind == 'O')
        delete[] static_cast<char*>(record.ptr);
    else if (record.kind == 'X')
        freeUpdateBlock(static_cast<sUpdateBlock*>(record.ptr));
}

bool CmessageQueue::isFullLocked() const
{
    return (writePos + 1) % static_cast<int>(ring.size()) == readPos;
}

CmessageQueue::sSlot* CmessageQueue::findDuplicateLocked(const sMSG& record)
{
    int checked = 0;
    for (auto it = overflow.rbegin(); it != overflow.rend() && checked < dedupeDepth; ++it, ++checked)
        if (sameRecord(it->record, record))
            return &*it;
    const int n = static_cast<int>(ring.size());
    for (int p = writePos; checked < dedupeDepth && p != readPos; ++checked)
    {
        p = (p + n - 1) % n;
        if (sameRecord(ring[static_cast<size_t>(p)].record, record))
            return &ring[static_cast<size_t>(p)];
    }
    return nullptr;
}

void CmessageQueue::storeLocked(const sSlot& slot)
{
    ring[static_cast<size_t>(writePos)] = slot;
    writePos = (writePos + 1) % static_cast<int>(ring.size());
}

bool CmessageQueue::takeLocked(sSlot& slot)
{
    if (readPos == writePos)
        return false;
    slot = ring[static_cast<size_t>(readPos)];
    readPos = (readPos + 1) % static_cast<int>(ring.size());
    while (!overflow.empty() && !isFullLocked())
    {
        storeLocked(overflow.front());
        overflow.pop_front();
    }
    return true;
}

bool CmessageQueue::onQueueThread() const
{
    return queueOfThisThread == this;
}

bool CmessageQueue::sendMessagePos(const void* record, bool front, bool dedupe)
{
    jassert(!front);
    (void)front;
    if (record == nullptr)
        return false;
    sMSG m;
    std::memcpy(&m, record, sizeof(m));
    return append(m, dedupe, ownMoment);
}

// A dropped duplicate stands for the newer change too: the stored record takes the newer stamp.
bool CmessageQueue::append(const sMSG& m, bool dedupe, uint64_t cause)
{
    std::unique_lock<std::mutex> lock(MessageQueueCriticalSection);
    for (;;)
    {
        if (dedupe)
            if (sSlot* twin = findDuplicateLocked(m))
            {
                const uint64_t newer = cause != ownMoment ? cause : changeClockNow() + 1;
                twin->stamps.cause = std::max(twin->stamps.cause, newer);
                return false;
            }
        const bool intoOverflow = !overflow.empty() || (isFullLocked() && onQueueThread());
        if (intoOverflow || !isFullLocked())
        {
            sSlot slot{m, {}};
            slot.stamps.posted = advanceChangeClock();
            slot.stamps.cause = cause != ownMoment ? cause : slot.stamps.posted;
            // Once anything has overflowed, later records queue behind it so the append order holds.
            if (intoOverflow)
                overflow.push_back(slot);
            else
                storeLocked(slot);
            lock.unlock();
            // Wake the queue thread from its idle wait, so a record is handled as soon as it is stored.
            if (!onQueueThread())
                notify();
            return true;
        }
        if (stopping)
            return false;
        ++waitingProducers;
        producersChanged.notify_all();
        roomFreed.wait(lock);
        --waitingProducers;
    }
}

bool CmessageQueue::sendOscMessage(const char* message, int length)
{
    if (message == nullptr || length <= 0 || length > 0xFFFF)
        return false;
    char* copy = new char[static_cast<size_t>(length)];
    std::memcpy(copy, message, static_cast<size_t>(length));
    const sMSG m = makeMessageRecord('O', 0, static_cast<uint16_t>(length), copy);
    if (!sendMessagePos(&m, false, false))
    {
        delete[] copy;
        return false;
    }
    return true;
}

void CmessageQueue::endThread()
{
    {
        std::lock_guard<std::mutex> lock(MessageQueueCriticalSection);
        stopping = true;
    }
    roomFreed.notify_all();
    producersChanged.notify_all();
    signalThreadShouldExit();
    notify();
    stopThread(2000);
}

void CmessageQueue::setHooks(CqueueHooks* newHooks)
{
    hooks.store(newHooks, std::memory_order_release);
}

void CmessageQueue::setMixerTree(Cnode* tree)
{
    mixerTree = tree;
}

int CmessageQueue::getNumUnread() const
{
    std::lock_guard<std::mutex> lock(MessageQueueCriticalSection);
    const int n = static_cast<int>(ring.size());
    return (writePos - readPos + n) % n + static_cast<int>(overflow.size());
}

bool CmessageQueue::isDrained() const
{
    std::lock_guard<std::mutex> lock(MessageQueueCriticalSection);
    return writePos == readPos && overflow.empty() && !busy;
}

bool CmessageQueue::waitForWaitingProducers(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(MessageQueueCriticalSection);
    return producersChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                     [&] { return waitingProducers >= count; });
}

void CmessageQueue::advancePendingBlock()
{
    sUpdateBlock* block = pending;
    pending = nullptr;
    CqueueHooks* h = hooks.load(std::memory_order_acquire);
    std::optional<CmixerScope> console;
    if (block->source == Ttextsource::mixer)
        console.emplace(block->queued, h != nullptr ? h->mixerJudge() : nullptr);
    if (block->base != nullptr)
        block->base->idleExecuteUpdateBlock(block);
    else
        freeUpdateBlock(block);
}

void CmessageQueue::post(const sMSG& record)
{
    if (poster)
        poster(record);
}

sRecordStamps CmessageQueue::handledRecordStamps()
{
    return stampsOfHandledRecord;
}

void CmessageQueue::handle(const sSlot& slot)
{
    sMSG record = slot.record;
    CqueueHooks* h = hooks.load(std::memory_order_acquire);
    switch (record.kind)
    {
        case 'I':
            record.kind = 'N';
            break;
        case 'N':
            // Change records point at a parameter, or at a custom header's pointer, which in both trees is a node.
            if (record.ptr != nullptr && h != nullptr)
                if (auto* n = static_cast<Cnode*>(record.ptr); n->isParam())
                    h->paramChange(static_cast<Cparam*>(n));
            break;
        case 'O':
        {
            Cnode* tree = mixerTree != nullptr ? mixerTree : root;
            if (record.ptr != nullptr && tree != nullptr)
            {
                const CmixerScope console(slot.stamps.posted, h != nullptr ? h->mixerJudge() : nullptr);
                tree->processOscMessage(static_cast<const char*>(record.ptr), record.id);
            }
            delete[] static_cast<char*>(record.ptr);
            return;
        }
        default:
            break;
    }
    post(record);
    if (h != nullptr && !h->online())
    {
        stampsOfHandledRecord = slot.stamps;
        h->logicprocessMessage(record);
        stampsOfHandledRecord = sRecordStamps{};
    }
}

void CmessageQueue::run()
{
    queueOfThisThread = this;
    while (!threadShouldExit())
    {
        sSlot slot;
        bool taken;
        {
            std::lock_guard<std::mutex> lock(MessageQueueCriticalSection);
            taken = takeLocked(slot);
            busy = taken || pending != nullptr;
        }
        if (!taken)
        {
            // A pending text block advances one line per idle turn of 1 ms (the line queues the block again); with
            // none, the thread sleeps until a record is stored (every producer but this thread wakes it) or it is
            // asked to stop.
            if (pending != nullptr)
            {
                advancePendingBlock();
                wait(1);
            }
            else
                wait(-1);
            continue;
        }
        roomFreed.notify_one();

        if (slot.record.kind == 'X')
        {
            if (pending != nullptr)
                advancePendingBlock();
            pending = static_cast<sUpdateBlock*>(slot.record.ptr);
            // A block queues itself again after every line; it is applied as of its first append.
            if (pending != nullptr && pending->queued == 0)
                pending->queued = slot.stamps.posted;
            continue;
        }
        if (threadShouldExit())
        {
            freePayload(slot.record);
            break;
        }
        handle(slot);
    }

    {
        std::lock_guard<std::mutex> lock(MessageQueueCriticalSection);
        stopping = true;
    }
    roomFreed.notify_all();
    producersChanged.notify_all();
    queueOfThisThread = nullptr;
}
