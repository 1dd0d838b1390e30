// End-to-end tests of the mixer link against the emulator on 127.0.0.2, inside the loopback-only sandbox: the real
// trees, the real message queue and the link connect by address, send changed parameters, apply the mixer's pushes
// without echoing them, and ignore spoofed and malformed datagrams. Every wait runs the message loop until an event
// is seen, bounded in time.
#include "e2e/emulator_harness.h"
#include "link/MyMessage.h"
#include "link/link_test_support.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvel::test
{
namespace
{
// Runs the message loop until `done` holds or 10 s passed; the result of `done`.
bool pumpUntil(const std::function<bool()>& done)
{
    const uint32_t deadline = juce::Time::getMillisecondCounter() + 10000;
    while (!done() && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    return done();
}

// The records the queue posts to the GUI thread.
class RecordListener : public juce::MessageListener
{
public:
    std::vector<sMSG> records;

    void handleMessage(const juce::Message& m) override
    {
        sMSG r;
        if (const auto* mm = dynamic_cast<const MyMessage*>(&m); mm != nullptr && mm->getRecord(r))
            records.push_back(r);
    }
    bool sawChangeOf(const Cparam* p) const
    {
        for (const sMSG& r : records)
            if (r.kind == 'N' && r.ptr == p)
                return true;
        return false;
    }
};

// The link, recording the address of every parameter message it queues.
class ObservedLink : public osc::OscCom
{
public:
    using osc::OscCom::OscCom;
    std::vector<std::string> queued;

    bool queuedAddress(const std::string& a) const
    {
        return std::find(queued.begin(), queued.end(), a) != queued.end();
    }

protected:
    bool queueOscMessage(const char* message, int length) override
    {
        queued.emplace_back(message);
        return OscCom::queueOscMessage(message, length);
    }
    bool queueNodeText(const char* text, int length) override
    {
        queued.emplace_back("node");
        return OscCom::queueNodeText(text, length);
    }
};

// The link's queue hooks, which can hold the queue thread just after it has sent one chosen parameter, as a busy
// machine holds it: whatever is queued meanwhile waits behind that record until release().
class GatedQueueHooks : public osc::LinkQueueHooks
{
public:
    using osc::LinkQueueHooks::LinkQueueHooks;

    void holdAfterSending(Cparam* p) { gate.store(p); }
    // Waits, bounded, until the queue thread is held.
    bool awaitHeld() { return held.wait(10000); }
    void release()
    {
        gate.store(nullptr);
        go.signal();
    }

    void paramChange(Cparam* p) override
    {
        osc::LinkQueueHooks::paramChange(p);
        if (p != nullptr && p == gate.load())
        {
            held.signal();
            go.wait(10000);
        }
    }

private:
    std::atomic<Cparam*> gate{nullptr};
    juce::WaitableEvent held, go;
};

// Starting the synchronisation stands here for the requests that follow going online: one request.
class FirstRequestHooks : public osc::LinkHooks
{
public:
    osc::OscCom* link = nullptr;
    void startSynchronisation() override { link->send_node_request("/ch/01/mix/fader"); }
};

class LinkEmulator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(insideSandbox()) << "this test opens sockets and runs only inside tools/netns-run";
        logFile = juce::File::createTempFile(".jsonl");
        ASSERT_TRUE(emulator.start(nextEmulatorAddress(), {"--log", logFile.getFullPathName().toStdString()}));
        linktest::resetConnectionState();
        queue = std::make_unique<CmessageQueue>(MyMessage::posterFor(records), 20480, sizeof(sMSG));
        ui::qmain = queue.get();
        link = std::make_unique<ObservedLink>(&page);
        link->setDialogs(&dialogs);
        hooks.link = link.get();
        link->setHooks(&hooks);
        queueHooks = std::make_unique<GatedQueueHooks>(*link);
        queue->setHooks(queueHooks.get());
        queue->startThread();
    }

    void TearDown() override
    {
        if (queueHooks != nullptr)
            queueHooks->release();
        if (queue != nullptr)
            queue->endThread();
        ui::qmain = nullptr;
        queue.reset();
        link.reset();
        emulator.stop();
        logFile.deleteFile();
    }

    // Connects as the "-i" option does: the remembered address, the endpoint aimed at it and the offline poll.
    void connectByAddress()
    {
        const std::string nameBefore = root->localprefs->ipname->getStringRef();
        root->localprefs->ipaddr->setString(emulator.address().c_str());
        local->autoconnsync->setInt(1);
        link->findDevice(emulator.address().c_str());
        link->send_text("/xinfo");
        ASSERT_TRUE(pumpUntil([&] { return link->online.load(); })) << "the link did not go online";
        ASSERT_TRUE(pumpUntil([&] { return !link->node_request_flag.load(); })) << "the first request got no answer";
        // The connect ends by storing the mixer's name, which the queue sends when it changed: a test that counts
        // what arrives from here on starts once it is in.
        const bool named = nameBefore != root->localprefs->ipname->getStringRef();
        const juce::String ipname = root->localprefs->ipname->getPath();
        ASSERT_TRUE(pumpUntil([&] { return queue->isDrained() && (!named || receivedCount(ipname) > 0); }))
            << "the mixer's name never reached the console";
    }

    // The emulator's log entries of datagrams it received, in order.
    std::vector<juce::var> received() const
    {
        std::vector<juce::var> in;
        juce::StringArray lines;
        lines.addLines(logFile.loadFileAsString());
        for (const juce::String& line : lines)
        {
            const juce::var entry = juce::JSON::parse(line);
            if (entry["dir"].toString() == "in")
                in.push_back(entry);
        }
        return in;
    }
    int receivedCount(const juce::String& address, juce::String* tags = nullptr) const
    {
        int count = 0;
        for (const juce::var& e : received())
            if (e["addr"].toString() == address)
            {
                ++count;
                if (tags != nullptr)
                    *tags = e["tags"].toString();
            }
        return count;
    }

    // The whole mixer tree as parameter text.
    static std::string treeText()
    {
        std::vector<char> buffer(400000);
        const int n = root->getAllParams(buffer.data(), 0, 1, static_cast<int>(buffer.size()));
        std::string all(buffer.data(), static_cast<size_t>(n));
        buffer.assign(buffer.size(), 0);
        const int m = root->localprefs->getAllParams(buffer.data(), 0, 1, static_cast<int>(buffer.size()));
        return all + std::string(buffer.data(), static_cast<size_t>(m));
    }

    // The lines of `after` that are not in `before` (the tree texts have one line per node, in a fixed order).
    static std::vector<std::string> changedLines(const std::string& before, const std::string& after)
    {
        juce::StringArray a, b;
        a.addLines(before);
        b.addLines(after);
        std::vector<std::string> changed;
        for (int i = 0; i < b.size(); ++i)
            if (i >= a.size() || a[i] != b[i])
                changed.push_back(b[i].toStdString());
        return changed;
    }

    // A push from the mixer that the test waits for, as a barrier behind everything sent before it.
    void pushAndWait(const char* command, Cparam* p)
    {
        ASSERT_TRUE(emulator.command(command));
        ASSERT_TRUE(pumpUntil([&] { return records.sawChangeOf(p); })) << command;
    }

    EmulatorProcess emulator;
    juce::File logFile;
    RecordListener records;
    linktest::ScriptedDialogs dialogs;
    FirstRequestHooks hooks;
    ConnectionLogic page{&dialogs};
    std::unique_ptr<CmessageQueue> queue;
    std::unique_ptr<ObservedLink> link;
    std::unique_ptr<GatedQueueHooks> queueHooks;
};
} // namespace

