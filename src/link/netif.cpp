// Interface enumeration through getifaddrs, broadcast computation and the dotted-address checks.
#include "link/netif.h"

#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace
{
constexpr const char* firstDiscoveryTarget = "192.168.1.1";
constexpr const char* lastDiscoveryTarget = "255.255.255.255";
constexpr int maxInterfaceBroadcasts = 5;

// Valid only for a sockaddr of family AF_INET; enumerateInterfaces checks the family before both
// of its calls.
uint32_t hostOrder(const sockaddr* a)
{
    return ntohl(reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr);
}
} // namespace

std::vector<sNetInterface> enumerateInterfaces()
{
    std::vector<sNetInterface> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return result;
    for (const ifaddrs* i = list; i != nullptr; i = i->ifa_next)
    {
        // getifaddrs lists one entry per address, so an interface with both IPv4 and IPv6 appears
        // more than once. An entry's address may also be null.
        sNetInterface entry;
        entry.name = i->ifa_name != nullptr ? i->ifa_name : "";
        if (i->ifa_addr != nullptr && i->ifa_addr->sa_family == AF_INET)
        {
            entry.hasIpv4 = true;
            entry.address = hostOrder(i->ifa_addr);
            if (i->ifa_netmask != nullptr && i->ifa_netmask->sa_family == AF_INET)
            {
                entry.hasNetmask = true;
                entry.netmask = hostOrder(i->ifa_netmask);
            }
        }
        result.push_back(std::move(entry));
    }
    // Names and addresses have been copied by now, so result does not depend on the freed list.
    freeifaddrs(list);
    return result;
}

std::string dottedIpv4(uint32_t address)
{
    char text[INET_ADDRSTRLEN] = {};
    const in_addr a{htonl(address)};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

std::vector<std::string> broadcastAddresses(const std::vector<sNetInterface>& interfaces, int limit)
{
    std::vector<std::string> result;
    for (const sNetInterface& i : interfaces)
    {
        // The limit counts results, so skipped interfaces do not use it up; a limit of 0 gives an
        // empty list.
        if (static_cast<int>(result.size()) >= limit)
            break;
        if (!i.hasIpv4 || !i.hasNetmask)
            continue;
        if (dottedIpv4(i.address).rfind("127.0.0.1", 0) == 0)
            continue;
        result.push_back(dottedIpv4(i.address | ~i.netmask));
    }
    return result;
}

std::vector<std::string> discoveryTargets(const std::vector<sNetInterface>& interfaces)
{
    std::vector<std::string> targets{firstDiscoveryTarget};
    for (std::string& b : broadcastAddresses(interfaces, maxInterfaceBroadcasts))
        targets.push_back(std::move(b));
    targets.push_back(lastDiscoveryTarget);
    return targets;
}

bool parseDottedIpv4(const char* text, uint32_t* out)
{
    if (text == nullptr)
        return false;
    uint32_t address = 0;
    const char* p = text;
    for (int octet = 0; octet < 4; ++octet)
    {
        // A text that ends early, such as "10.0.0", fails here on its NUL, before anything behind
        // it is read.
        if (octet > 0 && *p++ != '.')
            return false;
        if (*p < '0' || *p > '9')
            return false;
        if (*p == '0' && p[1] >= '0' && p[1] <= '9')
            return false; // a leading zero
        int value = 0;
        int digits = 0;
        // Up to four digits are taken, so a run like "1234" is seen to be too long while value
        // stays at 9999 or less and cannot overflow.
        while (*p >= '0' && *p <= '9' && digits < 4)
        {
            value = value * 10 + (*p++ - '0');
            ++digits;
        }
        if (digits > 3 || value > 255)
            return false;
        address = (address << 8) | static_cast<uint32_t>(value);
    }
    if (*p != '\0')
        return false;
    // Written only after the whole text has passed, so a failed parse leaves *out untouched.
    if (out != nullptr)
        *out = address;
    return true;
}

bool isUnicastIpv4(const char* text)
{
    uint32_t address = 0;
    if (!parseDottedIpv4(text, &address))
        return false;
    const uint32_t first = address >> 24;
    return first != 0 && first < 224;
}
