// The sandbox every socket test runs in: loopback works, and nothing can leave the machine.
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// The port is given in host order and converted here; ip must be a dotted IPv4 literal, since
// inet_pton resolves no names.
sockaddr_in endpoint(const char* ip, uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, ip, &a.sin_addr);
    return a;
}

// Owns its descriptor until scope exit, so it must not be copied: both copies would close it.
struct Socket
{
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    ~Socket() { close(fd); }
};
} // namespace

TEST(Sandbox, LoopbackDeliversAndOutsideIsUnreachable)
{
    // Checked first: outside the sandbox the sends below would reach a real network.
    ASSERT_TRUE(corvel::test::insideSandbox()) << "this test must run inside tools/netns-run";

    Socket listener, sender;
    const auto at = endpoint("127.0.0.2", 10024);
    ASSERT_EQ(bind(listener.fd, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);

    // sizeof counts the terminating zero, so five bytes travel and the received buffer compares as
    // a string.
    const char ping[] = "ping";
    ASSERT_EQ(sendto(sender.fd, ping, sizeof ping, 0, reinterpret_cast<const sockaddr*>(&at), sizeof at),
              static_cast<ssize_t>(sizeof ping));
    pollfd p{listener.fd, POLLIN, 0};
    // Bounds the wait to five seconds, so a lost datagram fails the test instead of blocking in
    // recv.
    ASSERT_EQ(poll(&p, 1, 5000), 1);
    char buffer[16] = {};
    EXPECT_EQ(recv(listener.fd, buffer, sizeof buffer, 0), static_cast<ssize_t>(sizeof ping));
    EXPECT_STREQ(buffer, "ping");

    int on = 1;
    setsockopt(sender.fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    for (const char* ip : {"192.168.1.1", "255.255.255.255"})
    {
        const auto to = endpoint(ip, 10024);
        // Cleared so that an earlier call's error cannot pass for this send's.
        errno = 0;
        EXPECT_EQ(sendto(sender.fd, ping, sizeof ping, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to), -1) << ip;
        EXPECT_EQ(errno, ENETUNREACH) << ip;
    }
}
