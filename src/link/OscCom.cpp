// The link object: endpoint, send primitives, the outstanding request, going online and offline, and the parameter
// sends of the queue thread. The receive dispatcher is in OscCom_dispatch.cpp.
#include "link/OscCom.h"

#include "link/connect.h"
#include "model/history.h"
#include "model/pfactory_fx.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"

#include <osc/OscException.h>
#include <osc/OscOutboundPacketStream.h>
#include <osc/OscReceivedElements.h>

#include <cstdio>
#include <cstring>

namespace osc
{
juce::CriticalSection MessageCriticalSection;

namespace
{
constexpr const char* initialTarget = "255.255.255.255";
constexpr char discoveryDatagram[] = {'/', 'x', 'i', 'n', 'f', 'o'};
constexpr int snapshotLoadPauseMs = 10;

// Builds an address-only message ("address" then the type tags ",") into `buffer`; its size, 0 when it does not fit.
int buildAddressOnly(char* buffer, int capacity, const char* address)
{
    try
    {
        OutboundPacketStream p(buffer, static_cast<std::size_t>(capacity));
        p << BeginMessage(address) << EndMessage;
        return static_cast<int>(p.Size());
    }
    catch (const Exception&)
    {
        return 0;
    }
}

// The address string at the start of a packet, bounded by its size; empty when it is not terminated.
juce::String packetAddress(const std::vector<char>& packet)
{
    const void* end = std::memchr(packet.data(), 0, packet.size());
    if (end == nullptr)
        return {};
    return juce::String::fromUTF8(packet.data(), static_cast<int>(static_cast<const char*>(end) - packet.data()));
}

// The address the answer to a request names: the request's own, or for "/node" the node it asks for.
juce::String answerAddressOf(const std::vector<char>& packet)
{
    const juce::String address = packetAddress(packet);
    if (address != "/node")
        return address;
    try
    {
        const ReceivedPacket p(packet.data(), static_cast<osc_bundle_element_size_t>(packet.size()));
        const ReceivedMessage m(p);
        if (m.ArgumentCount() == 0 || !m.ArgumentsBegin()->IsString())
            return {};
        const juce::String node = juce::String::fromUTF8(m.ArgumentsBegin()->AsString());
        return node.startsWith("/") ? node : "/" + node;
    }
    catch (const Exception&)
    {
        return {};
    }
}

Csetnetwork* network()
{
    return local != nullptr ? local->setup->network : nullptr;
}

// The link whose online flag the effect units read: the one made last (the program makes one).
std::atomic<OscCom*> queriedLink{nullptr};

bool linkOnlineQuery()
{
    const OscCom* l = queriedLink.load();
    return l != nullptr && l->online.load();
}

// True once the message loop has been told to stop: a question that this closed was not answered by the user.
bool quitUnderWay()
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    return messages != nullptr && messages->hasStopMessageBeenSent();
}

// The mixer gave a unit a new type: its slots are placeholders until the mixer's values are asked for.
void unitRetypedByMixer(int slot)
{
    OscCom* l = queriedLink.load();
    if (l != nullptr && !l->synchronising())
        l->request_fx_values(slot);
}
} // namespace

OscCom::OscCom(ConnectionLogic* connectPage) : pConnect(connectPage)
{
    udp = std::make_unique<UdpConnection>(this, true);
    udp->setArrivalHook(this);
    udp->initialiseSocket(initialTarget, mixerPort);
    if (pConnect != nullptr)
        pConnect->attachLink(this);
    queriedLink.store(this);
    setFxOnlineQuery(&linkOnlineQuery);
    setFxRetypedByMixer(&unitRetypedByMixer);
}

OscCom::~OscCom()
{
    OscCom* self = this;
    queriedLink.compare_exchange_strong(self, nullptr);
    udp.reset();
}

void OscCom::findDevice(const char* ip)
{
    if (ip == nullptr)
        return;
    const juce::String target = juce::String::fromUTF8(ip);
    {
        const juce::ScopedLock lock(remoteLock);
        if (target == remoteIP)
            return;
        remoteIP = target;
    }
    if (udp == nullptr)
        return;
    udp->disconnect();
    udp->initialiseSocket(target, mixerPort);
    juce::Thread::sleep(retargetSleepMs);
}

juce::String OscCom::getRemoteIP() const
{
    const juce::ScopedLock lock(remoteLock);
    return remoteIP;
}

