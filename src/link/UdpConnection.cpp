// The datagram endpoint: socket lifetime, serialised writes, and the receive loop that posts each accepted datagram
// to the GUI thread.
#include "link/UdpConnection.h"

#include "link/MyMessage.h"

juce::CriticalSection UdpConnectionCriticalSection;

bool UdpConnection::acceptDatagramSize(int size)
{
    return size >= 4 && size <= maxDatagramSize && size % 4 == 0;
}

UdpConnection::UdpConnection(juce::MessageListener* l, bool d, int)
    : juce::Thread("UDP connection"), listener(l), deliver(d)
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
    stopThread(stopTimeoutMs);
    std::shared_ptr<juce::DatagramSocket> closing;
    {
        const juce::ScopedLock lock(UdpConnectionCriticalSection);
        closing = std::move(socket);
        socket = nullptr;
    }
}

bool UdpConnection::openLocked()
{
    auto s = std::make_shared<juce::DatagramSocket>(true);
    if (!s->bindToPort(0))
        return false;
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
        closing = std::move(socket);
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
    }
}

bool UdpConnection::readNextMessageInt(juce::DatagramSocket& s)
{
    // One byte more than the largest datagram delivered, so a longer one shows by its count and is dropped whole.
    char buffer[maxDatagramSize + 4];
    if (threadShouldExit())
        return false;
    juce::String sender;
    int senderPort = 0;
    const int count = s.read(buffer, static_cast<int>(sizeof buffer), false, sender, senderPort);
    if (!acceptDatagramSize(count) || !deliver.load(std::memory_order_relaxed) || listener == nullptr)
        return true;
    ArrivalHook* hook = arrivalHook.load();
    const bool answered = hook != nullptr && hook->datagramArriving(buffer, count, sender);
    auto* message = new MyMessage(MyMessage::datagramKind, juce::MemoryBlock());
    message->block.replaceAll(buffer, static_cast<size_t>(count));
    message->sender = sender;
    message->answeredRequest = answered;
    listener->postMessage(message);
    return true;
}