TEST_F(LinkEmulator, ConnectingByAddressGoesOnlineAfterTheStatusCheck)
{
    connectByAddress();
    Csetnetwork* net = local->setup->network;
    EXPECT_EQ(net->status->getInt(), 2);
    EXPECT_EQ(juce::String(net->xname->getStringRef()), "Emulator");
    EXPECT_EQ(juce::String(net->ipaddr->getStringRef()), juce::String(emulator.address()));
    EXPECT_EQ(Xmdl.load(), 1) << "the emulator reports KD40";
    EXPECT_TRUE(dialogs.asked.empty()) << "connecting by address asks nothing";

    std::vector<juce::String> order;
    for (const juce::var& e : received())
        order.push_back(e["addr"].toString());
    const auto at = [&](const char* a) { return std::find(order.begin(), order.end(), a) - order.begin(); };
    ASSERT_LT(at("/status"), static_cast<long>(order.size())) << "no /status reached the emulator";
    EXPECT_LT(at("/xinfo"), at("/status"));
    EXPECT_LT(at("/status"), at("/ch/01/mix/fader")) << "the request follows the status check";
    EXPECT_EQ(page.getRowCount(), 1);
}

TEST_F(LinkEmulator, AChangedParameterGoesOutAsOneMessageOfItsType)
{
    connectByAddress();
    Cchannel* ch = root->ch[2];
    // Each value differs from the one held, so each is a change that goes out.
    ch->mix->fader->setInt(300);
    ch->mix->on->flip();
    ch->config->name->setString("Kick");
    for (const char* a : {"/ch/03/mix/fader", "/ch/03/mix/on", "/ch/03/config/name"})
        ASSERT_TRUE(pumpUntil([&] { return link->queuedAddress(a); })) << "no answer to the set of " << a;

    const struct
    {
        const char* address;
        const char* tags;
    } expected[] = {{"/ch/03/mix/fader", "f"}, {"/ch/03/mix/on", "i"}, {"/ch/03/config/name", "s"}};
    for (const auto& e : expected)
    {
        juce::String tags;
        EXPECT_EQ(receivedCount(e.address, &tags), 1) << e.address;
        EXPECT_EQ(tags, e.tags) << e.address;
    }
    const auto stored = emulator.command("get /ch/03/config/name");
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find("Kick"), std::string::npos) << *stored;

    // A local-tree change never leaves the program.
    local->chan->selidx->setInt(local->chan->selidx->getInt() == 5 ? 6 : 5);
    ch->mix->fader->setInt(301);
    ASSERT_TRUE(
        pumpUntil([&] { return std::count(link->queued.begin(), link->queued.end(), "/ch/03/mix/fader") == 2; }));
    EXPECT_EQ(receivedCount("/ch/03/mix/fader"), 2);
    for (const juce::var& e : received())
        EXPECT_FALSE(e["addr"].toString().startsWith("local")) << e["addr"].toString();
}

