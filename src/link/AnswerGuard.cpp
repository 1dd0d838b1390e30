// The guard of the user's values against older answers of the console.
#include "link/AnswerGuard.h"

#include <algorithm>
#include <cstring>
#include <iterator>

void CanswerGuard::writeRequest(const char* address, int length, uint32_t nowMs, const std::function<uint64_t()>& write)
{
    const std::lock_guard<std::mutex> g(lock);
    // Runs under the lock, so no other thread can number a write through this guard before this
    // one is recorded.
    const uint64_t number = write();
    if (number == 0 || address == nullptr || length <= 0)
        return;
    // Once the ring is full, this slot holds the oldest entry, which is overwritten.
    sRequest& r = requests[static_cast<size_t>(next)];
    r.address.assign(address, static_cast<size_t>(length));
    r.write = number;
    r.at = nowMs;
    next = (next + 1) % recentRequests;
    // Slots never used have write 0 and are skipped, or they would pull the minimum to 0, which
    // means no request. Age is not considered, so a lapsed request counts here until it is
    // overwritten.
    uint64_t oldest = number;
    for (const sRequest& e : requests)
        if (e.write != 0)
            oldest = std::min(oldest, e.write);
    oldestRequest.store(oldest);
}

void CanswerGuard::writeValue(const Cparam* param, uint32_t nowMs, const std::function<uint64_t()>& write)
{
    const std::lock_guard<std::mutex> g(lock);
    const uint64_t number = write();
    if (number == 0 || param == nullptr)
        return;
    lastSent[param] = number;
    lastValue.store(number);
    // Must come before the reference into owed is taken, since the sweep may erase this
    // parameter's entry.
    forgetOldDebts(nowMs);
    std::deque<sOwed>& debts = owed[param];
    if (debts.size() == owedPerParameter)
        debts.pop_front();
    debts.push_back({number, nowMs});
    owedCount.store(owed.size());
}

void CanswerGuard::dropLapsed(std::deque<sOwed>& debts, uint32_t nowMs)
{
    // Debts are stored oldest first, so the loop can stop at the first one still alive. One
    // exactly requestLifeMs old is kept.
    while (!debts.empty() && nowMs - debts.front().at > requestLifeMs)
        debts.pop_front();
}

void CanswerGuard::forgetOldDebts(uint32_t nowMs)
{
    if (nowMs - lastSweep < requestLifeMs)
        return;
    lastSweep = nowMs;
    for (auto it = owed.begin(); it != owed.end();)
    {
        dropLapsed(it->second, nowMs);
        // Erasing returns the next valid iterator; advancing an erased one would be undefined.
        it = it->second.empty() ? owed.erase(it) : std::next(it);
    }
}

bool CanswerGuard::isOutdatedAnswer(const Cparam* param, uint32_t nowMs)
{
    // The atomic count lets a message pass without taking the lock when nothing is owed.
    if (owedCount.load() == 0 || param == nullptr)
        return false;
    const std::lock_guard<std::mutex> g(lock);
    forgetOldDebts(nowMs);
    const auto it = owed.find(param);
    if (it == owed.end())
    {
        owedCount.store(owed.size());
        return false;
    }
    std::deque<sOwed>& debts = it->second;
    // The sweep above may have been skipped because the last one was too recent, so this
    // parameter's lapsed debts are dropped here.
    dropLapsed(debts, nowMs);
    bool outdated = false;
    if (!debts.empty())
    {
        // With writes 7 and 9 owed, the first message pays 7 and is outdated because 9 was sent
        // last; the second pays 9 and is not.
        outdated = debts.front().write < lastSent[param];
        debts.pop_front();
    }
    // An empty queue is removed so that owedCount can return to 0; debts must not be used after
    // this.
    if (debts.empty())
        owed.erase(it);
    owedCount.store(owed.size());
    return outdated;
}

bool CanswerGuard::mayProtect() const
{
    // Reads two atomics without the lock. It can say true for a lapsed request, which requestedAt
    // then filters out by age.
    const uint64_t oldest = oldestRequest.load();
    return oldest != 0 && lastValue.load() > oldest;
}

uint64_t CanswerGuard::requestedAt(const char* address, int length, uint32_t nowMs) const
{
    if (address == nullptr || length <= 0)
        return 0;
    const std::lock_guard<std::mutex> g(lock);
    uint64_t found = 0;
    // Ring order is not age order once it has wrapped, so every slot is checked and the smallest
    // matching write number is kept.
    for (const sRequest& r : requests)
        if (r.write != 0 && nowMs - r.at <= requestLifeMs && r.address.size() == static_cast<size_t>(length) &&
            std::memcmp(r.address.data(), address, static_cast<size_t>(length)) == 0 && (found == 0 || r.write < found))
            found = r.write;
    return found;
}

bool CanswerGuard::sentAfter(const Cparam* param, uint64_t request) const
{
    const std::lock_guard<std::mutex> g(lock);
    const auto it = lastSent.find(param);
    // A parameter never sent gives false. Entries in lastSent do not lapse, unlike the debts.
    return it != lastSent.end() && it->second > request;
}
