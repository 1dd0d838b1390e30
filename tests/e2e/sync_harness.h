// The rig of the synchronisation, meter and loss tests against the emulator: the real trees, queue, link,
// subscription object and synchronisation wired as the program wires them, with scripted boxes, a progress window
// that records each pass, and a stand-in for the connection page's reaction to a new search. Also the parameters a
// pass covers, the emulator's dump parsed by address, and the comparison of a parameter with a dumped value.
// Every wait runs the message loop until an event is seen, bounded in time.
#pragma once

#include "e2e/emulator_harness.h"
#include "link/MyMessage.h"
#include "link/OscCom.h"
#include "link/OscSubscription.h"
#include "link/OscSync.h"
#include "link/connect.h"
#include "link/link_test_support.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

namespace corvel::test
{
// Runs the message loop until `done` holds or the time-out passed; the result of `done`. Message thread.
inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 20000)
{
    const uint32_t deadline = juce::Time::getMillisecondCounter() + static_cast<uint32_t>(timeoutMs);
    while (!done() && static_cast<int32_t>(juce::Time::getMillisecondCounter() - deadline) < 0)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    return done();
}

// One value of the emulator's store.
struct DumpValue
{
    char tag = 0;
    double number = 0;
    std::string text;
};

// The emulator's "dump" lines ("ADDRESS ,T VALUE [LAW]") by address; repeated addresses keep the first.
inline std::map<std::string, DumpValue> parseDump(const std::string& dump)
{
    std::map<std::string, DumpValue> out;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line))
    {
        const auto blank = line.find(' ');
        if (blank == std::string::npos || line.size() < blank + 5 || line[blank + 1] != ',')
            continue;
        DumpValue v;
        v.tag = line[blank + 2];
        const size_t at = blank + 4;
        if (v.tag == 's')
        {
            for (size_t k = at + 1; k < line.size() && line[k] != '"'; ++k)
            {
                if (line[k] == '\\' && k + 1 < line.size())
                    ++k;
                v.text += line[k];
            }
        }
        else
            v.number = std::strtod(line.c_str() + at, nullptr);
        out.emplace(line.substr(0, blank), v);
    }
    return out;
}

// The parameters the answer to a request for `path` carries: the parameter itself, or the node's leading
// parameters in child order.
inline std::vector<Cparam*> coveredBy(const char* path)
{
    std::vector<Cparam*> out;
    Cnode* n = root->locateChild(path + 1);
    if (n == nullptr)
        return out;
    if (n->isParam())
        out.push_back(static_cast<Cparam*>(n));
    for (Cnode* c = n->isParam() ? nullptr : n->firstChild(); c != nullptr && c->isParam(); c = c->nextSibling())
        out.push_back(static_cast<Cparam*>(c));
    return out;
}

// The position a dumped value stands for in `p`, as the editor takes a received argument; false when the types
// disagree. Strings compare by text.
inline bool sameValue(const Cparam* p, const DumpValue& v, std::string& why)
{
    const int type = p->lawType();
    const char tag = type == ntString ? 's' : (type == ntInt || type == ntEnum) ? 'i' : 'f';
    if (tag != v.tag)
    {
        why = std::string("tag ") + v.tag + ", editor " + tag;
        return false;
    }
    if (tag == 's')
    {
        // The editor keeps at most its parameter's length of a received text.
        const std::string mine = p->getStringRef();
        why = "\"" + v.text + "\", editor \"" + mine + "\"";
        return mine == v.text.substr(0, static_cast<size_t>(std::max(p->getMax(), 0)));
    }
    int expected = 0;
    if (tag == 'i')
        expected = static_cast<int>(v.number);
    else
        expected = static_cast<int>((static_cast<float>(p->getMax()) + 0.5f) * static_cast<float>(v.number));
    expected = std::max(p->getMin(), std::min(p->getMax(), expected));
    why = std::to_string(v.number) + " (position " + std::to_string(expected) + "), editor position " +
          std::to_string(p->getInt());
    return expected == p->getInt();
}