TEST_F(LinkEmulator, APushChangesTheTreeReachesThePagesAndIsNotSentBack)
{
    connectByAddress();
    Cparam* fader = root->ch[1]->mix->fader;
    pushAndWait("push /ch/02/mix/fader ,f 0.25", fader);
    EXPECT_EQ(fader->getInt(), 255);
    // The queue handles records in order: once a later local change has gone out and been answered, an echo of the
    // pushed value would have gone out before it.
    root->ch[2]->mix->fader->setInt(root->ch[2]->mix->fader->getInt() == 100 ? 101 : 100);
    ASSERT_TRUE(pumpUntil([&] { return link->queuedAddress("/ch/03/mix/fader"); }));
    EXPECT_EQ(receivedCount("/ch/02/mix/fader"), 0) << "a value from the mixer was sent back";

    // Pushes into the editor's own preferences, as a message or as node text, change nothing.
    const int model = root->localprefs->xmodel->getInt();
    ASSERT_TRUE(emulator.command("push /-localprefs/xmodel ,i " + std::to_string(model == 2 ? 3 : 2)));
    ASSERT_TRUE(emulator.command("push-node /-localprefs/autoconnect ON"));
    ASSERT_TRUE(emulator.command("push-node /-localprefs/mixername/ipname \"Pushed\""));
    pushAndWait("push-node /ch/05/mix/fader -20.0", root->ch[4]->mix->fader);
    // Values from node text are not sent back either.
    root->ch[2]->mix->fader->setInt(root->ch[2]->mix->fader->getInt() == 100 ? 101 : 100);
    ASSERT_TRUE(
        pumpUntil([&] { return std::count(link->queued.begin(), link->queued.end(), "/ch/03/mix/fader") == 2; }));
    EXPECT_EQ(receivedCount("/ch/05/mix/fader"), 0) << "a value from a node answer was sent back";
    EXPECT_EQ(receivedCount("/-localprefs/xmodel"), 0);
    EXPECT_EQ(root->localprefs->xmodel->getInt(), model);
    EXPECT_EQ(root->localprefs->autoconnect->getInt(), 0);
    EXPECT_EQ(juce::String(root->localprefs->ipname->getStringRef()), "Emulator");
}

TEST_F(LinkEmulator, SpoofedAndMalformedDatagramsChangeNothing)
{
    connectByAddress();
    Cparam* barrier = root->ch[15]->mix->fader;
    const int original = barrier->getInt();
    const std::string before = treeText();
    for (const char* bad : {"spoof /ch/04/mix/fader ,f 0.9", "spoof /-prefs/name ,s \"Evil\"",
                            "spoof /status ,sss \"active\" \"127.0.0.250\" \"Evil\"", "malformed odd", "malformed big",
                            "malformed badtag", "malformed nonul", "malformed bundle"})
        ASSERT_TRUE(emulator.command(bad)) << bad;
    // A value the link has not seen, pushed after everything above.
    pushAndWait(original == 1023 ? "push /ch/16/mix/fader ,f 0.0" : "push /ch/16/mix/fader ,f 1.0", barrier);
    barrier->setInt(original);
    EXPECT_EQ(changedLines(before, treeText()), std::vector<std::string>{});
    EXPECT_TRUE(link->online);
    EXPECT_EQ(juce::String(local->setup->network->xname->getStringRef()), "Emulator");
}

