// End-to-end test of the mixer emulator's discovery mode: broadcast discovery cannot be seen on loopback, so the test
// makes two network namespaces of its own inside the sandbox, joined by a veth pair, runs the emulator in one and a
// scripted client in the other. The test's own namespace keeps nothing but loopback. Where a namespace or the veth
// pair cannot be made the test skips loudly; it never falls back to any other network.
#include "e2e/emulator_harness.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace corvel::test
{
namespace
{
using namespace std::chrono_literals;

// A thread in a network namespace of its own; work handed to it runs there, and so do the programs it starts.
class NamespaceThread
{
public:
    NamespaceThread()
    {
        std::promise<void> started;
        auto ready = started.get_future();
        worker = std::thread(
            [this, &started]
            {
                if (unshare(CLONE_NEWNET) != 0)
                    failure = std::strerror(errno);
                tid = static_cast<int>(syscall(SYS_gettid));
                started.set_value();
                loop();
            });
        ready.wait();
    }

    ~NamespaceThread()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        worker.join();
    }

    bool ok() const { return failure.empty(); }
    const std::string& error() const { return failure; }
    int threadId() const { return tid; }

    // Runs fn on the thread and waits for it (bounded); false when it did not finish in time.
    bool run(std::function<void()> fn)
    {
        auto task = std::make_shared<std::packaged_task<void()>>(std::move(fn));
        auto done = task->get_future();
        {
            std::lock_guard<std::mutex> lock(mutex);
            tasks.push_back([task] { (*task)(); });
        }
        wake.notify_all();
        return done.wait_for(20s) == std::future_status::ready;
    }

private:
    std::thread worker;
    std::string failure;
    int tid = 0;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    bool stopping = false;

    void loop()
    {
        while (true)
        {
            std::function<void()> next;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stopping || !tasks.empty(); });
                if (tasks.empty())
                    return;
                next = std::move(tasks.front());
                tasks.pop_front();
            }
            next();
        }
    }
};

// True when the calling thread's namespace holds exactly loopback and the given veth end.
bool onlyLoopbackAnd(const char* veth)
{
    struct if_nameindex* names = if_nameindex();
    if (names == nullptr)
        return false;
    bool ok = true;
    int count = 0;
    for (auto* n = names; n->if_index != 0; ++n, ++count)
        ok = ok && (std::strcmp(n->if_name, "lo") == 0 || std::strcmp(n->if_name, veth) == 0);
    if_freenameindex(names);
    return ok && count == 2;
}

struct Answer
{
    std::optional<OscMessage> message;
    std::string fromIp;
};

// Sends one datagram from a broadcast-capable socket and waits for the first answer.
Answer exchange(const char* toIp, const std::vector<char>& bytes)
{
    Answer a;
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return a;
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(10024);
    inet_pton(AF_INET, toIp, &to.sin_addr);
    sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 3000) > 0)
    {
        std::vector<char> buf(2048);
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = recvfrom(fd, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n > 0)
        {
            buf.resize(static_cast<size_t>(n));
            a.message = parseOsc(buf);
            char ip[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &from.sin_addr, ip, sizeof ip);
            a.fromIp = ip;
        }
    }
    close(fd);
    return a;
}
} // namespace

TEST(EmulatorDiscovery, AnswersBroadcastDiscoveryWithItsOwnAddress)
{
    ASSERT_TRUE(insideSandbox()) << "this test builds namespaces and runs only inside tools/netns-run";

    NamespaceThread mixerSide, clientSide;
    if (!mixerSide.ok() || !clientSide.ok())
        GTEST_SKIP() << "SKIPPED LOUDLY: cannot make a network namespace here (" << mixerSide.error()
                     << clientSide.error() << "); broadcast discovery stays untested";
    const std::string pair = "ip link add corvel-c netns " + std::to_string(clientSide.threadId()) +
                             " type veth peer name corvel-e netns " + std::to_string(mixerSide.threadId()) +
                             " 2>/dev/null";
    if (std::system(pair.c_str()) != 0)
        GTEST_SKIP() << "SKIPPED LOUDLY: cannot make a veth pair here; broadcast discovery stays untested";
    ASSERT_TRUE(insideSandbox()) << "the veth pair must not appear in the test's own namespace";

    EmulatorProcess emulator;
    bool mixerUp = false;
    ASSERT_TRUE(mixerSide.run(
        [&]
        {
            mixerUp = onlyLoopbackAnd("corvel-e") &&
                      std::system("ip link set lo up && ip addr add 10.77.0.2/24 dev corvel-e && "
                                  "ip link set corvel-e up") == 0 &&
                      emulator.start("10.77.0.2", {"--discovery"});
        }));
    ASSERT_TRUE(mixerUp) << "the emulator did not start in its namespace";

    Answer raw, osc, status;
    bool clientUp = false;
    ASSERT_TRUE(clientSide.run(
        [&]
        {
            clientUp = onlyLoopbackAnd("corvel-c") &&
                       std::system("ip link set lo up && ip addr add 10.77.0.1/24 dev corvel-c && "
                                   "ip link set corvel-c up") == 0;
            // Nothing is sent unless this namespace holds only loopback and its end of the pair.
            if (!clientUp || !onlyLoopbackAnd("corvel-c"))
                return;
            raw = exchange("10.77.0.255", {'/', 'x', 'i', 'n', 'f', 'o'});
            osc = exchange("10.77.0.255", oscBytes("/xinfo"));
            status = exchange("10.77.0.2", oscBytes("/status"));
        }));
    ASSERT_TRUE(clientUp) << "the client's namespace could not be set up";

    for (const Answer* a : {&raw, &osc})
    {
        ASSERT_TRUE(a->message) << "no answer to broadcast discovery";
        EXPECT_EQ(a->message->address, "/xinfo");
        ASSERT_EQ(a->message->tags, "ssss");
        EXPECT_EQ(a->message->args[0].s, "10.77.0.2") << "discovery answers with the emulator's own address";
        EXPECT_EQ(a->fromIp, "10.77.0.2");
    }
    ASSERT_TRUE(status.message);
    EXPECT_EQ(status.message->address, "/status");
    EXPECT_EQ(status.fromIp, "10.77.0.2");
    EXPECT_EQ(emulator.stop(), 0);
}

TEST(EmulatorDiscovery, RefusesToListenEverywhereOutsideATestNamespace)
{
    ASSERT_TRUE(insideSandbox());
    NamespaceThread hostLike;
    if (!hostLike.ok())
        GTEST_SKIP() << "SKIPPED LOUDLY: cannot make a network namespace here (" << hostLike.error() << ")";
    EmulatorProcess emulator;
    bool other = false, started = false;
    // A bridge stands for a real network card: the discovery mode must refuse such a namespace.
    ASSERT_TRUE(hostLike.run(
        [&]
        {
            other = std::system("ip link set lo up && ip link add corvel-d type bridge 2>/dev/null") == 0;
            if (other)
                started = emulator.start("127.0.0.2", {"--discovery"});
        }));
    if (!other)
        GTEST_SKIP() << "SKIPPED LOUDLY: cannot make a bridge interface here";
    EXPECT_FALSE(started);
}
} // namespace corvel::test
