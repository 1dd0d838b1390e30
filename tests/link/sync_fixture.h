// Fixtures of the subscription and synchronisation tests: a fake link controller that records every packet it is
// asked to send (parsed back with oscpack) and plays the single outstanding request, answering requests at once
// unless told otherwise; fake boxes that answer with a preset button; and the trees with the connection parameters
// put back to their start values.
#pragma once

#include "link/LinkDialogs.h"
#include "link/OscSubscription.h"
#include "link/OscSync.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

#include <osc/OscReceivedElements.h>

#include <juce_events/juce_events.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace corvel::test
{
// One packet as the fake link saw it: the address and the arguments as texts ("s:meters/4", "i:7").
struct SentPacket
{
    enum class Via
    {
        packet,  // sendPacket (online only)
        text,    // sendText (online or not)
        request, // sendNodeRequest
        node,    // sendNode
        resend,  // resendRequest
    };
    Via via = Via::packet;
    std::string address;
    std::vector<std::string> args;
    bool online = false;
};

inline std::vector<std::string> oscArgTexts(const void* data, int size, std::string& address)
{
    std::vector<std::string> out;
    try
    {
        osc::ReceivedPacket packet(static_cast<const char*>(data), size);
        osc::ReceivedMessage m(packet);
        address = m.AddressPattern();
        for (auto a = m.ArgumentsBegin(); a != m.ArgumentsEnd(); ++a)
        {
            if (a->IsString())
                out.push_back(std::string("s:") + a->AsString());
            else if (a->IsInt32())
                out.push_back("i:" + std::to_string(a->AsInt32()));
            else if (a->IsFloat())
                out.push_back("f:" + std::to_string(a->AsFloat()));
            else
                out.push_back(std::string(1, a->TypeTag()));
        }
    }
    catch (const osc::Exception&)
    {
        address = "(malformed)";
    }
    return out;
}

class FakeLink : public CsubsLink, public CsyncLink
{
public:
    // Whether a request (path, node = sent with values) is answered at once; all are unless set.
    std::function<bool(const std::string& path, bool node)> answers;
    // Called for every request or node sent, before it is answered (tests cancel a pass from here).
    std::function<void(const std::string& path, bool node)> onRequest;
    OscSub* subs = nullptr;  // told by goOffline, as the link tells it
    OscSync* sync = nullptr; // told of answers
    std::atomic<bool> online{true};
    std::atomic<int> model{1};
    std::atomic<bool> syncingToMixer{false};
    std::atomic<int> goOfflineCalls{0};
    std::atomic<uint64_t> drops{0}; // what the system dropped at the socket, as the link reports it

    bool isOnline() const override { return online.load(); }
    uint64_t droppedDatagrams() const override { return drops.load(); }
    int modelIndex() const override { return model.load(); }

    void sendPacket(const void* data, int size) override
    {
        if (online.load())
            record(SentPacket::Via::packet, data, size);
    }
    void sendText(const char* address) override { record(SentPacket::Via::text, address); }
    // A value is seen as the packet it is sent as.
    void sendParam(Cparam* param) override
    {
        char buffer[1500];
        const int size = param->getOscMessage(buffer, sizeof buffer);
        if (size > 0)
            sendPacket(buffer, size);
    }

    void goOffline() override
    {
        goOfflineCalls.fetch_add(1);
        online.store(false);
        if (subs != nullptr)
        {
            subs->unsubscribeAll();
            subs->stopWatchdog();
            subs->clearMeters();
        }
        local->setup->network->status->setInt(1);
        local->setup->network->connect->setInt(0);
        local->setup->network->sync->setInt(0);
        wake.notify_all();
    }

    void sendNodeRequest(const char* path) override { makeRequest(path, false); }
    bool sendNode(const char* path) override
    {
        if (!online.load() || root->locateChild(path + 1) == nullptr)
            return false;
        makeRequest(path, true);
        return true;
    }
    bool requestPending() const override { return pending.load(); }
    void resendRequest() override
    {
        std::string path;
        {
            std::lock_guard<std::mutex> g(lock);
            if (!pending.load())
                return;
            path = requestPath;
        }
        record(SentPacket::Via::resend, path.c_str());
    }
    void abandonRequest() override
    {
        pending.store(false);
        repeats.store(0);
    }
    std::atomic<int>& repeatCount() override { return repeats; }
    void setSyncingToMixer(bool on) override { syncingToMixer.store(on); }
    uint64_t receivedMark() const override { return 0; }
    bool handedOnUpTo(uint64_t) const override { return true; }

    // Answers the outstanding request, as a message with its address would. Any thread.
    void answer()
    {
        if (!pending.exchange(false))
            return;
        repeats.store(0);
        if (sync != nullptr)
            sync->requestAnswered();
    }

    std::vector<SentPacket> sent() const
    {
        std::lock_guard<std::mutex> g(lock);
        return log;
    }
    std::vector<SentPacket> take()
    {
        std::lock_guard<std::mutex> g(lock);
        std::vector<SentPacket> out;
        out.swap(log);
        return out;
    }
    // The addresses of what went out by `via`, in order.
    std::vector<std::string> addresses(SentPacket::Via via) const
    {
        std::vector<std::string> out;
        for (const auto& p : sent())
            if (p.via == via)
                out.push_back(p.address);
        return out;
    }
    // Waits until `pred` holds on the log, or the time-out passes.
    bool waitFor(const std::function<bool(const std::vector<SentPacket>&)>& pred, int timeoutMs = 5000)
    {
        std::unique_lock<std::mutex> g(lock);
        return wake.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] { return pred(log); });
    }

    std::atomic<int> repeats{0};