// A message of the console that the link has judged and queued while the queue thread is still busy, and a change the
// user makes meanwhile to a leaf it carries: the message is the older, so it leaves that leaf alone (its other leaves
// are applied), and the user's value is what reaches the console. Forced: the queue thread is held behind another
// change of the user until both are queued. As a push of the leaf, as the answer to a request of its node, and as
// node text.
TEST_F(LinkEmulator, AConsoleMessageQueuedBeforeTheUsersChangeOfItsLeafLeavesThatChangeAlone)
{
    connectByAddress();
    Cparam* fader = root->ch[1]->mix->fader;
    Cparam* on = root->ch[1]->mix->on;
    Cparam* busy = root->ch[3]->mix->fader; // the change the queue thread is held behind
    const auto count = [&](const std::string& a) { return std::count(link->queued.begin(), link->queued.end(), a); };
    const struct
    {
        const char* what;
        const char* queuedAs; // what the link queues the console's message as
        bool carriesOn;       // the message also sets /ch/02/mix/on
        int mine;             // the user's position of the fader
        std::function<bool(int theirOn)> console;
        std::vector<std::string> sent; // what the console receives from the editor
    } cases[] = {
        {"a push of the leaf",
         "/ch/02/mix/fader",
         false,
         700,
         [&](int) { return emulator.command("push /ch/02/mix/fader ,f 0.25").has_value(); },
         {"/ch/04/mix/fader", "/ch/02/mix/fader"}},
        {"the answer to a request of the node",
         "/ch/02/mix",
         true,
         701,
         [&](int)
         {
             link->send_node_request("/ch/02/mix");
             return true;
         },
         {"/ch/04/mix/fader", "/ch/02/mix", "/ch/02/mix/fader"}},
        {"node text",
         "node",
         true,
         702,
         [&](int theirOn) {
             return emulator.command(std::string("push-node /ch/02/mix ") + (theirOn ? "ON" : "OFF") + " -20.0")
                 .has_value();
         },
         {"/ch/04/mix/fader", "/ch/02/mix/fader"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const int theirOn = 1 - on->getInt();
        ASSERT_TRUE(emulator.command("set /ch/02/mix/on ,i " + std::to_string(theirOn)));
        ASSERT_TRUE(emulator.command("set /ch/02/mix/fader ,f 0.25"));
        const size_t from = received().size();
        const auto queuedBefore = count(c.queuedAs);

        queueHooks->holdAfterSending(busy);
        busy->setInt(busy->getInt() == 100 ? 101 : 100);
        ASSERT_TRUE(queueHooks->awaitHeld());
        ASSERT_TRUE(c.console(theirOn));
        ASSERT_TRUE(pumpUntil([&] { return count(c.queuedAs) > queuedBefore; }));
        const auto echoesBefore = count("/ch/02/mix/fader");
        fader->setInt(c.mine); // the user, after the console's message was queued
        queueHooks->release();
        ASSERT_TRUE(pumpUntil([&] { return count("/ch/02/mix/fader") > echoesBefore && queue->isDrained(); }))
            << "the console did not answer the user's value";

        EXPECT_EQ(fader->getInt(), c.mine) << "the console's older message undid the user's change";
        if (c.carriesOn)
        {
            EXPECT_EQ(on->getInt(), theirOn) << "the rest of the message is applied";
        }
        std::vector<std::string> sent;
        double faderSent = -1.0;
        const auto in = received();
        for (size_t i = from; i < in.size(); ++i)
        {
            sent.push_back(in[i]["addr"].toString().toStdString());
            if (sent.back() == "/ch/02/mix/fader")
                faderSent = static_cast<double>(in[i]["args"][0]);
        }
        EXPECT_EQ(sent, c.sent) << "the user's two changes (and the request) and nothing else";
        EXPECT_NEAR(faderSent * 1023.0, c.mine, 0.5) << "the console was sent another value than the user's";
    }
}
} // namespace corvel::test
