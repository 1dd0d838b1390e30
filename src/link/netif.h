// The local IPv4 interfaces as discovery needs them: their enumeration through the platform's interface list, the
// broadcast addresses computed from their addresses and netmasks, the full list of discovery targets, and the
// checks that an address text is a dotted IPv4 address and a unicast one.
// Everything here is pure except enumerateInterfaces, which reads the platform's list; all may be called from any
// thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entry of the platform's interface list. Addresses are in host byte order.
struct sNetInterface
{
    std::string name;
    bool hasIpv4 = false;
    uint32_t address = 0;
    bool hasNetmask = false;
    uint32_t netmask = 0;
};

// The interfaces of the calling thread's network namespace, in the platform's list order; empty when the list
// cannot be read. Entries without an IPv4 address are kept (with hasIpv4 false), as the list gives them.
std::vector<sNetInterface> enumerateInterfaces();

// The dotted text of an address in host byte order ("192.168.1.255").
std::string dottedIpv4(uint32_t address);

// The broadcast address of each usable interface, in list order, at most `limit`: an interface is used when it has
// an IPv4 address and a netmask and the text of its address does not begin with "127.0.0.1" (so 127.0.0.10 is
// skipped as well); its broadcast address is the address OR the complement of the netmask.
std::vector<std::string> broadcastAddresses(const std::vector<sNetInterface>& interfaces, int limit = 5);

// Every target of one discovery burst, in sending order: "192.168.1.1", the interfaces' broadcast addresses (at most
// five), "255.255.255.255".
std::vector<std::string> discoveryTargets(const std::vector<sNetInterface>& interfaces);

// True when `text` is exactly four decimal octets 0-255 joined by dots, without signs, blanks or leading zeros
// ("10.0.0.7"); on success *out (when given) holds the address in host byte order.
bool parseDottedIpv4(const char* text, uint32_t* out = nullptr);

// True for a dotted IPv4 address that names one host: not 0.0.0.0/8, not multicast, reserved or the limited
// broadcast (224.0.0.0 and above). Loopback counts as a host address.
bool isUnicastIpv4(const char* text);
