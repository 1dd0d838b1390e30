// The datagram endpoint on loopback: which sizes are delivered, writes without a socket, a second initialisation,
// the reopening of the socket after an error, and a disconnect while a datagram is being handed on.
#include "link/MyMessage.h"
#include "link/UdpConnection.h"
#include "link_test_support.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>

namespace
{
// Collects the datagrams posted to the GUI thread (the test's thread runs the message loop).
class Collector : public juce::MessageListener
{
public:
    struct Got
    {
        int size;
        juce::String sender;
    };
    std::vector<Got> got;

    void handleMessage(const juce::Message& m) override
    {
        if (const auto* mm = dynamic_cast<const MyMessage*>(&m); mm != nullptr && mm->kind == MyMessage::datagramKind)
            got.push_back({static_cast<int>(mm->block.getSize()), mm->sender});
    }

    // Runs the message loop until `count` datagrams arrived or 5 s passed.
    bool waitFor(size_t count)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 5000;
        while (got.size() < count && juce::Time::getMillisecondCounter() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        return got.size() >= count;
    }
};

// A free UDP port on 127.0.0.1 that nobody listens on.
int closedPort()
{
    juce::DatagramSocket s(false);
    s.bindToPort(0, "127.0.0.1");
    return s.getBoundPort();
}
} // namespace

TEST(UdpConnectionThreaded, DeliversWholeDatagramsOf4To1500BytesOnly)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    for (int size : {0, 1, 3, 4, 6, 8, 1496, 1500, 1501, 1504, 4000})
        EXPECT_EQ(UdpConnection::acceptDatagramSize(size), size >= 4 && size <= 1500 && size % 4 == 0) << size;

    Collector collector;
    UdpConnection udp(&collector, true);
    udp.initialiseSocket("127.0.0.1", closedPort());
    ASSERT_GT(udp.getLocalPort(), 0);
    linktest::LoopbackPeer peer("127.0.0.1", 0);
    ASSERT_TRUE(peer.isBound());
    const int sizes[] = {0, 6, 8, 1500, 1501, 1504, 2000, 12};
    for (int size : sizes)
        peer.sendTo(udp.getLocalPort(), std::vector<char>(static_cast<size_t>(size), 'x'));
    ASSERT_TRUE(collector.waitFor(3));
    ASSERT_EQ(collector.got.size(), 3u);
    EXPECT_EQ(collector.got[0].size, 8);
    EXPECT_EQ(collector.got[1].size, 1500);
    EXPECT_EQ(collector.got[2].size, 12); // the 1501- to 2000-byte datagrams were dropped, not cut
    EXPECT_EQ(collector.got[0].sender, "127.0.0.1");
}

TEST(UdpConnectionThreaded, WritesWithoutASocketAndASecondInitialisation)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    Collector collector;
    UdpConnection udp(&collector, true);
    const char data[4] = {'/', 'a', 0, 0};
    EXPECT_TRUE(udp.sendMessage(data, 0));
    EXPECT_FALSE(udp.sendMessage(data, 4));
    EXPECT_FALSE(udp.sendToIP("127.0.0.1", data, 4));

    linktest::LoopbackPeer mixer("127.0.0.9", 0);
    ASSERT_TRUE(mixer.isBound());
    udp.initialiseSocket("127.0.0.9", mixer.port());
    const int firstPort = udp.getLocalPort();
    udp.initialiseSocket("127.0.0.8", 4242); // kept: a socket is open
    EXPECT_EQ(udp.getHost(), "127.0.0.9");
    EXPECT_EQ(udp.getLocalPort(), firstPort);
    EXPECT_TRUE(udp.sendMessage(data, 4));
    int from = 0;
    EXPECT_EQ(mixer.receive(5000, &from).size(), 4u);
    EXPECT_EQ(from, firstPort);

    udp.disconnect();
    EXPECT_EQ(udp.getLocalPort(), -1);
    EXPECT_FALSE(udp.sendMessage(data, 4)); // closed until the next initialiseSocket
}

TEST(UdpConnectionThreaded, ReopensItsSocketAfterAnError)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    Collector collector;
    UdpConnection udp(&collector, true);
    const int deadPort = closedPort();
    udp.initialiseSocket("127.0.0.1", deadPort);
    ASSERT_EQ(udp.getOpenCount(), 1);
    // Asking for asynchronous errors makes the port-unreachable answer to the next write an error of the socket.
    const int one = 1;
    ASSERT_EQ(setsockopt(udp.getSocketHandle(), IPPROTO_IP, IP_RECVERR, &one, sizeof one), 0);
    const char data[4] = {'/', 'a', 0, 0};
    udp.sendMessage(data, 4);
    ASSERT_TRUE(udp.waitForOpenCount(2, 5000)) << "the socket was not reopened after its error";

    // The new socket receives: the link is not left deaf.
    linktest::LoopbackPeer peer("127.0.0.1", 0);
    ASSERT_GT(udp.getLocalPort(), 0);
    peer.sendTo(udp.getLocalPort(), std::vector<char>(8, 'y'));
    ASSERT_TRUE(collector.waitFor(1));
    EXPECT_EQ(collector.got[0].size, 8);
}