// The number of parameters of `params` whose value differs from the emulator's dump `store`; when `report`, the
// first few are named as failures.
inline int countDiffering(const std::vector<Cparam*>& params, const std::map<std::string, DumpValue>& store,
                          bool report)
{
    int differ = 0;
    for (const Cparam* p : params)
    {
        const auto it = store.find(p->getPath());
        std::string why = "missing in the emulator";
        if (it != store.end() && sameValue(p, it->second, why))
            continue;
        if (++differ <= 10 && report)
            ADD_FAILURE() << p->getPath() << ": emulator " << why;
    }
    return differ;
}

// The parameters the answers to the node list carry.
inline std::vector<Cparam*> coveredByNodes()
{
    std::vector<Cparam*> out;
    for (int i = 0; i < syncpaths::numNodes; ++i)
        for (Cparam* p : coveredBy(syncpaths::node(i)))
            out.push_back(p);
    return out;
}

// Whether `address` is a node of the node list.
inline bool isNodePath(const std::string& address)
{
    static const std::set<std::string> nodes = []
    {
        std::set<std::string> s;
        for (int i = 0; i < syncpaths::numNodes; ++i)
            s.insert(syncpaths::node(i));
        return s;
    }();
    return nodes.count(address) != 0;
}

// The positions (or texts) of a parameter list, to see later whether anything overwrote them.
inline std::vector<std::string> snapshot(const std::vector<Cparam*>& params)
{
    std::vector<std::string> out;
    for (const Cparam* p : params)
        out.push_back(p->lawType() == ntString ? std::string(p->getStringRef()) : std::to_string(p->getInt()));
    return out;
}

// A different value for every parameter: another position, or another text.
inline void scramble(const std::vector<Cparam*>& params)
{
    int k = 0;
    for (Cparam* p : params)
    {
        ++k;
        if (p->lawType() == ntString)
        {
            p->setString(("z" + std::to_string(k)).c_str());
            continue;
        }
        const int range = p->getMax() - p->getMin() + 1;
        if (range > 1)
            p->setInt(p->getMin() + (p->getInt() - p->getMin() + range / 2 + 1) % range);
    }
}

// Records each pass and offers the Cancel button of the window.
class RecordingProgress : public CsyncProgress
{
public:
    void passStarted(OscSync& s) override
    {
        sync = &s;
        started.fetch_add(1);
    }
    void passEnded(const sSyncResult& r) override
    {
        std::lock_guard<std::mutex> g(lock);
        results.push_back(r);
    }
    int ended() const
    {
        std::lock_guard<std::mutex> g(lock);
        return static_cast<int>(results.size());
    }
    sSyncResult last() const
    {
        std::lock_guard<std::mutex> g(lock);
        return results.back();
    }

    OscSync* sync = nullptr;
    std::atomic<int> started{0};

private:
    mutable std::mutex lock;
    std::vector<sSyncResult> results;
};

// The records the program posts to the GUI thread. A status change to 0 ("searching devices") makes the connection
// page search again, as the page does.
class RigListener : public juce::MessageListener
{
public:
    std::vector<sMSG> records; // message thread only
    ConnectionLogic* page = nullptr;
    osc::OscCom* link = nullptr;
    int barriers = 0;
    int ticks = 0; // tick records of the subscription thread
    std::map<int, int> meterRecords;
    std::map<int, int> inconsistentRows; // rows that did not hold one whole blob of the emulator's ramp

    static constexpr char barrierKind = 'Z';