void OscCom::send_packet(const void* data, int size)
{
    if (udp != nullptr && online.load())
        udp->sendMessage(data, size);
}

void OscCom::send_text(const char* address)
{
    if (address == nullptr || udp == nullptr)
        return;
    char buffer[requestBufferSize];
    const int size = buildAddressOnly(buffer, requestBufferSize, address);
    if (size > 0)
        udp->sendMessage(buffer, size);
}

void OscCom::send_path(const char* address)
{
    if (address == nullptr || udp == nullptr)
        return;
    char buffer[packetBufferSize];
    const int size = buildAddressOnly(buffer, packetBufferSize, address);
    if (size > 0)
        udp->sendMessage(buffer, size);
}

bool OscCom::makeRequestLocked(const char* data, int size, std::vector<sCarried> values, CconsoleLedger::Treread reread)
{
    request_packet.assign(data, data + size);
    request_values = std::move(values);
    requestReread = reread;
    node_request_flag.store(true);
    // Owed before it leaves: an answer queued the moment after is already known as one.
    oweRequestLocked(juce::Time::getMillisecondCounter());
    return udp->sendMessage(request_packet.data(), size);
}

void OscCom::oweRequestLocked(uint32_t nowMs)
{
    const juce::String address = answerAddressOf(request_packet);
    if (address.isNotEmpty())
        ledger.requestSent(address.toRawUTF8(), static_cast<int>(address.getNumBytesAsUTF8()), nowMs, requestReread);
    for (const sCarried& v : request_values)
        ledger.valueSent(*v.param, v.position, v.isText ? v.text.c_str() : nullptr, nowMs,
                         CconsoleLedger::Treread::never);
}

void OscCom::send_node_request(const char* path)
{
    if (path == nullptr || udp == nullptr || !online.load())
        return;
    char buffer[requestBufferSize];
    const int size = buildAddressOnly(buffer, requestBufferSize, path);
    if (size <= 0)
        return;
    const juce::ScopedLock lock(MessageCriticalSection);
    makeRequestLocked(buffer, size);
}

void OscCom::request_fx_values(int slot)
{
    if (slot < 0 || slot >= Croot::numFxUnits)
        return;
    char path[16];
    std::snprintf(path, sizeof path, "/fx/%d/par", slot + 1);
    send_node_request(path);
}

bool OscCom::send_node(const char* path)
{
    if (path == nullptr || udp == nullptr || root == nullptr)
        return false;
    Cnode* node = root->locateChild(path[0] == '/' ? path + 1 : path);
    if (node == nullptr)
        return false;
    char buffer[packetBufferSize];
    int size = 0;
    std::vector<sCarried> values;
    try
    {
        OutboundPacketStream stream(buffer, packetBufferSize);
        size = node->getOscMessage(&stream,
                                   [&](const Cparam& p, int position, const char* text)
                                   {
                                       values.push_back(
                                           {&p, position, text != nullptr, text != nullptr ? text : std::string()});
                                   });
    }
    catch (const Exception&)
    {
        size = 0;
    }
    if (!online.load() || size < 1 || size >= packetBufferSize)
        return false;
    const juce::ScopedLock lock(MessageCriticalSection);
    // A node sent is confirmed by its echo or counted as unconfirmed, never read again.
    makeRequestLocked(buffer, size, std::move(values), CconsoleLedger::Treread::never);
    return true;
}

bool OscCom::send_request(const void* data, int size)
{
    if (data == nullptr || size < 1 || size > packetBufferSize || udp == nullptr || !online.load())
        return false;
    const juce::ScopedLock lock(MessageCriticalSection);
    makeRequestLocked(static_cast<const char*>(data), size);
    return true;
}

bool OscCom::resend_request()
{
    if (udp == nullptr || !online.load())
        return false;
    const juce::ScopedLock lock(MessageCriticalSection);
    if (!node_request_flag.load() || request_packet.empty())
        return false;
    oweRequestLocked(juce::Time::getMillisecondCounter());
    return udp->sendMessage(request_packet.data(), static_cast<int>(request_packet.size()));
}

void OscCom::clear_request()
{
    const juce::ScopedLock lock(MessageCriticalSection);
    request_packet.clear();
    request_values.clear();
    node_request_flag.store(false);
}

