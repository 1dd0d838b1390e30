// The application queue: record builders, duplicate suppression, a full ring (waiting producers, endThread, the
// queue thread's own appends into the overflow list), and the queue thread's handling of each record kind with fake
// link and logic hooks. Records posted to the GUI thread are collected by a listener while the test runs the message
// loop of its own (the message) thread until what it waits for has arrived.
#include "link/MyMessage.h"
#include "model/os_msg.h"
#include "model/pfactory.h"

#include <osc/OscOutboundPacketStream.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
bool same(const sMSG& a, const sMSG& b)
{
    return std::memcmp(&a, &b, sizeof(sMSG)) == 0;
}

// Collects the records posted to the GUI thread, in order.
class RecordListener : public juce::MessageListener
{
public:
    void handleMessage(const juce::Message& message) override
    {
        if (const auto* m = dynamic_cast<const MyMessage*>(&message))
        {
            sMSG r;
            if (m->getRecord(r))
                records.push_back(r);
        }
    }
    std::vector<sMSG> records; // message thread only
};

// Runs the message loop of this thread until `done` holds; false if it never does within a generous deadline.
template <class F> bool pumpUntil(F done)
{
    const uint32_t deadline = juce::Time::getMillisecondCounter() + 30000;
    while (!done())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
    }
    return true;
}

// The link and logic hooks, recording what the queue thread hands them.
class FakeHooks : public CqueueHooks
{
public:
    void paramChange(Cparam* p) override
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            sent.push_back(p);
        }
        if (onParamChange)
            onParamChange(p);
    }
    bool online() override { return isOnline.load(); }
    void logicprocessMessage(const sMSG& record) override
    {
        std::lock_guard<std::mutex> guard(lock);
        logic.push_back(record);
    }

    std::vector<Cparam*> sentParams()
    {
        std::lock_guard<std::mutex> guard(lock);
        return sent;
    }
    std::vector<sMSG> logicRecords()
    {
        std::lock_guard<std::mutex> guard(lock);
        return logic;
    }

    std::atomic<bool> isOnline{false};
    std::function<void(Cparam*)> onParamChange; // runs on the queue thread; set before the thread starts

private:
    std::mutex lock;
    std::vector<Cparam*> sent;
    std::vector<sMSG> logic;
};

// A queue as the program makes it: ui::qmain, with a listener and hooks, stopped and cleared at the end.
struct QueueFixture
{
    explicit QueueFixture(int count = 20480)
        : queue(std::make_unique<CmessageQueue>(MyMessage::posterFor(listener), count, 16))
    {
        ui::qmain = queue.get();
        queue->setHooks(&hooks);
    }
    ~QueueFixture()
    {
        queue->endThread();
        queue.reset();
        ui::qmain = nullptr;
    }

    bool append(const sMSG& r, bool dedupe = false) { return queue->sendMessagePos(&r, false, dedupe); }
    bool received(size_t n)
    {
        return pumpUntil([&] { return listener.records.size() >= n; });
    }

    RecordListener listener;
    FakeHooks hooks;
    std::unique_ptr<CmessageQueue> queue;
};

const char* const onoff[] = {"OFF", "ON"};

// A small tree: /a/x, /a/y, /a/z and /b/x, /b/y, /b/z (integers), and /c/fader.
struct SmallTree
{
    SmallTree()
    {
        for (const char* n : {"a", "b"})
        {
            Cnode* node = root->addNode(new Cnode(n, ntConfig, n[0] == 'a' ? 1 : 2));
            for (const char* p : {"x", "y", "z"})
                node->addInt(p, 0, 0, 100);
        }
        Cnode* c = root->addNode(new Cnode("c", ntGate, 7));
        fader = c->addFader("fader", 7, 1024);
        c->addEnum("on", 7, onoff);
        root->addNode(new Cnode("d", ntConfig, 3))->addString("name", 3, 12);
        root->createPath();
    }
    Cparam* param(const char* path) { return static_cast<Cparam*>(root->locateChild(path)); }

    std::unique_ptr<Cnode> root = std::make_unique<Cnode>("/", ntRoot, 0);
    Cparam* fader;
};

std::string faderMessage(float value)
{
    char buffer[64];
    osc::OutboundPacketStream s(buffer, sizeof(buffer));
    s << osc::BeginMessage("/c/fader") << value << osc::EndMessage;
    return std::string(s.Data(), s.Size());
}

