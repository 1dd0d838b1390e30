// The datagram endpoint: socket lifetime, serialised writes, and the receive loop that posts each accepted datagram
// to the GUI thread.
#include "link/UdpConnection.h"

#include "link/MyMessage.h"

#include <arpa/inet.h>
#include <cerrno>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>

juce::CriticalSection UdpConnectionCriticalSection;

namespace
{
// The socket's drop count as the system keeps it (datagrams refused because the receive buffer was full), or 0 when
// the system does not tell.
uint64_t socketDrops(const juce::DatagramSocket& s)
{
    uint32_t info[SK_MEMINFO_VARS] = {};
    socklen_t length = sizeof info;
    if (getsockopt(s.getRawSocketHandle(), SOL_SOCKET, SO_MEMINFO, info, &length) != 0 ||
        length <= static_cast<socklen_t>(SK_MEMINFO_DROPS * sizeof(uint32_t)))
        return 0;
    return info[SK_MEMINFO_DROPS];
}

int receiveBufferOf(const juce::DatagramSocket& s)
{
    int size = 0;
    socklen_t length = sizeof size;
    return getsockopt(s.getRawSocketHandle(), SOL_SOCKET, SO_RCVBUF, &size, &length) == 0 ? size : -1;
}

// Asks for a receive buffer of `bytes`. The system reports twice what it grants (its bookkeeping share), so a
// report below twice the request means the system's cap stood in the way: the privileged option, which ignores the
// cap, is tried then and simply refused without the privilege.
void askForReceiveBuffer(juce::DatagramSocket& s, int bytes)
{
    const int handle = s.getRawSocketHandle();
    setsockopt(handle, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    if (receiveBufferOf(s) / 2 < bytes)
        setsockopt(handle, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes);
}
} // namespace

bool UdpConnection::acceptDatagramSize(int size)
{
    return size >= 4 && size <= maxDatagramSize && size % 4 == 0;
}

UdpConnection::UdpConnection(juce::MessageListener* l, bool d, int)
    : juce::Thread("UDP connection"), listener(l), delivering(d)
{
}

UdpConnection::~UdpConnection()
{
    disconnect();
}

void UdpConnection::initialiseSocket(const juce::String& toHost, int toPort)
{
    {
        const juce::ScopedLock lock(UdpConnectionCriticalSection);
        if (socket != nullptr)
            return;
        host = toHost;
        port = toPort;
        active = true;
        openLocked();
    }
    startThread();
}

void UdpConnection::disconnect()
{
    {
        const juce::ScopedLock lock(UdpConnectionCriticalSection);
        active = false;
    }
    resumeReading();
    // The receive loop sees the request within receiveWaitMs; the wait has no time limit, since a thread killed by
    // force on a starved machine dies with the endpoint's lock or the heap's held.
    stopThread(-1);
    std::shared_ptr<juce::DatagramSocket> closing;
    {
        const juce::ScopedLock lock(UdpConnectionCriticalSection);
        closing = releaseLocked();
    }
}

std::shared_ptr<juce::DatagramSocket> UdpConnection::releaseLocked()
{
    if (socket != nullptr)
        droppedBefore += socketDrops(*socket);
    return std::move(socket);
}

bool UdpConnection::openLocked()
{
    auto s = std::make_shared<juce::DatagramSocket>(true);
    if (!s->bindToPort(0))
        return false;
    askForReceiveBuffer(*s, receiveRequest.load());
    socket = std::move(s);
    ++openCount;
    opened.signal();
    return true;
}

juce::DatagramSocket* UdpConnection::writableLocked()
{
    if (socket == nullptr && active)
        openLocked();
    return socket.get();
}

bool UdpConnection::writeLocked(const juce::String& toHost, const void* data, int size)
{
    juce::DatagramSocket* s = writableLocked();
    if (s == nullptr)
        return size == 0;
    if (size < 0 || (size > 0 && data == nullptr))
        return false;
    const int written = s->write(toHost, port, data, size);
    return written >= 0 && written == size;
}

bool UdpConnection::sendMessage(const void* data, int size)
{
    const juce::ScopedLock lock(UdpConnectionCriticalSection);
    return writeLocked(host, data, size);
}

bool UdpConnection::sendToIP(const juce::String& toHost, const void* data, int size)
{
    const juce::ScopedLock lock(UdpConnectionCriticalSection);
    return writeLocked(toHost, data, size);
}

void UdpConnection::setArrivalHook(ArrivalHook* hook)
{
    arrivalHook.store(hook);
}

int UdpConnection::getLocalPort() const
{
    const juce::ScopedLock lock(UdpConnectionCriticalSection);
    return socket != nullptr ? socket->getBoundPort() : -1;
}

void UdpConnection::setReceiveBufferRequest(int bytes)
{
    receiveRequest.store(bytes);
}

int UdpConnection::getReceiveBufferSize() const
{
    const juce::ScopedLock lock(UdpConnectionCriticalSection);
    return socket != nullptr ? receiveBufferOf(*socket) : -1;
}

uint64_t UdpConnection::getDroppedDatagrams() const
{
    const juce::ScopedLock lock(UdpConnectionCriticalSection);
    return droppedBefore + (socket != nullptr ? socketDrops(*socket) : 0);
}

bool UdpConnection::holdReading(int timeoutMs)
{
    heldEvent.reset();
    holdRequested.store(true);
    notify();
    return holding.load() || heldEvent.wait(timeoutMs);
}

void UdpConnection::resumeReading()
{
    holdRequested.store(false);
    notify();
}

bool UdpConnection::heldHere()
{
    if (!holdRequested.load())
        return false;
    holding.store(true);
    heldEvent.signal();
    while (holdRequested.load() && !threadShouldExit())
        wait(receiveWaitMs);
    holding.store(false);
    return true;
}

int UdpConnection::getSocketHandle() const
{
    const juce::ScopedLock lock(UdpConnectionCriticalSection);
    return socket != nullptr ? socket->getRawSocketHandle() : -1;
}

juce::String UdpConnection::getHost() const
{
    const juce::ScopedLock lock(UdpConnectionCriticalSection);
    return host;
}

int UdpConnection::getOpenCount() const
{
    const juce::ScopedLock lock(UdpConnectionCriticalSection);
    return openCount;
}

bool UdpConnection::waitForOpenCount(int count, int timeoutMs) const
{
    const uint32_t start = juce::Time::getMillisecondCounter();
    while (getOpenCount() < count)
    {
        const int waited = static_cast<int>(juce::Time::getMillisecondCounter() - start);
        if (waited >= timeoutMs)
            return false;
        opened.wait(timeoutMs - waited);
    }
    return true;
}

void UdpConnection::giveUp(const std::shared_ptr<juce::DatagramSocket>& broken)
{
    std::shared_ptr<juce::DatagramSocket> closing; // released after the lock
    const juce::ScopedLock lock(UdpConnectionCriticalSection);
    if (socket == broken)
        closing = releaseLocked();
}

void UdpConnection::run()
{
    while (!threadShouldExit())
    {
        std::shared_ptr<juce::DatagramSocket> s;
        {
            const juce::ScopedLock lock(UdpConnectionCriticalSection);
            if (!active)
                return;
            if (socket == nullptr)
            {
                const uint32_t now = juce::Time::getMillisecondCounter();
                if (openCount == 0 || now - lastReopenAttempt >= static_cast<uint32_t>(reopenRetryMs))
                {
                    lastReopenAttempt = now;
                    openLocked();
                }
            }
            s = socket;
        }
        if (s == nullptr)
        {
            wait(idleSleepMs);
            continue;
        }
        if (heldHere())
            continue;
        // A blocking wait instead of a zero time-out and a sleep: a datagram is read as soon as it arrives, and a
        // stop request is still seen within receiveWaitMs.
        const int ready = s->waitUntilReady(true, receiveWaitMs);
        if (ready < 0)
        {
            giveUp(s);
            continue;
        }
        if (ready > 0 && !readNextMessageInt(*s))
            return;
        if (readFailed)
        {
            readFailed = false;
            giveUp(s);
        }
    }
}

bool UdpConnection::readNextMessageInt(juce::DatagramSocket& s)
{
    // One byte more than the largest datagram delivered, so a longer one shows by its count and is dropped whole.
    char buffer[maxDatagramSize + 4];
    const int handle = s.getRawSocketHandle();
    for (int k = 0; k < maxReadsPerWake; ++k)
    {
        if (threadShouldExit())
            return false;
        if (holdRequested.load())
            return true;
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t count =
            recvfrom(handle, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (count < 0)
        {
            // Nothing more waiting, or an error of the socket, which this read has taken from it (the next wait
            // would not see it): the loop gives the socket up.
            readFailed = errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
            return true;
        }
        deliver(buffer, static_cast<int>(count), from.sin_addr.s_addr, ntohs(from.sin_port));
    }
    return true;
}

void UdpConnection::deliver(const char* data, int size, uint32_t from, int fromPort)
{
    if (!acceptDatagramSize(size) || !delivering.load(std::memory_order_relaxed) || listener == nullptr)
        return;
    if (from != lastSender || lastSenderText.isEmpty())
    {
        char text[INET_ADDRSTRLEN] = {};
        in_addr a{};
        a.s_addr = from;
        inet_ntop(AF_INET, &a, text, sizeof text);
        lastSender = from;
        lastSenderText = juce::String(text);
    }
    ArrivalHook* hook = arrivalHook.load();
    const bool answered = hook != nullptr && hook->datagramArriving(data, size, lastSenderText, fromPort);
    auto* message = new MyMessage(MyMessage::datagramKind, juce::MemoryBlock());
    message->block.replaceAll(data, static_cast<size_t>(size));
    message->sender = lastSenderText;
    message->senderPort = fromPort;
    message->answeredRequest = answered;
    listener->postMessage(message);
}