bool OscCom::keepAccount(bool mayRead)
{
    // Asked only while something is owed: the queue's drained state takes its lock.
    const bool caughtUp = ledger.owesAnything() && dispatchedUpTo(arrivedMark()) &&
                          (ui::qmain == nullptr || ui::qmain->isDrained());
    ledger.upkeep(juce::Time::getMillisecondCounter(), caughtUp);
    if (mayRead && online.load() && !node_request_flag.load() && udp != nullptr)
    {
        std::string address;
        if (ledger.takeReread(address))
        {
            char buffer[requestBufferSize];
            const int size = buildAddressOnly(buffer, requestBufferSize, address.c_str());
            const juce::ScopedLock lock(MessageCriticalSection);
            if (size > 0 && !node_request_flag.load())
                makeRequestLocked(buffer, size, {}, CconsoleLedger::Treread::never);
        }
    }
    return ledger.takeOverflow();
}

juce::String OscCom::getRequestAddress() const
{
    const juce::ScopedLock lock(MessageCriticalSection);
    return node_request_flag.load() ? packetAddress(request_packet) : juce::String();
}

bool OscCom::synchronising() const
{
    const LinkHooks* h = hooks.load();
    return h != nullptr && h->synchronisationRunning();
}

bool OscCom::requestIs(const char* address, int length) const
{
    const juce::ScopedLock lock(MessageCriticalSection);
    return node_request_flag.load() && request_packet.size() > static_cast<size_t>(length) &&
           std::memcmp(request_packet.data(), address, static_cast<size_t>(length)) == 0 &&
           request_packet[static_cast<size_t>(length)] == 0;
}

bool OscCom::check_param_request(const char* address)
{
    if (address == nullptr || !node_request_flag.load())
        return false;
    const juce::ScopedLock lock(MessageCriticalSection);
    if (!node_request_flag.load() || request_packet.empty())
        return false;
    const size_t length = std::strlen(address);
    if (length + 1 > request_packet.size() || std::memcmp(request_packet.data(), address, length + 1) != 0)
        return false;
    releaseRequestLocked();
    return true;
}

bool OscCom::check_node_request(const char* text)
{
    if (text == nullptr || !node_request_flag.load())
        return false;
    const juce::ScopedLock lock(MessageCriticalSection);
    if (!node_request_flag.load() || request_packet.empty())
        return false;
    try
    {
        const ReceivedPacket packet(request_packet.data(),
                                    static_cast<osc_bundle_element_size_t>(request_packet.size()));
        const ReceivedMessage message(packet);
        if (message.ArgumentCount() == 0 || !message.ArgumentsBegin()->IsString())
            return false;
        const char* path = message.ArgumentsBegin()->AsString();
        if (std::strncmp(text, path, std::strlen(path)) != 0)
            return false;
    }
    catch (const Exception&)
    {
        return false;
    }
    releaseRequestLocked();
    return true;
}

void OscCom::releaseRequestLocked()
{
    request_packet.clear();
    request_values.clear();
    node_request_flag.store(false);
    node_repeatcount.store(0);
}

void OscCom::broadcastDevice(const char* ip)
{
    if (ip != nullptr && udp != nullptr)
        udp->sendToIP(juce::String::fromUTF8(ip), discoveryDatagram, static_cast<int>(sizeof discoveryDatagram));
    juce::Thread::sleep(discoverySleepMs);
}

