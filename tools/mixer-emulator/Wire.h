// Wire helpers of the emulator: UDP endpoints, building OSC messages from values, decoding received datagrams
// (oscpack, with every parser exception caught), and the JSON-lines event log of every datagram.
#pragma once

#include "Store.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace emu
{
struct Endpoint
{
    uint32_t ip = 0; // host byte order
    uint16_t port = 0;

    std::string text() const;   // "127.0.0.2:10024"
    std::string ipText() const; // "127.0.0.2"
    bool operator<(const Endpoint& o) const { return ip != o.ip ? ip < o.ip : port < o.port; }
    bool operator==(const Endpoint& o) const { return ip == o.ip && port == o.port; }
    bool operator!=(const Endpoint& o) const { return !(*this == o); }
};

// Parses a dotted IPv4 address.
bool parseIp(const std::string& text, uint32_t& ip);
bool isLoopback(uint32_t ip);

// One OSC message built from an address and values; empty when it does not fit in `limit` bytes.
std::vector<char> buildMessage(const std::string& address, const std::vector<Value>& args, size_t limit = 65000);

// A received datagram, decoded as far as it goes. Blobs arrive as values of tag 'b' whose s holds the bytes.
struct Decoded
{
    bool ok = false;
    std::string error; // why it could not be parsed
    std::string address;
    std::string tags;
    std::vector<Value> args;
};
Decoded decodeMessage(const char* data, size_t size);

// The event log: one JSON object per line, flushed at once so that a reader sees every line as it happens.
class EventLog
{
public:
    ~EventLog();
    bool open(const std::string& path); // "-" is standard error
    bool active() const { return file != nullptr; }

    // A datagram: dir "in" or "out", the local port, the peer, and what was decoded or the raw text; when a text of
    // it is not UTF-8 (written with U+FFFD), "hex" holds the bytes shown: the whole datagram, or the raw ones.
    void datagram(const char* dir, const Endpoint& local, const Endpoint& peer, const char* data, size_t size,
                  const std::string& note = {});
    // Anything else the emulator does: a subscription expiring, a knob changing, a refused set. A text that is not
    // UTF-8 is written with U+FFFD and its bytes in "hex" (the detail's, or the event's when only that is faulty).
    void event(const std::string& what, const std::string& detail = {});

private:
    FILE* file = nullptr;
    bool ownsFile = false;
    double start = 0.0;
    double now() const;
};

// A JSON string of `s`: valid UTF-8 goes through unchanged, only the quote, the backslash and the control characters
// are escaped, and each byte that starts no valid UTF-8 sequence becomes U+FFFD.
std::string jsonString(const std::string& s);
// Whether `s` is valid UTF-8 throughout; the hexadecimal digits of bytes, two per byte.
bool isUtf8(const std::string& s);
std::string hexBytes(const char* data, size_t size);
} // namespace emu