private:
    void makeRequest(const char* path, bool node)
    {
        if (!online.load())
            return;
        {
            std::lock_guard<std::mutex> g(lock);
            requestPath = path;
            pending.store(true);
        }
        record(node ? SentPacket::Via::node : SentPacket::Via::request, path);
        if (onRequest)
            onRequest(path, node);
        if (!answers || answers(path, node))
            answer();
    }
    void record(SentPacket::Via via, const void* data, int size)
    {
        SentPacket p;
        p.via = via;
        p.args = oscArgTexts(data, size, p.address);
        p.online = online.load();
        push(std::move(p));
    }
    void record(SentPacket::Via via, const char* address)
    {
        SentPacket p;
        p.via = via;
        p.address = address;
        p.online = online.load();
        push(std::move(p));
    }
    void push(SentPacket p)
    {
        {
            std::lock_guard<std::mutex> g(lock);
            log.push_back(std::move(p));
        }
        wake.notify_all();
    }

    mutable std::mutex lock;
    std::condition_variable wake;
    std::vector<SentPacket> log;
    std::string requestPath;
    std::atomic<bool> pending{false};
};

// Boxes answered with a preset button; every question is recorded.
class FakeDialogs : public osc::LinkDialogs
{
public:
    struct Asked
    {
        osc::Ticon icon;
        std::string title, message;
        std::vector<std::string> buttons;
    };

    std::atomic<int> answer{-1};
    // Runs while a box is open, before it is answered (GUI thread).
    std::function<void()> whileOpen;

    int ask(osc::Ticon icon, const juce::String& title, const juce::String& message,
            const juce::StringArray& buttons) override
    {
        Asked a{icon, title.toStdString(), message.toStdString(), {}};
        for (const auto& b : buttons)
            a.buttons.push_back(b.toStdString());
        {
            std::lock_guard<std::mutex> g(lock);
            asked.push_back(a);
        }
        if (whileOpen)
            whileOpen();
        return answer.load();
    }
    void closeModalDialogs() override {}

    std::vector<Asked> questions() const
    {
        std::lock_guard<std::mutex> g(lock);
        return asked;
    }

private:
    mutable std::mutex lock;
    std::vector<Asked> asked;
};

// Builds both trees once and puts the parameters these tests change back to their start values.
inline void resetTrees()
{
    initializePfactory();
    Csetnetwork* net = local->setup->network;
    net->status->setInt(0);
    net->sync->setInt(0);
    net->connect->setInt(0);
    local->chan->selidx->setInt(0);
    local->rta->source->setInt(-1);
    local->rta->pos->setInt(0);
    root->localprefs->autoconnect->setInt(0);
    root->localprefs->syncdir->setInt(0);
    root->localprefs->updrate[0]->setInt(0);
    root->localprefs->updrate[1]->setInt(0);
    root->stat->usbCount->setInt(0);
}

// Runs the GUI thread's message loop until `pred` holds or the time-out passes. Message thread.
inline bool dispatchUntil(const std::function<bool()>& pred, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<uint32_t>(timeoutMs);
    while (!pred())
    {
        if (static_cast<int32_t>(juce::Time::getMillisecondCounter() - end) > 0)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
    return true;
}
} // namespace corvel::test