TEST(UdpConnectionThreaded, AsksForALargeReceiveBufferAndCountsWhatTheSystemDropped)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    // The system reports twice what it grants; it grants the request, or its cap where the program may not pass it.
    const int cap = juce::File("/proc/sys/net/core/rmem_max").loadFileAsString().trim().getIntValue();
    {
        Collector collector;
        UdpConnection udp(&collector, true);
        udp.initialiseSocket("127.0.0.1", closedPort());
        const int granted = udp.getReceiveBufferSize();
        std::printf("receive buffer asked %d, reported %d (system cap %d)\n", UdpConnection::receiveBufferBytes,
                    granted, cap);
        EXPECT_GE(granted, 2 * std::min(UdpConnection::receiveBufferBytes, cap));
        EXPECT_EQ(udp.getDroppedDatagrams(), 0u);
    }

    // A small buffer and a held reader: what does not fit is dropped by the system and counted, the rest delivered.
    Collector collector;
    UdpConnection udp(&collector, true);
    udp.setReceiveBufferRequest(4096);
    udp.initialiseSocket("127.0.0.1", closedPort());
    linktest::LoopbackPeer peer("127.0.0.1", 0);
    ASSERT_TRUE(peer.isBound());
    ASSERT_TRUE(udp.holdReading(5000));
    constexpr int sent = 300;
    for (int k = 0; k < sent; ++k)
        peer.sendTo(udp.getLocalPort(), std::vector<char>(64, 'z'));
    const uint64_t dropped = udp.getDroppedDatagrams();
    EXPECT_GT(dropped, 0u);
    udp.resumeReading();
    ASSERT_TRUE(collector.waitFor(static_cast<size_t>(sent) - dropped));
    // Everything the socket kept has been read: a fence sent now is the next datagram.
    peer.sendTo(udp.getLocalPort(), std::vector<char>(8, 'f'));
    ASSERT_TRUE(collector.waitFor(static_cast<size_t>(sent) - dropped + 1));
    EXPECT_EQ(collector.got.size(), static_cast<size_t>(sent) - dropped + 1);
    EXPECT_EQ(collector.got.back().size, 8);
    EXPECT_EQ(udp.getDroppedDatagrams(), dropped);

    // The count survives the socket: a reopened endpoint adds to it.
    udp.disconnect();
    EXPECT_EQ(udp.getDroppedDatagrams(), dropped);
}

// A disconnect while the receive thread is still handing a datagram on (a starved machine) waits for it, however
// long: the thread is never killed in the middle of it. The datagram is held until the test lets it go, well past the
// time a disconnect once waited before it killed the thread.
TEST(UdpConnectionThreaded, ADisconnectWaitsForADatagramBeingHandedOnHoweverLong)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    struct HoldingHook : UdpConnection::ArrivalHook
    {
        juce::WaitableEvent entered, release;
        std::atomic<bool> finished{false};
        bool datagramArriving(const char*, int, const juce::String&, int) override
        {
            entered.signal();
            release.wait(-1);
            finished = true;
            return true;
        }
    } hook;
    Collector collector;
    UdpConnection udp(&collector, true);
    udp.setArrivalHook(&hook);
    udp.initialiseSocket("127.0.0.1", closedPort());
    ASSERT_GT(udp.getLocalPort(), 0);
    linktest::LoopbackPeer peer("127.0.0.1", 0);
    ASSERT_TRUE(peer.isBound());
    peer.sendTo(udp.getLocalPort(), std::vector<char>(8, 'x'));
    ASSERT_TRUE(hook.entered.wait(30000));
    juce::WaitableEvent stopped;
    std::thread stopper(
        [&]
        {
            udp.disconnect();
            stopped.signal();
        });
    EXPECT_FALSE(stopped.wait(3000)) << "the disconnect returned while the datagram was still being handed on";
    hook.release.signal();
    EXPECT_TRUE(stopped.wait(30000));
    stopper.join();
    EXPECT_TRUE(hook.finished);
    EXPECT_FALSE(udp.isThreadRunning());
}
