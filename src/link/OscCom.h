// `osc::OscCom` (global `osc_comm`), the one place where OSC packets are sent to and received from the mixer: it owns
// the datagram endpoint, holds the `online` flag the whole program reads, tracks the single outstanding request, and
// dispatches every received datagram on the GUI thread. It also carries going online and offline, the parameter
// sends of the queue thread, and sets the model index `Xmdl` (declared with the model) when it goes online.
//
// Design note. Only the mixer is listened to: online, a datagram not from the connected mixer's port is dropped;
// offline, a discovery or status answer is taken only when the address it reports is its own sender's and a unicast
// one. Received values never reach /-localprefs, the program's own preferences: messages and "node" lines addressed
// there are dropped before anything is queued. Every packet is built in storage of its own call; the outstanding
// request is an owned copy guarded by `MessageCriticalSection`, under which it is replaced, matched, resent and
// released. The answer to the outstanding request is matched as it arrives, on the receive thread, under the same rules
// the dispatcher applies to it, so a waiting synchronisation pass goes on without waiting for the GUI thread; the GUI
// thread still queues every datagram in the order of arrival, and counts of arrived and dispatched datagrams tell a
// waiter when it has caught up. On arrival the address is compared with the request's first, so a datagram that is
// not the answer costs the receive thread one compare. Every value the editor sends leaves through `sendParam` and
// every request through `makeRequestLocked`, and both record what the console owes in the `CconsoleLedger`, which
// the queue consults as it applies each message of the console. Every read of a received datagram is bounded by its
// length, and oscpack's exceptions end at this class: a packet the parser refuses is dropped.
#pragma once

#include "link/ConsoleLedger.h"
#include "link/LinkDialogs.h"
#include "link/UdpConnection.h"
#include "model/application.h"
#include "model/os_msg.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Cparam;
class ConnectionLogic;

namespace osc
{
// Guards the outstanding request. Taken before UdpConnectionCriticalSection, never after it.
extern juce::CriticalSection MessageCriticalSection;

// What the dispatcher did with one datagram.
enum class Tdispatch : uint8_t
{
    dropped,   // ignored: wrong sender, unknown or malformed, or refused by a rule
    queued,    // a parameter message (or any answer) queued as an 'O' record
    meter,     // a meter blob handed on (or refused by its count, which still feeds the watchdog)
    node,      // a "node" answer queued as a text block
    discovery, // an "/xinfo" answer entered into the device list
    status,    // a "/status" answer given to the status check
};

class OscCom : public juce::MessageListener, private UdpConnection::ArrivalHook
{
public:
    static constexpr int mixerPort = 10024;
    static constexpr int retargetSleepMs = 200;
    static constexpr int discoverySleepMs = 20;
    static constexpr int paramSendSleepMs = 1;
    static constexpr int requestBufferSize = 128;
    static constexpr int packetBufferSize = 1500;

    // Opens the endpoint aimed at "255.255.255.255" port 10024 (socket open, receive thread running), offline, with
    // no request outstanding. `connectPage` (not owned, may be null) receives the discovery and status answers and
    // is given this link. Also installs the effect units' seams, which reach the link made last: the query of the
    // online flag, and the request for a unit's values after the mixer reported its new type (not while a
    // synchronisation pass runs: the pass reads /fx/N/par itself right after /fx/N, and a request made meanwhile
    // would replace its outstanding one). GUI thread.
    explicit OscCom(ConnectionLogic* connectPage);
    // Stops and closes the endpoint. GUI thread, after the threads that send through the link have stopped.
    ~OscCom() override;

    // True while a mixer is connected. Written by goonline and gooffline; read anywhere without a lock.
    std::atomic<bool> online{false};
    // True while the synchronisation thread sends the editor's parameters to the mixer.
    std::atomic<bool> syncing_to_mixer{false};
    // A request is outstanding; how often it was resent or waited for; the synchronisation's progress counter.
    std::atomic<bool> node_request_flag{false};
    std::atomic<int> node_repeatcount{0};
    std::atomic<int> paramcount{0};

    // The modal questions (not owned; null answers every question with Cancel) and the subscription hooks (not
    // owned; null: nothing is told). Set before the link is used. GUI thread.
    void setDialogs(LinkDialogs* d) { dialogs.store(d); }
    LinkDialogs* getDialogs() const { return dialogs.load(); }
    void setHooks(LinkHooks* h) { hooks.store(h); }
    LinkHooks* getHooks() const { return hooks.load(); }