// The OSC message of a text "/path v1 v2 ...": an int32 argument for every number, a string for any other word.
std::string oscMessage(const std::string& text)
{
    juce::StringArray words;
    words.addTokens(juce::String(text), " ", "");
    char buffer[256];
    osc::OutboundPacketStream s(buffer, sizeof(buffer));
    s << osc::BeginMessage(words[0].toRawUTF8());
    for (int i = 1; i < words.size(); ++i)
        if (words[i].containsOnly("0123456789"))
            s << static_cast<osc::int32>(words[i].getIntValue());
        else
            s << words[i].toRawUTF8();
    s << osc::EndMessage;
    return std::string(s.Data(), s.Size());
}

// Runs until the queue has handled everything appended so far, text blocks included; false after a generous deadline.
bool drained(CmessageQueue& q)
{
    const uint32_t deadline = juce::Time::getMillisecondCounter() + 30000;
    while (!q.isDrained())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(Queue, NamedRecordsHaveZeroPaddingAndTheirCodes)
{
    const int16_t row[4] = {1, 2, 3, 4};
    const sMSG meter = makeMeterRecord(3, row);
    const sMSG tick = makeTickRecord();
    unsigned char bytes[16];
    std::memcpy(bytes, &meter, 16);
    EXPECT_EQ(bytes[0], 'M');
    EXPECT_EQ(bytes[1], 1);
    EXPECT_EQ(meter.id, 3);
    EXPECT_EQ(meter.ptr, row);
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(bytes[i], 0);
    EXPECT_TRUE(isMeterRecord(meter));
    EXPECT_FALSE(isTickRecord(meter));

    std::memcpy(bytes, &tick, 16);
    EXPECT_EQ(bytes[0], 'T');
    EXPECT_EQ(bytes[1], 3);
    for (int i = 2; i < 16; ++i)
        EXPECT_EQ(bytes[i], 0);
    EXPECT_TRUE(isTickRecord(tick));

    // Pages read the first two bytes as one number.
    uint16_t code = 0;
    std::memcpy(&code, &meter, 2);
    EXPECT_EQ(code, 333);
    std::memcpy(&code, &tick, 2);
    EXPECT_EQ(code, 852);
}

TEST(Queue, DuplicatesOfTheFourNewestUnreadRecordsAreDropped)
{
    CmessageQueue q(nullptr, 64, 16);
    int dummy = 0;
    const sMSG r = makeMessageRecord('N', ntGate, 4, &dummy);
    EXPECT_TRUE(q.sendMessagePos(&r, false, true));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(q.sendMessagePos(&r, false, true));
    EXPECT_EQ(q.getNumUnread(), 1);
    for (uint16_t id = 10; id < 14; ++id)
    {
        const sMSG other = makeMessageRecord('N', ntGate, id, &dummy);
        EXPECT_TRUE(q.sendMessagePos(&other, false, true));
    }
    EXPECT_TRUE(q.sendMessagePos(&r, false, true)); // four others lie between
    EXPECT_FALSE(q.sendMessagePos(&r, false, true));
    EXPECT_TRUE(q.sendMessagePos(&r, false, false)); // without suppression every record is stored
    EXPECT_EQ(q.getNumUnread(), 7);

    // Change records arrive through the record sink with suppression: two changes while unread give one record.
    SmallTree t;
    t.param("a/x")->setInt(1);
    t.param("a/x")->setInt(2);
    EXPECT_EQ(q.getNumUnread(), 8);
}

TEST(Queue, TheQueueIsTheRecordSinkWhileItLivesAndFreesUnreadPayloads)
{
    SmallTree t;
    {
        QueueFixture f(16);
        EXPECT_NE(getRecordSink(), nullptr);
        const std::string m = faderMessage(0.5f);
        EXPECT_TRUE(f.queue->sendOscMessage(m.data(), static_cast<int>(m.size())));
        EXPECT_FALSE(f.queue->sendOscMessage(m.data(), 0));
        char* text = new char[8];
        std::memcpy(text, "a/x 5\n", 7);
        EXPECT_TRUE(t.root->enqueueUpdateBlock(text, 6, Tblocktext::owned));
        EXPECT_EQ(f.queue->getNumUnread(), 2);
    } // the leak checker of the sanitizer build sees the message copy and the block freed here
    EXPECT_EQ(getRecordSink(), nullptr);
    EXPECT_EQ(t.param("a/x")->getInt(), 0);

    // Without a queue a block is not queued, and an owned text is freed.
    EXPECT_FALSE(t.root->enqueueUpdateBlock(new char[4]{'a', '/', 'x', 0}, 3, Tblocktext::owned));
}

TEST(QueueThreaded, AFullRingMakesAProducerWaitUntilEndThread)
{
    QueueFixture f(3);
    EXPECT_TRUE(f.append(makeMessageRecord('N', 0, 1, nullptr)));
    EXPECT_TRUE(f.append(makeMessageRecord('N', 0, 2, nullptr)));
    EXPECT_EQ(f.queue->getNumUnread(), 2); // a ring of 3 holds 2

    std::atomic<int> result{-1};
    std::thread producer([&] { result = f.append(makeMessageRecord('N', 0, 3, nullptr)) ? 1 : 0; });
    EXPECT_TRUE(f.queue->waitForWaitingProducers(1, 30000));
    EXPECT_EQ(result.load(), -1);
    f.queue->endThread();
    producer.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_EQ(f.queue->getNumUnread(), 2);
    // A stopped queue refuses a record for a full ring at once.
    EXPECT_FALSE(f.append(makeMessageRecord('N', 0, 4, nullptr)));
}

// A stop while the thread is still handling a record (a starved machine, a long record) waits for it, however long:
// the thread is never killed in the middle of it. The record is held until the test lets it go, well past the time a
// stop once waited before it killed the thread.
TEST(QueueThreaded, EndThreadWaitsForARecordBeingHandledHoweverLong)
{
    SmallTree t;
    QueueFixture f;
    juce::WaitableEvent entered, release, stopped;
    std::atomic<bool> finished{false};
    f.hooks.onParamChange = [&](Cparam*)
    {
        entered.signal();
        release.wait(-1);
        finished = true;
    };
    f.append(makeMessageRecord('N', ntConfig, 1, t.param("a/x")));
    f.queue->startThread();
    ASSERT_TRUE(entered.wait(30000));
    std::thread stopper(
        [&]
        {
            f.queue->endThread();
            stopped.signal();
        });
    EXPECT_FALSE(stopped.wait(3000)) << "the stop returned while the record was still being handled";
    release.signal();
    EXPECT_TRUE(stopped.wait(30000));
    stopper.join();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(f.queue->isThreadRunning());
}

TEST(QueueThreaded, AWaitingProducerGoesOnWhenRoomFrees)
{
    QueueFixture f(3);
    f.append(makeMessageRecord('N', 0, 1, nullptr));
    f.append(makeMessageRecord('N', 0, 2, nullptr));
    std::atomic<int> result{-1};
    std::thread producer([&] { result = f.append(makeMessageRecord('N', 0, 3, nullptr)) ? 1 : 0; });
    ASSERT_TRUE(f.queue->waitForWaitingProducers(1, 30000));
    f.queue->startThread();
    ASSERT_TRUE(f.received(3));
    producer.join();
    EXPECT_EQ(result.load(), 1);
    for (uint16_t i = 0; i < 3; ++i)
        EXPECT_EQ(f.listener.records[i].id, i + 1);
}

TEST(QueueThreaded, RecordsAreHandledByKind)
{
    SmallTree t;
    QueueFixture f;
    Cparam* x = t.param("a/x");
    Cparam* y = t.param("a/y");
    const int16_t row[2] = {0, 0};
    const sMSG sequence[] = {
        makeMessageRecord('N', ntConfig, 1, x),
        makeMessageRecord('I', ntConfig, 1, y),
        makeMessageRecord('N', ntConfig, 1, t.root->locateChild("a")), // points at a node: posted, not sent
        makeMessageRecord('N', ntConfig, 1, nullptr),
        makeTickRecord(),
        makeMeterRecord(9, row),
    };
    for (const sMSG& r : sequence)
        f.append(r);
    f.queue->startThread();
    ASSERT_TRUE(f.received(6));

    for (size_t i = 0; i < 6; ++i)
    {
        sMSG expected = sequence[i];
        if (expected.kind == 'I')
            expected.kind = 'N';
        EXPECT_TRUE(same(f.listener.records[i], expected)) << i;
    }
    EXPECT_EQ(f.hooks.sentParams(), std::vector<Cparam*>{x});
    // Offline, the logic sees every posted record, as posted.
    const auto logic = f.hooks.logicRecords();
    ASSERT_EQ(logic.size(), 6u);
    EXPECT_TRUE(same(logic[1], f.listener.records[1]));

    // Online: changes are sent and the logic sees nothing.
    f.hooks.isOnline = true;
    f.append(makeMessageRecord('N', ntConfig, 1, y));
    ASSERT_TRUE(f.received(7));
    EXPECT_EQ(f.hooks.sentParams(), (std::vector<Cparam*>{x, y}));
    EXPECT_EQ(f.hooks.logicRecords().size(), 6u);
}

TEST(QueueThreaded, ReceivedOscIsAppliedAndReachesThePagesAsN)
{
    SmallTree t;
    QueueFixture f;
    f.queue->setMixerTree(t.root.get());
    f.queue->startThread();

    const char garbage[] = "/c/fader\0\0\0\0,f\0\0\x3f";
    EXPECT_TRUE(f.queue->sendOscMessage(garbage, sizeof(garbage) - 1)); // malformed: dropped on the queue thread
    const std::string m = faderMessage(0.50049f);
    EXPECT_TRUE(f.queue->sendOscMessage(m.data(), static_cast<int>(m.size())));
    ASSERT_TRUE(f.received(1));
    EXPECT_EQ(t.fader->getInt(), 512);
    EXPECT_TRUE(same(f.listener.records[0], makeMessageRecord('N', ntGate, 7, t.fader)));
    EXPECT_TRUE(f.hooks.sentParams().empty());
}

TEST(QueueThreaded, TwoTextBlocksAdvanceAlternately)
{
    SmallTree t;
    QueueFixture f;
    const char* a = "x 1\ny 1\nz 1\n";
    const char* b = "x 2\ny 2\nz 2";
    ASSERT_TRUE(
        t.root->locateChild("a")->enqueueUpdateBlock(a, static_cast<int>(std::strlen(a)), Tblocktext::borrowed));
    ASSERT_TRUE(
        t.root->locateChild("b")->enqueueUpdateBlock(b, static_cast<int>(std::strlen(b)), Tblocktext::borrowed));
    f.queue->startThread();
    ASSERT_TRUE(f.received(6));
    const char* const order[] = {"a/x", "b/x", "a/y", "b/y", "a/z", "b/z"};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(f.listener.records[i].ptr, t.param(order[i])) << order[i];
    EXPECT_EQ(t.param("b/z")->getInt(), 2);
    // Program text changes are sent to the mixer like any local change.
    EXPECT_EQ(f.hooks.sentParams().size(), 6u);
}

TEST(QueueThreaded, NodeAnswersFromTheMixerAreNotSentBack)
{
    SmallTree t;
    QueueFixture f;
    f.hooks.isOnline = true;
    char* answer = new char[32];
    std::strcpy(answer, "/a 5 6 7\n/c/fader -10.0\n");
    ASSERT_TRUE(t.root->enqueueUpdateBlock(answer, static_cast<int>(std::strlen(answer)), Tblocktext::owned,
                                           Ttextsource::mixer));
    f.queue->startThread();
    ASSERT_TRUE(f.received(4));
    EXPECT_EQ(t.param("a/z")->getInt(), 7);
    EXPECT_EQ(t.fader->getInt(), 512);
    for (const sMSG& r : f.listener.records)
        EXPECT_EQ(r.kind, 'N');
    EXPECT_TRUE(f.hooks.sentParams().empty());
}

TEST(QueueThreaded, TheQueueThreadFillingItsOwnRingLosesNothing)
{
    SmallTree t;
    QueueFixture f(8);
    constexpr uint16_t count = 300;
    f.hooks.onParamChange = [&](Cparam*)
    {
        for (uint16_t i = 0; i < count; ++i)
            f.append(makeMessageRecord('N', 0, i, nullptr));
    };
    f.append(makeMessageRecord('N', ntConfig, 1, t.param("a/x")));
    f.queue->startThread();
    // A producer on another thread meanwhile queues behind whatever has overflowed.
    std::thread other(
        [&]
        {
            for (uint16_t i = 0; i < 50; ++i)
                f.append(makeMessageRecord('T', 9, i, nullptr));
        });
    ASSERT_TRUE(f.received(1 + count + 50));
    other.join();

    uint16_t next = 0, nextOther = 0;
    for (size_t i = 1; i < f.listener.records.size(); ++i)
    {
        const sMSG& r = f.listener.records[i];
        if (r.kind == 'T')
            EXPECT_EQ(r.id, nextOther++);
        else
            EXPECT_EQ(r.id, next++);
    }
    EXPECT_EQ(next, count);
    EXPECT_EQ(nextOther, 50);
}
// What the mixer sent is applied as of the moment it was queued. Each scenario is queued in order before the queue
// thread starts, as it is on a busy machine: 'O' a message of the mixer, 'X' a "node" text of the mixer, 'U' the
// user's write (by text). The values the queue sends are read as it sends them.
TEST(QueueThreaded, WhatTheMixerSentLeavesAloneEveryLeafWrittenAfterItWasQueued)
{
    struct Step
    {
        char kind;
        const char* text;
    };
    const struct
    {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> after; // "path value" as the tree then holds it
        std::vector<std::string> sent;  // "path value" of each parameter the queue sent, as it sent it
    } cases[] = {
        {"a value the user writes after a message was queued stays, and is what goes out",
         {{'O', "/a/x 5"}, {'U', "a/x 9"}},
         {"a/x 9"},
         {"a/x 9"}},
        {"a message queued after the user's write replaces it",
         {{'U', "a/x 9"}, {'O', "/a/x 5"}},
         {"a/x 5"},
         {"a/x 9"}},
        {"every message of a burst lands in turn", {{'O', "/a/x 5"}, {'O', "/a/x 6"}, {'O', "/a/x 7"}}, {"a/x 7"}, {}},
        {"a write after a burst stays over all of it",
         {{'O', "/a/x 5"}, {'O', "/a/x 6"}, {'U', "a/x 9"}},
         {"a/x 9"},
         {"a/x 9"}},
        {"a message of a node leaves the leaf written since and applies the others",
         {{'O', "/a 5 6 7"}, {'U', "a/y 9"}},
         {"a/x 5", "a/y 9", "a/z 7"},
         {"a/y 9"}},
        {"so does a node text", {{'X', "/a 5 6 7\n"}, {'U', "a/y 9"}}, {"a/x 5", "a/y 9", "a/z 7"}, {"a/y 9"}},
        {"a node text, whose lines wait for idle turns, does not undo a newer message",
         {{'X', "/a 5 6 7\n"}, {'O', "/a/y 8"}},
         {"a/x 5", "a/y 8", "a/z 7"},
         {}},
        {"a text the user types after a message was queued stays",
         {{'O', "/d/name Kick"}, {'U', "d/name Snare"}},
         {"d/name Snare"},
         {"d/name Snare"}},
        {"a burst of texts lands in turn", {{'O', "/d/name Kick"}, {'O', "/d/name Tom"}}, {"d/name Tom"}, {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SmallTree t;
        QueueFixture f;
        f.hooks.isOnline = true;
        f.queue->setMixerTree(t.root.get());
        std::mutex sentLock;
        std::vector<std::string> sent;
        f.hooks.onParamChange = [&](Cparam* p)
        {
            char value[32] = {};
            p->getString(value);
            std::lock_guard<std::mutex> guard(sentLock);
            sent.push_back(std::string(p->getPath() + 1) + " " + value);
        };
        for (const Step& step : c.steps)
        {
            const std::string text = step.text;
            if (step.kind == 'O')
            {
                const std::string m = oscMessage(text);
                ASSERT_TRUE(f.queue->sendOscMessage(m.data(), static_cast<int>(m.size())));
            }
            else if (step.kind == 'X')
                ASSERT_TRUE(t.root->enqueueUpdateBlock(step.text, static_cast<int>(text.size()), Tblocktext::borrowed,
                                                       Ttextsource::mixer));
            else
            {
                const size_t blank = text.find(' ');
                ASSERT_TRUE(t.param(text.substr(0, blank).c_str())->setString(text.c_str() + blank + 1));
            }
        }
        f.queue->startThread();
        ASSERT_TRUE(drained(*f.queue));

        for (const std::string& expected : c.after)
        {
            const size_t blank = expected.find(' ');
            char value[32] = {};
            t.param(expected.substr(0, blank).c_str())->getString(value);
            EXPECT_EQ(expected.substr(0, blank) + " " + value, expected);
        }
        std::lock_guard<std::mutex> guard(sentLock);
        EXPECT_EQ(sent, c.sent);
    }
}

// The user writes a leaf just after a message of the mixer for it was queued, while the queue thread may be applying
// that message at the same moment; the user's value stays every time. Repeated with a pause of varying length
// between the two, so the write falls before, during and after the message's application.
TEST(QueueThreaded, AWriteJustAfterAMessageForItWasQueuedStaysEveryTime)
{
    SmallTree t;
    QueueFixture f;
    f.hooks.isOnline = true;
    f.queue->setMixerTree(t.root.get());
    f.queue->startThread();
    Cparam* x = t.param("a/x");
    for (int round = 0; round < 3000; ++round)
    {
        const int console = round % 40;
        const int mine = 50 + round % 40;
        const std::string m = oscMessage("/a/x " + std::to_string(console));
        ASSERT_TRUE(f.queue->sendOscMessage(m.data(), static_cast<int>(m.size())));
        for (volatile int spin = 0; spin < (round % 16) * 200; ++spin)
        {
        }
        x->setInt(mine);
        ASSERT_TRUE(drained(*f.queue));
        ASSERT_EQ(x->getInt(), mine) << "round " << round;
        if (round % 500 == 0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1); // the posted records
    }
}
} // namespace
