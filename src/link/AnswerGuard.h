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
// The console also answers every value it is sent, with the value it then holds, in the order the values came. So
// each value the editor sends is owed one answer: a message for that parameter alone pays the oldest debt, and one
// that pays for a value the editor has since replaced is that older value coming back; it is not applied. A debt is
// forgotten after `requestLifeMs`. When an answer is lost, the next message for the parameter pays its debt instead;
// with one answer lost the editor still ends where the console does, whatever the order of the console's own change
// and the user's values, but with two or more lost, a change of the console that pays for a replaced value is missed.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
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
    // Writes the value of `param` through `write` at the time `nowMs` and remembers its write number, and that the
    // console owes an answer to it. Any thread.
    void writeValue(const Cparam* param, uint32_t nowMs, const std::function<uint64_t()>& write);

    // True when the editor sent a value after some request still remembered: only then can a message hold a leaf to
    // leave alone. Any thread.
    bool mayProtect() const;
    // The write number of the oldest request for `address` (of `length` bytes) still remembered at `nowMs`; 0 when
    // there is none. Any thread.
    uint64_t requestedAt(const char* address, int length, uint32_t nowMs) const;
    // True when the editor sent `param` after write number `request`. Any thread.
    bool sentAfter(const Cparam* param, uint64_t request) const;
    // A message that sets `param` alone arrived at `nowMs`: it pays the oldest answer the console still owes for a
    // value of `param` the editor sent. True when that value was not the editor's last of `param`: the message is the
    // console's answer to a value the user has since replaced, and applying it would undo the newer one. Any thread.
    bool isOutdatedAnswer(const Cparam* param, uint32_t nowMs);
    // True while some value the editor sent is still owed an answer. Any thread.
    bool owesAnswers() const { return owedCount.load() != 0; }

private:
    struct sRequest
    {
        std::string address;
        uint64_t write = 0;
        uint32_t at = 0;
    };
    struct sOwed
    {
        uint64_t write = 0;
        uint32_t at = 0;
    };
    // The most answers remembered as owed for one parameter; the oldest goes first.
    static constexpr size_t owedPerParameter = 64;

    mutable std::mutex lock;
    std::array<sRequest, recentRequests> requests; // a ring, the next slot at `next`
    int next = 0;
    std::unordered_map<const Cparam*, uint64_t> lastSent;
    // The values sent whose answer has not come, oldest first.
    std::unordered_map<const Cparam*, std::deque<sOwed>> owed;
    uint32_t lastSweep = 0;                 // when the debts past their life were last forgotten
    std::atomic<size_t> owedCount{0};       // the parameters in `owed`
    std::atomic<uint64_t> oldestRequest{0}; // the write number of the oldest remembered request
    std::atomic<uint64_t> lastValue{0};     // the write number of the editor's last value

    // Forgets the debts older than `requestLifeMs`, at most once in that time. Under `lock`.
    void forgetOldDebts(uint32_t nowMs);
    // Drops the debts of one parameter older than `requestLifeMs`. Under `lock`.
    static void dropLapsed(std::deque<sOwed>& debts, uint32_t nowMs);
};