void OscCom::goonline()
{
    Csetnetwork* net = network();
    if (udp == nullptr || net == nullptr || root == nullptr)
        return;
    // The pass that ends going online is pending from here, before anything sets `sync`: the background cycle, which
    // would otherwise ask for the nodes the pass is about to send and apply the mixer's answers, sends nothing until
    // that pass has ended.
    if (LinkHooks* h = hooks.load())
        h->synchronisationPending();
    const juce::String ip = juce::String::fromUTF8(net->ipaddr->getStringRef());
    const juce::String model = juce::String::fromUTF8(net->xmodel->getStringRef());
    findDevice(ip.toRawUTF8());
    root->localprefs->ipaddr->setString(ip.toRawUTF8());

    const int index = modelIndexOfText(model.toRawUTF8());
    if (index >= 0)
        Xmdl.store(index);

    online.store(true);
    node_repeatcount.store(0);
    net->status->setInt(2);
    if (Chistory* history = Chistory::installed())
        history->addDivider(Thistoryrow::connect);

    if (local->mixersnapshot->getInt() > 0 && local->autoconnsync->getInt() == 1)
    {
        root->snap->load->setInt(local->mixersnapshot->getInt());
        local->mixersnapshot->setInt(0);
        net->sync->setInt(1);
        juce::Thread::sleep(snapshotLoadPauseMs);
    }

    const int autoconnsync = local->autoconnsync->getInt();
    if (root->localprefs->autosync->getInt() != 0 || autoconnsync == 2 || autoconnsync == 3)
        net->sync->setInt(1);
    else if (root->localprefs->autoconnect->getInt() != 0 || autoconnsync == 1)
    {
        // sync keeps its value
    }
    else
    {
        LinkDialogs* d = dialogs.load();
        const int choice =
            d != nullptr ? d->ask(Ticon::question, "Synchronize (recommended)",
                                  "Do you want to transfer current settings?", {"Mixer -> PC", "PC -> Mixer", "Cancel"})
                         : -1;
        int confirm = -1;
        if (choice == 1 && !quitUnderWay())
            confirm = d->ask(Ticon::question, "Synchronize from PC",
                             "Mixer parameters will be set to current Edit settings!", {"Continue", "Cancel"});
        // The program is ending and closed the question: the link goes back offline without a word to the mixer, so
        // no pass starts during the shutdown.
        if (quitUnderWay())
        {
            online.store(false);
            net->status->setInt(1);
            net->sync->setInt(0);
            return;
        }
        if (choice == 0)
        {
            root->localprefs->syncdir->setInt(0);
            net->sync->setInt(1);
        }
        else if (choice == 1)
        {
            if (confirm == 0)
            {
                root->localprefs->syncdir->setInt(1);
                net->sync->setInt(1);
            }
            else
                net->sync->setInt(0);
        }
        else
            net->sync->setInt(0);
    }

    if (LinkHooks* h = hooks.load())
        h->startSynchronisation();
}

void OscCom::gooffline()
{
    // Offline before the subscriptions end: a synchronisation pass that is still ending then sends nothing more to
    // the mixer being dropped (no clock, no meter subscription after the bare "/unsubscribe"). Nothing is owed by a
    // console no longer connected.
    online.store(false);
    ledger.clear();
    if (LinkHooks* h = hooks.load())
    {
        h->unsubscribeAll();
        h->stopWatchdog();
        h->clearMeters();
    }
    if (Csetnetwork* net = network())
    {
        net->status->setInt(1);
        net->connect->setInt(0);
        net->sync->setInt(0);
    }
}

void OscCom::sendParam(Cparam* param)
{
    if (param == nullptr || udp == nullptr || !online.load())
        return;
    // The console echoes every value of its own tree: the local preferences are the editor's own.
    const bool owed = param->getPath()[0] == '/' && !isInLocalprefs(param);
    const uint32_t now = juce::Time::getMillisecondCounter();
    char buffer[packetBufferSize];
    const int size = param->getOscMessage(buffer, packetBufferSize,
                                          [&](const Cparam& p, int position, const char* text)
                                          {
                                              if (owed)
                                                  ledger.valueSent(p, position, text, now);
                                          });
    if (size == 0)
        return;
    udp->sendMessage(buffer, size);
    juce::Thread::sleep(paramSendSleepMs);
}

bool OscCom::queueOscMessage(const char* message, int length)
{
    return ui::qmain != nullptr && ui::qmain->sendOscMessage(message, length);
}

bool OscCom::queueNodeText(const char* text, int length)
{
    if (root == nullptr || ui::qmain == nullptr || length <= 0)
        return false;
    char* copy = new char[static_cast<size_t>(length) + 1];
    std::memcpy(copy, text, static_cast<size_t>(length));
    copy[length] = '\0';
    return root->enqueueUpdateBlock(copy, length, Tblocktext::owned, Ttextsource::mixer);
}

LinkQueueHooks::LinkQueueHooks(OscCom& l, std::function<void(const sMSG&)> logicFn) : link(l), logic(std::move(logicFn))
{
}

void LinkQueueHooks::paramChange(Cparam* p)
{
    if (p != nullptr && p->getPath()[0] == '/')
        link.sendParam(p);
}

CmixerJudge* LinkQueueHooks::mixerJudge()
{
    return &link.account();
}

bool LinkQueueHooks::online()
{
    return link.online.load();
}

void LinkQueueHooks::logicprocessMessage(const sMSG& record)
{
    if (logic)
        logic(record);
}
} // namespace osc
