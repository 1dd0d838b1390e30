// The account of what the console owes, and the judge of its values.
#include "link/ConsoleLedger.h"

#include <algorithm>
#include <cstring>

namespace
{
bool olderThan(uint32_t nowMs, uint32_t at, uint32_t ms)
{
    return nowMs - at > ms;
}
} // namespace

void CconsoleLedger::countLocked()
{
    owedLeaves.store(leaves.size());
    owedRequests.store(requests.size());
}

void CconsoleLedger::valueSent(const Cparam& p, int position, const char* text, uint32_t nowMs, Treread reread)
{
    sValue v;
    v.position = text != nullptr ? 0 : position;
    v.isText = text != nullptr;
    if (text != nullptr)
        v.text = text;
    v.sentAt = nowMs;
    v.reread = reread;
    const std::lock_guard<std::mutex> g(lock);
    // Taken under the lock, so the moments of one leaf's values rise in the order they are owed.
    v.moment = advanceChangeClock();
    leaves[&p].owed.push_back(std::move(v));
    countLocked();
}

void CconsoleLedger::requestSent(const char* address, int length, uint32_t nowMs, Treread reread)
{
    if (address == nullptr || length <= 0)
        return;
    sRequest r;
    r.sentAt = nowMs;
    r.reread = reread;
    const std::lock_guard<std::mutex> g(lock);
    r.moment = advanceChangeClock();
    requests[std::string(address, static_cast<size_t>(length))].push_back(r);
    countLocked();
}

uint64_t CconsoleLedger::messageMoment(const char* address, int length, uint64_t queued, bool& answer)
{
    answer = false;
    if (owedRequests.load() == 0 || address == nullptr || length <= 0)
        return queued;
    const std::lock_guard<std::mutex> g(lock);
    const auto it = requests.find(std::string(address, static_cast<size_t>(length)));
    if (it == requests.end())
        return queued;
    // Every request of the address sent before the message was queued is answered by it; the answer holds what the
    // console had when the first of them reached it.
    std::deque<sRequest>& owed = it->second;
    uint64_t moment = 0;
    while (!owed.empty() && owed.front().moment < queued)
    {
        if (moment == 0)
            moment = owed.front().moment;
        owed.pop_front();
    }
    if (owed.empty())
        requests.erase(it);
    countLocked();
    if (moment == 0)
        return queued;
    answer = true;
    return moment;
}

bool CconsoleLedger::mayLand(const Cparam& p, int position, const char* text, uint64_t queued, bool answer)
{
    if (owedLeaves.load() == 0)
        return true;
    const std::lock_guard<std::mutex> g(lock);
    const auto it = leaves.find(&p);
    if (it == leaves.end())
        return true;
    sLeaf& leaf = it->second;
    std::deque<sValue>& owed = leaf.owed;
    for (size_t k = 0; k < owed.size(); ++k)
    {
        const sValue& v = owed[k];
        if (queued != 0 && v.moment >= queued)
            break; // sent after the message was queued: it cannot be its echo, nor can any newer one
        const bool same = text != nullptr ? (v.isText && v.text == text) : (!v.isText && v.position == position);
        if (!same)
            continue;
        // The newest echo lands unless it was presumed lost meanwhile, or the user wrote the leaf again since it was
        // sent (that write waits in the queue: the echo would put back the value it replaced).
        const bool newest = k + 1 == owed.size();
        const bool lands = newest && !v.lost && p.getStamp() <= v.moment;
        owed.erase(owed.begin(), owed.begin() + static_cast<std::ptrdiff_t>(k + 1));
        if (owed.empty())
        {
            settledLocked(p, leaf);
            leaves.erase(it);
        }
        countLocked();
        return lands;
    }
    if (owed.empty() || owed.back().lost)
        return true;
    // The newest value is still on its way: the console may have taken this one before it. Only its answer to a
    // read can tell, once the newest value is in.
    if (!answer)
        leaf.refused = true;
    return false;
}

void CconsoleLedger::settledLocked(const Cparam& p, sLeaf& leaf)
{
    if (leaf.refused)
        rereadLocked(p.getPath());
    leaf.refused = false;
}

void CconsoleLedger::rereadLocked(const char* address)
{
    if (address == nullptr || address[0] != '/')
        return;
    if (std::find(rereads.begin(), rereads.end(), address) != rereads.end())
        return;
    if (rereads.size() >= maxRereads)
    {
        overflowed = true;
        rereads.clear();
        return;
    }
    rereads.emplace_back(address);
}

namespace
{
// One owed entry's upkeep: marks presumed lost (when `caughtUp`) what has been owed longer than `lostMs`, telling
// `newestLost` when that was the newest entry, and forgets what has been owed longer than `payableForMs`. True when
// nothing is owed any more.
template <class Entry, class NewestLost>
bool keepOwed(std::deque<Entry>& owed, uint32_t nowMs, bool caughtUp, uint32_t lostMs, uint32_t payableForMs,
              NewestLost&& newestLost)
{
    if (caughtUp)
        for (size_t k = 0; k < owed.size(); ++k)
        {
            Entry& e = owed[k];
            if (e.lost || !olderThan(nowMs, e.sentAt, lostMs))
                continue;
            e.lost = true;
            if (k + 1 == owed.size())
                newestLost(e);
        }
    while (!owed.empty() && olderThan(nowMs, owed.front().sentAt, payableForMs))
        owed.pop_front();
    return owed.empty();
}
} // namespace

void CconsoleLedger::upkeep(uint32_t nowMs, bool caughtUp)
{
    if (!owesAnything())
        return;
    const std::lock_guard<std::mutex> g(lock);
    for (auto it = leaves.begin(); it != leaves.end();)
    {
        sLeaf& leaf = it->second;
        const Cparam* p = it->first;
        const bool settled = keepOwed(leaf.owed, nowMs, caughtUp, presumedLostMs, payableMs,
                                      [&](const sValue& v)
                                      {
                                          if (v.reread == Treread::once)
                                              rereadLocked(p->getPath());
                                          leaf.refused = false;
                                      });
        it = settled ? leaves.erase(it) : std::next(it);
    }
    for (auto it = requests.begin(); it != requests.end();)
    {
        const std::string& address = it->first;
        const bool settled = keepOwed(it->second, nowMs, caughtUp, presumedLostMs, payableMs,
                                      [&](const sRequest& r)
                                      {
                                          if (r.reread == Treread::once)
                                              rereadLocked(address.c_str());
                                      });
        it = settled ? requests.erase(it) : std::next(it);
    }
    countLocked();
}

bool CconsoleLedger::takeReread(std::string& address)
{
    const std::lock_guard<std::mutex> g(lock);
    if (rereads.empty())
        return false;
    address = std::move(rereads.front());
    rereads.pop_front();
    return true;
}

bool CconsoleLedger::takeOverflow()
{
    const std::lock_guard<std::mutex> g(lock);
    const bool was = overflowed;
    overflowed = false;
    return was;
}

void CconsoleLedger::clear()
{
    const std::lock_guard<std::mutex> g(lock);
    leaves.clear();
    requests.clear();
    rereads.clear();
    overflowed = false;
    countLocked();
}
