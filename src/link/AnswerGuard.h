// `CanswerGuard`, what keeps a console's answer from undoing the user. The console answers a request with the values
// it held when the request reached it, so an answer is older than every value the editor sent after that request went
// out: applied as it is, it would put back a value the user has just replaced. The guard keeps the write numbers of
// the recent requests (by address) and of the editor's last send of each parameter, and tells the dispatcher which
// leaves of a received message it must leave alone.
//
// Design note. The write numbers come from the endpoint, which numbers every datagram under its write lock, so "sent
// after the request" means "reached the socket after it". A request is remembered for `requestLifeMs` (longer than the
// resends and the give-up of any request), among the last `recentRequests`; an answer that comes later than that is
// taken as a change of the console. The dispatcher looks the guard up for every message only while the editor has
// sent a value after the oldest remembered request, so a burst from the console with nobody at the controls costs one
// atomic read per datagram. Every operation takes the guard's own lock, which is held around nothing but the guard's
// tables and the one write it numbers.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

class Cparam;

class CanswerGuard
{
public:
    static constexpr int recentRequests = 32;
    static constexpr uint32_t requestLifeMs = 10000;

    // Writes one request for `address` (of `length` bytes) through `write` (which returns the write number, 0 when
    // nothing was written) and remembers it at the time `nowMs`. Any thread.
    void writeRequest(const char* address, int length, uint32_t nowMs, const std::function<uint64_t()>& write);
    // Writes the value of `param` through `write` and remembers its write number. Any thread.
    void writeValue(const Cparam* param, const std::function<uint64_t()>& write);

    // True when the editor sent a value after some request still remembered: only then can a message hold a leaf to
    // leave alone. Any thread.
    bool mayProtect() const;
    // The write number of the oldest request for `address` (of `length` bytes) still remembered at `nowMs`; 0 when
    // there is none. Any thread.
    uint64_t requestedAt(const char* address, int length, uint32_t nowMs) const;
    // True when the editor sent `param` after write number `request`. Any thread.
    bool sentAfter(const Cparam* param, uint64_t request) const;

private:
    struct sRequest
    {
        std::string address;
        uint64_t write = 0;
        uint32_t at = 0;
    };

    mutable std::mutex lock;
    std::array<sRequest, recentRequests> requests; // a ring, the next slot at `next`
    int next = 0;
    std::unordered_map<const Cparam*, uint64_t> lastSent;
    std::atomic<uint64_t> oldestRequest{0}; // the write number of the oldest remembered request
    std::atomic<uint64_t> lastValue{0};     // the write number of the editor's last value
};