    // Aims the endpoint at a mixer: when `ip` differs from the current target, reopens the socket aimed at it and
    // sleeps 200 ms. GUI thread.
    void findDevice(const char* ip);
    // The address the endpoint is aimed at; empty before the first findDevice. Any thread.
    juce::String getRemoteIP() const;
    UdpConnection* getEndpoint() const { return udp.get(); }
    // The datagrams the system dropped at the endpoint because its receive buffer was full, since the start. Any
    // thread.
    uint64_t droppedDatagrams() const { return udp != nullptr ? udp->getDroppedDatagrams() : 0; }

    // Sends the bytes while online; nothing offline. Any thread.
    void send_packet(const void* data, int size);
    // Sends an address-only message to the current target, online or not. Any thread.
    void send_text(const char* address);
    void send_path(const char* address);
    // Online: sends an address-only request for `path` and makes it the outstanding request. Offline: nothing.
    // Any thread.
    void send_node_request(const char* path);
    // Online: asks for every parameter slot of effect unit `slot` (0-3) with the request for /fx/N/par, whose answer
    // fills par 01-64. Offline or another slot: nothing. Any thread.
    void request_fx_values(int slot);
    // Online: sends the local values of the node at `path` and makes that message the outstanding request; true when
    // it was sent. Any thread.
    bool send_node(const char* path);
    // Makes a prebuilt packet the outstanding request and sends it once, online only; true when sent. Any thread.
    bool send_request(const void* data, int size);
    // Sends the outstanding request again, re-checked under the request lock; false when there is none or offline.
    // Any thread.
    bool resend_request();
    // Forgets the outstanding request (a request given up). Any thread.
    void clear_request();
    // The address of the outstanding request, or empty. Any thread.
    juce::String getRequestAddress() const;
    // True while a synchronisation pass runs (as the hooks tell; false without hooks). Any thread.
    bool synchronising() const;

    // Answer matching: a message whose address equals the request's whole address, or a "node" answer whose text
    // (given from its second character) begins with the request's first string argument, clears the request. True
    // when it did. Any thread.
    bool check_param_request(const char* address);
    bool check_node_request(const char* text);

    // Sends the raw 6-byte discovery datagram "/xinfo" to `ip` port 10024, then sleeps 20 ms. GUI thread.
    void broadcastDevice(const char* ip);

    // Goes online with the mixer chosen in local/setup/network, decides the synchronisation and starts it. GUI thread.
    void goonline();
    // Goes offline: offline at once, then a running synchronisation pass ended, subscriptions ended, watchdog off,
    // meters cleared, status 1, connect and sync 0. GUI thread or the subscription thread.
    void gooffline();

    // The one send of a value: while online, the parameter's message is sent, what the console owes for it (a
    // parameter of the mixer tree outside /-localprefs) is recorded, then the thread sleeps 1 ms. Any thread.
    void sendParam(Cparam* param);

    // What the console owes, and the judge the queue applies its messages with. Any thread.
    CconsoleLedger& account() { return ledger; }
    // The subscription tick's upkeep of the account: what has been owed too long is presumed lost (once every
    // datagram received has been applied), and when `mayRead` and no request is outstanding, the next leaf or node
    // waiting to be read again is asked for. True when more waited than the account holds: the whole set must be
    // read again. Subscription thread.
    bool keepAccount(bool mayRead);

    // The receive dispatcher for the endpoint's datagrams (MyMessage of kind 3). GUI thread.
    void handleMessage(const juce::Message& message) override;
    // The dispatcher's core for one datagram, its sender's address text and the port it came from;
    // `answeredOnArrival`: the receive thread already matched it to the outstanding request. GUI thread.
    Tdispatch dispatchDatagram(const char* data, int size, const juce::String& sender, int senderPort,
                               bool answeredOnArrival = false);

    // A mark of the datagrams received so far (each counted once the receive thread has matched it against the
    // outstanding request), and whether the GUI thread has dispatched every datagram up to a mark (everything it
    // queues is then in the queue). Any thread.
    uint64_t arrivedMark() const { return datagramsArrived.load(); }
    bool dispatchedUpTo(uint64_t mark) const { return datagramsDispatched.load() >= mark; }

protected:
    // Hands a received parameter message to the queue as an 'O' record; false when nothing was queued. GUI thread.
    virtual bool queueOscMessage(const char* message, int length);
    // Queues the text of a "node" answer (already cleared of lines addressed to /-localprefs) as a mixer-origin
    // block on the mixer tree; false when nothing was queued. GUI thread.
    virtual bool queueNodeText(const char* text, int length);

private:
    // A value a node sent to the console carries: a resend of the node owes it again.
    struct sCarried
    {
        const Cparam* param = nullptr;
        int position = 0;
        bool isText = false;
        std::string text;
    };

