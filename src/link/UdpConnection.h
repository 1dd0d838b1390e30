// `UdpConnection`, the one UDP endpoint of the mixer link: a broadcast-capable datagram socket bound to a free local
// port and aimed at one destination host, with the "UDP connection" thread that reads every datagram and hands it to
// the listener on the GUI thread as a `MyMessage` of kind 3, with the sender's address and port.
//
// Design note. The socket is shared between the receive thread and the writers through a shared pointer that is only
// replaced while `UdpConnectionCriticalSection` is held; the receive thread works on its own reference, so a socket
// closed by another thread is never freed under it. Writes are serialised by the same lock (the framework's socket
// caches the last destination, so two unlocked writers would race on it). After a socket error the endpoint gives
// up that socket and opens a new one on its next poll or send, aimed at the same host and port, so the link is never
// left deaf. Received datagrams are read into storage of the receive thread's own; those longer than
// `maxDatagramSize`, empty ones and those whose length is not a multiple of 4 are dropped (an OSC packet is always a
// multiple of 4 bytes, and a cut packet is corrupted input).
// A console sends thousands of changes at once (a scene recall) faster than any reader on the same machine takes
// them one by one, so each socket asks for a receive buffer of `receiveBufferBytes` that holds such a burst whole, and
// the receive thread, once woken, reads every datagram waiting before it waits again: no readiness call, no mode
// switch and no text conversion of an unchanged sender per datagram. What the system still had to drop at the
// socket is counted by the system per socket, and `getDroppedDatagrams` adds those counts up, so the link can tell a
// loss when it happens. Every write is numbered under the write lock, so a caller can tell which of two writes
// reached the socket first.
#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

// Serialises the socket writes and every change of the socket pointer. Taken after the link's request lock
// (MessageCriticalSection), never before it.
extern juce::CriticalSection UdpConnectionCriticalSection;

class UdpConnection : public juce::Thread
{
public:
    // Sees every datagram the receive thread is about to post, on that thread, before the GUI thread does; true
    // when it took the datagram as the answer to an outstanding request (the posted message says so).
    class ArrivalHook
    {
    public:
        virtual ~ArrivalHook() = default;
        virtual bool datagramArriving(const char* data, int size, const juce::String& sender, int senderPort) = 0;
    };

    static constexpr int maxDatagramSize = 1500;
    static constexpr int idleSleepMs = 2;
    // The receive loop's wait for a datagram: one is read as soon as it arrives; the wait only bounds how long a stop
    // request takes to be seen, and how often an idle endpoint wakes.
    static constexpr int receiveWaitMs = 50;
    static constexpr int reopenRetryMs = 100;
    // The receive buffer each socket asks for: a console's burst of every parameter (some 3,000 datagrams, each
    // taking about a kilobyte of buffer on a local link) fits in it.
    static constexpr int receiveBufferBytes = 4 * 1024 * 1024;
    // At most this many datagrams are read per wake-up before the loop looks at a stop request again.
    static constexpr int maxReadsPerWake = 256;

    // True for the length of a datagram that is delivered: 4 to 1500 bytes, a multiple of 4. Any thread.
    static bool acceptDatagramSize(int size);

    // Stores the listener (not owned; receives every datagram on the GUI thread) and the delivery flag (false:
    // datagrams are read and thrown away). The socket stays closed and the thread stopped. The last argument is not
    // used. GUI thread.
    UdpConnection(juce::MessageListener* listener, bool deliver, int unused = 0);
    // Stops the receive thread and closes the socket. GUI thread.
    ~UdpConnection() override;

    // When no socket is open: stores host and port, opens a broadcast-capable socket bound to a free local port and
    // starts the receive thread. Does nothing while a socket is open. GUI thread.
    void initialiseSocket(const juce::String& host, int port);
    // Stops the receive thread (waiting until it has ended: it is never killed) and closes the socket; nothing is
    // reopened until the next initialiseSocket. GUI thread.
    void disconnect();

    // Writes one datagram to the stored host and port. Without a socket (none opened, or it could not be reopened)
    // only a size of 0 succeeds and nothing is sent. True when the whole datagram was written. Any thread.
    bool sendMessage(const void* data, int size);
    // The same write to `host` at the stored port. Any thread.
    bool sendToIP(const juce::String& host, const void* data, int size);

