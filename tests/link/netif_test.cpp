// Discovery targets from a made-up interface list, and the address checks behind the device list.
#include "link/netif.h"

#include <gtest/gtest.h>

namespace
{
// Checks how broadcast targets are derived from a list of interfaces, and which texts pass as
// addresses. The first two tests build that list by hand through a helper that turns texts into
// entries, with null standing for a missing address or netmask, and compare the resulting target
// list in order. The third reads the real interfaces of the machine instead. The last runs the
// text checks over a table, then takes one address to its number and back.
sNetInterface iface(const char* name, const char* address, const char* mask)
{
    sNetInterface i;
    i.name = name;
    i.hasIpv4 = address != nullptr;
    if (address != nullptr)
        parseDottedIpv4(address, &i.address);
    i.hasNetmask = mask != nullptr;
    if (mask != nullptr)
        parseDottedIpv4(mask, &i.netmask);
    return i;
}
} // namespace

TEST(DiscoveryTargets, BroadcastOfEachUsableInterfaceBetweenTheFixedTargets)
{
    const std::vector<sNetInterface> list = {
        iface("lo", "127.0.0.1", "255.0.0.0"), // loopback: skipped
        iface("eth0", "192.168.1.20", "255.255.255.0"),
        iface("eth0", nullptr, nullptr),              // an IPv6-only entry: skipped
        iface("wlan0", "10.1.2.3", nullptr),          // no netmask: skipped
        iface("lo:1", "127.0.0.10", "255.255.255.0"), // begins with "127.0.0.1": skipped
        iface("lo:2", "127.0.0.2", "255.255.255.0"),  // not skipped by the text rule
        iface("usb0", "172.16.5.9", "255.255.0.0"),
    };
    const std::vector<std::string> expected = {"192.168.1.1", "192.168.1.255", "127.0.0.255", "172.16.255.255",
                                               "255.255.255.255"};
    EXPECT_EQ(discoveryTargets(list), expected);
    EXPECT_EQ(discoveryTargets({}), (std::vector<std::string>{"192.168.1.1", "255.255.255.255"}));
}

TEST(DiscoveryTargets, AtMostFiveInterfaceBroadcasts)
{
    std::vector<sNetInterface> list;
    for (int k = 1; k <= 7; ++k)
        list.push_back(iface("eth", ("10.0." + std::to_string(k) + ".1").c_str(), "255.255.255.0"));
    const std::vector<std::string> targets = discoveryTargets(list);
    ASSERT_EQ(targets.size(), 7u);
    EXPECT_EQ(targets[1], "10.0.1.255");
    EXPECT_EQ(targets[5], "10.0.5.255");
    EXPECT_EQ(targets[6], "255.255.255.255");
}

TEST(DiscoveryTargets, EnumerationReadsLoopbackWithItsNetmask)
{
    // The tests run in a namespace holding only loopback: its entry is read with address and netmask, and skipped.
    bool sawLoopback = false;
    for (const sNetInterface& i : enumerateInterfaces())
        if (i.hasIpv4 && i.name == "lo")
        {
            sawLoopback = true;
            EXPECT_EQ(dottedIpv4(i.address), "127.0.0.1");
            ASSERT_TRUE(i.hasNetmask);
            EXPECT_EQ(dottedIpv4(i.netmask), "255.0.0.0");
        }
    // Without this flag the loop would pass even if the enumeration returned nothing.
    EXPECT_TRUE(sawLoopback);
    EXPECT_TRUE(broadcastAddresses(enumerateInterfaces()).empty());
}

TEST(Ipv4Text, OnlyDottedQuadsAreAddresses)
{
    struct Case
    {
        const char* text;
        bool dotted;
        bool unicast;
    };
    const Case cases[] = {
        {"192.168.1.20", true, true},     {"127.0.0.2", true, true},
        {"10.0.0.0", true, true},         {"0.0.0.0", true, false},
        {"255.255.255.255", true, false}, {"224.0.0.1", true, false},
        {"223.255.255.254", true, true},  {"256.1.1.1", false, false},
        {"1.2.3", false, false},          {"1.2.3.4.5", false, false},
        {"01.2.3.4", false, false},       {"1.2.3.4 ", false, false},
        {" 1.2.3.4", false, false},       {"+1.2.3.4", false, false},
        {"1..3.4", false, false},         {"", false, false},
        {"mixer.local", false, false},    {"1.2.3.4<x/>", false, false},
        {"1.2.3.0004", false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(parseDottedIpv4(c.text), c.dotted) << c.text;
        EXPECT_EQ(isUnicastIpv4(c.text), c.unicast) << c.text;
    }
    EXPECT_FALSE(parseDottedIpv4(nullptr));
    uint32_t a = 0;
    ASSERT_TRUE(parseDottedIpv4("10.77.0.2", &a));
    // The first number of the text lands in the highest byte: 10 is 0x0a, 77 is 0x4d.
    EXPECT_EQ(a, 0x0a4d0002u);
    EXPECT_EQ(dottedIpv4(a), "10.77.0.2");
}