    // The receive thread's look at a datagram before it is posted: the answer to the outstanding request, taken by
    // the rules of the dispatcher, releases it at once. True when it did.
    bool datagramArriving(const char* data, int size, const juce::String& sender, int senderPort) override;
    // Whether a datagram came from the connected mixer: its address and the port the link sends to (any other port of
    // that host is another program). Any thread.
    bool isFromMixer(const juce::String& sender, int senderPort) const;
    // The dispatcher's rules for a parameter message from the connected mixer (an address beginning with "/"):
    // false when it is dropped. Any thread.
    bool acceptsParameterMessage(const char* data, int size, const char* address, int addressLength) const;
    Tdispatch dispatchOnline(const char* data, int size, const char* address, int addressLength,
                             bool answeredOnArrival);
    Tdispatch dispatchOffline(const char* data, int size, const char* address, const juce::String& sender);
    Tdispatch dispatchMeter(const char* data, int size, const char* address, int addressLength);
    Tdispatch dispatchNode(const char* data, int size);
    // Replaces the outstanding request with a copy of the packet (and, for a node sent, the values it carries),
    // records what the console owes for it and sends it; MessageCriticalSection is held. A request whose answer is
    // presumed lost is read again once, unless `reread` says never (a re-read itself, and a node sent).
    bool makeRequestLocked(const char* data, int size, std::vector<sCarried> values = {},
                           CconsoleLedger::Treread reread = CconsoleLedger::Treread::once);
    // Records, at `nowMs`, the answer and the values the outstanding request owes; MessageCriticalSection is held.
    void oweRequestLocked(uint32_t nowMs);
    CconsoleLedger::Treread requestReread = CconsoleLedger::Treread::once; // guarded by MessageCriticalSection
    // Releases the outstanding request after its answer; MessageCriticalSection is held.
    void releaseRequestLocked();
    // Whether the outstanding request's address is the `length` bytes at `address`. Any thread.
    bool requestIs(const char* address, int length) const;

    std::unique_ptr<UdpConnection> udp;
    mutable juce::CriticalSection remoteLock; // guards remoteIP only
    juce::String remoteIP;
    ConnectionLogic* const pConnect;
    std::atomic<LinkDialogs*> dialogs{nullptr};
    std::atomic<LinkHooks*> hooks{nullptr};
    std::vector<char> request_packet; // guarded by MessageCriticalSection; empty when none was made
    std::vector<sCarried> request_values; // the values the outstanding request carries; guarded likewise
    CconsoleLedger ledger;
    std::atomic<uint64_t> datagramsArrived{0};    // posted by the receive thread
    std::atomic<uint64_t> datagramsDispatched{0}; // dispatched by the GUI thread

    JUCE_DECLARE_NON_COPYABLE(OscCom)
};

// What the message queue needs of the link: parameter sends, the online flag and the judge of the console's
// messages; the offline logic is forwarded to the function given (none: nothing). The queue thread calls them all.
class LinkQueueHooks : public CqueueHooks
{
public:
    explicit LinkQueueHooks(OscCom& link, std::function<void(const sMSG&)> logic = {});

    // A changed parameter of the mixer tree (path beginning with "/") is sent.
    void paramChange(Cparam* p) override;
    bool online() override;
    void logicprocessMessage(const sMSG& record) override;
    CmixerJudge* mixerJudge() override;

private:
    OscCom& link;
    std::function<void(const sMSG&)> logic;
};

// Helpers of the dispatcher, exposed for tests.
// True when `size` bytes hold one OSC message whose address, type tags and arguments all lie within them in the
// OSC 1.0 layout (every string NUL-padded to a multiple of four), with known type tags only. Any thread.
bool isWellFormedOscMessage(const char* data, int size);
// True when the node the address names (as the queue thread will look it up) lies in /-localprefs. Any thread.
bool addressedToLocalprefs(const char* address, int length);
// The text of a "node" answer without its lines addressed to /-localprefs (path lines are followed as the text reader
// follows them, so a relative line below a /-localprefs current node is dropped too). Any thread.
std::string withoutLocalprefsLines(const char* text, int length);
} // namespace osc

// The single link object; defined and set by the main content component.
extern osc::OscCom* osc_comm;