    // The local port of the open socket, or -1. Any thread.
    int getLocalPort() const;
    // The system handle of the open socket, or -1 (for tests and diagnostics). Any thread.
    int getSocketHandle() const;
    // The hook given every datagram that is posted (not owned; null: none). Set before the socket is opened.
    void setArrivalHook(ArrivalHook* hook);

    // The receive buffer the next sockets ask for (receiveBufferBytes unless set; tests make it small). A request
    // the system caps is asked for again with the privileged option, which works only where the program may raise
    // the system's cap. Any thread; takes effect when a socket is opened.
    void setReceiveBufferRequest(int bytes);
    // The receive buffer the system gave the open socket, in bytes as the system reports it (twice what it counts
    // for data), or -1 without a socket. Any thread.
    int getReceiveBufferSize() const;
    // The datagrams the system dropped at this endpoint's sockets since construction because their receive buffer
    // was full. Any thread.
    uint64_t getDroppedDatagrams() const;
    // For tests: holds the receive loop before its next read (datagrams stay in the socket's buffer, where the
    // system drops what does not fit) and waits up to `timeoutMs` until the loop is held; true when it is. Any
    // thread but the receive thread.
    bool holdReading(int timeoutMs);
    // Lets a held receive loop read again. Any thread.
    void resumeReading();

    // The destination of sendMessage. Any thread.
    juce::String getHost() const;
    // How many times a socket was opened since construction (the first one included). Any thread.
    int getOpenCount() const;
    // Waits until at least `count` sockets were opened, or `timeoutMs` passes; true when they were. Any thread.
    bool waitForOpenCount(int count, int timeoutMs) const;

    // The receive loop of the "UDP connection" thread.
    void run() override;

    // One read step on `s`: reads every datagram waiting (at most maxReadsPerWake) without blocking and posts each
    // whose size is accepted. False when the thread must exit. Receive thread.
    bool readNextMessageInt(juce::DatagramSocket& s);

private:
    // Opens and binds a new socket; the lock is held. False when the system refused.
    bool openLocked();
    // The socket to use for one write, reopened first when a previous error gave it up; the lock is held.
    juce::DatagramSocket* writableLocked();
    bool writeLocked(const juce::String& toHost, const void* data, int size);
    // Drops `broken` after an error unless it was already replaced; receive thread.
    void giveUp(const std::shared_ptr<juce::DatagramSocket>& broken);
    // Gives up the socket: its drop count is kept; the lock is held.
    std::shared_ptr<juce::DatagramSocket> releaseLocked();
    // Hands one read datagram to the hook and the listener; `from` is the sender's IPv4 address (network order),
    // `fromPort` the port it was sent from.
    void deliver(const char* data, int size, uint32_t from, int fromPort);
    // True while a hold is asked for; the loop reports that it holds and waits. Receive thread.
    bool heldHere();

    juce::MessageListener* const listener;
    std::shared_ptr<juce::DatagramSocket> socket; // guarded by UdpConnectionCriticalSection
    std::atomic<bool> delivering;
    std::atomic<ArrivalHook*> arrivalHook{nullptr};
    int port = 0;                   // guarded by UdpConnectionCriticalSection
    juce::String host;              // guarded by UdpConnectionCriticalSection
    bool active = false;            // between initialiseSocket and disconnect; guarded by UdpConnectionCriticalSection
    uint32_t lastReopenAttempt = 0; // receive thread only
    int openCount = 0;              // guarded by UdpConnectionCriticalSection
    mutable juce::WaitableEvent opened;
    std::atomic<int> receiveRequest{receiveBufferBytes};
    uint64_t droppedBefore = 0; // drops of the sockets given up; guarded by UdpConnectionCriticalSection
    std::atomic<bool> holdRequested{false};
    std::atomic<bool> holding{false};
    juce::WaitableEvent heldEvent;
    bool readFailed = false; // receive thread only: the last read met an error of the socket
    uint32_t lastSender = 0; // receive thread only: the last sender's address and its text
    juce::String lastSenderText;

    JUCE_DECLARE_NON_COPYABLE(UdpConnection)
};