    void handleMessage(const juce::Message& m) override
    {
        sMSG r;
        const auto* mm = dynamic_cast<const MyMessage*>(&m);
        if (mm == nullptr || !mm->getRecord(r))
            return;
        if (r.kind == barrierKind)
        {
            ++barriers;
            return;
        }
        if (isTickRecord(r))
            ++ticks;
        if (isMeterRecord(r) && r.id < numMeterSlots)
        {
            ++meterRecords[r.id];
            if (!rampRow(static_cast<const int16_t*>(r.ptr), meterSlots[r.id].count))
                ++inconsistentRows[r.id];
        }
        records.push_back(r);
        Cparam* status = local->setup->network->status;
        if (r.kind == 'N' && r.ptr == status && status->getInt() == 0 && page != nullptr && link != nullptr &&
            !link->online.load())
            page->rescan_devices();
    }

    // The emulator's blob with tick t holds value i = -256 * ((4i + t) mod 96); an all-zero row is a cleared one.
    static bool rampRow(const int16_t* row, int n)
    {
        bool zero = true;
        for (int i = 0; i < n; ++i)
            zero = zero && row[i] == 0;
        if (zero)
            return true;
        const int t = (-row[0] / 256) % 96;
        for (int i = 0; i < n; ++i)
            if (row[i] != -256 * ((4 * i + t) % 96))
                return false;
        return true;
    }
};

class SyncRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(insideSandbox()) << "this test opens sockets and runs only inside tools/netns-run";
        linktest::resetConnectionState();
        local->chan->selidx->setInt(0);
        root->localprefs->updrate[0]->setInt(0);
        root->localprefs->updrate[1]->setInt(0);
    }

    // Starts the emulator with `options` and the program's link side around it; the subscription thread runs.
    void startRig(const std::vector<std::string>& options = {}, uint32_t watchdogMs = OscSub::watchdogMs)
    {
        logFile = juce::File::createTempFile(".jsonl");
        std::vector<std::string> all = {"--log", logFile.getFullPathName().toStdString()};
        all.insert(all.end(), options.begin(), options.end());
        ASSERT_TRUE(emulator.start(nextEmulatorAddress(), all));

        queue = std::make_unique<CmessageQueue>(MyMessage::posterFor(listener), 20480, sizeof(sMSG));
        ui::qmain = queue.get();
        link = std::make_unique<osc::OscCom>(&page);
        link->setDialogs(&dialogs);
        subs = std::make_unique<OscSub>(&listener);
        binding = std::make_unique<OscComBinding>(*link);
        sync = std::make_unique<OscSync>(*binding, *subs);
        sync->setProgressWindow(&progress);
        subs->attach(binding.get(), sync.get(), &dialogs);
        subs->setWatchdogInterval(watchdogMs);
        link->setHooks(subs.get());
        queueHooks = std::make_unique<osc::LinkQueueHooks>(*link);
        queue->setHooks(queueHooks.get());
        listener.page = &page;
        listener.link = link.get();
        queue->startThread();
        subs->startThread();
    }

    void TearDown() override
    {
        if (subs != nullptr)
            subs->stop(OscSub::stopTimeoutMs);
        if (sync != nullptr)
            sync->stopPass(5000);
        if (link != nullptr)
            link->setHooks(nullptr);
        if (queue != nullptr)
            queue->endThread();
        ui::qmain = nullptr;
        listener.link = nullptr;
        // Let posted work of the objects below run before they go.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        subs.reset();
        sync.reset();
        binding.reset();
        queue.reset();
        link.reset();
        emulator.stop();
        logFile.deleteFile();
        linktest::resetConnectionState();
    }

    // Connects as the "-i" option does (the remembered address, the endpoint aimed at it, one poll) and waits for the
    // first pass to end.
    void connectAndSync()
    {
        root->localprefs->ipaddr->setString(emulator.address().c_str());
        local->autoconnsync->setInt(1);
        const int before = progress.ended();
        link->findDevice(emulator.address().c_str());
        link->send_text("/xinfo");
        ASSERT_TRUE(pumpUntil([&] { return link->online.load(); })) << "the link did not go online";
        ASSERT_TRUE(pumpUntil([&] { return progress.ended() > before; }, 60000)) << "the pass did not end";
        ASSERT_TRUE(pumpUntil([&] { return !sync->isPassRunning(); }));
        drainQueue();
    }

    // Waits until the queue has handled every record appended so far (a record of its own kind is posted behind
    // them).
    void drainQueue()
    {
        const int before = listener.barriers;
        const sMSG barrier = makeMessageRecord(RigListener::barrierKind, 0, 0, nullptr);
        ASSERT_TRUE(queue->sendMessagePos(&barrier, false, false));
        ASSERT_TRUE(pumpUntil([&] { return listener.barriers > before; }));
    }

    std::map<std::string, DumpValue> dump()
    {
        const auto text = emulator.command("dump");
        EXPECT_TRUE(text.has_value());
        return text ? parseDump(*text) : std::map<std::string, DumpValue>{};
    }

    // Every parameter of `params` equals the emulator's value; returns the number that differ (the first few named).
    int countDifferences(const std::vector<Cparam*>& params, const std::map<std::string, DumpValue>& store)
    {
        return countDiffering(params, store, true);
    }

    // The emulator's log of received datagrams: address, type tags and the first argument's text.
    struct LoggedIn
    {
        std::string address, tags, firstArg;
    };
    std::vector<LoggedIn> received() const
    {
        std::vector<LoggedIn> in;
        juce::StringArray lines;
        lines.addLines(logFile.loadFileAsString());
        for (const juce::String& line : lines)
        {
            const juce::var e = juce::JSON::parse(line);
            if (e["dir"].toString() != "in")
                continue;
            const juce::var args = e["args"];
            in.push_back({e["addr"].toString().toStdString(), e["tags"].toString().toStdString(),
                          args.isArray() && args.size() > 0 ? args[0].toString().toStdString() : std::string()});
        }
        return in;
    }

    // Sends a request and waits until the emulator logged it: everything sent before it has arrived. Returns the
    // number of datagrams logged.
    size_t markEnd()
    {
        const size_t from = received().size();
        link->send_text("/xinfo");
        size_t end = 0;
        // Found anywhere after the entries logged before it: the keep-alive and renewals may already follow it.
        const bool seen = pumpUntil(
            [&]
            {
                const auto all = received();
                for (size_t k = from; k < all.size(); ++k)
                    if (all[k].address == "/xinfo")
                    {
                        end = k + 1;
                        return true;
                    }
                return false;
            });
        EXPECT_TRUE(seen) << "the marker request did not arrive";
        return end;
    }

    // Waits until the program has taken every answer the mixer sent so far: the mixer is given a text to hold, the
    // program asks for it last, and once it is in the tree every answer sent before it has been queued and applied.
    // `each` runs on every turn of the wait (to hand records to a page). Message thread.
    void awaitAnswers(const std::function<void()>& each = {})
    {
        const std::string mark = "mark " + std::to_string(++answerMarks);
        ASSERT_TRUE(emulator.command("set /-stat/networks/10/ssid ,s \"" + mark + "\""));
        link->send_text("/-stat/networks/10/ssid");
        ASSERT_TRUE(pumpUntil(
            [&]
            {
                if (each)
                    each();
                return root->stat->networks[9]->ssid->getStringRef() == mark;
            }))
            << "the marker never arrived";
        drainQueue();
    }

    EmulatorProcess emulator;
    juce::File logFile;
    RigListener listener;
    linktest::ScriptedDialogs dialogs;
    ConnectionLogic page{&dialogs};
    RecordingProgress progress;
    std::unique_ptr<CmessageQueue> queue;
    std::unique_ptr<osc::OscCom> link;
    std::unique_ptr<osc::LinkQueueHooks> queueHooks;
    std::unique_ptr<OscSub> subs;
    std::unique_ptr<OscComBinding> binding;
    std::unique_ptr<OscSync> sync;
    int answerMarks = 0;
};
} // namespace corvel::test
