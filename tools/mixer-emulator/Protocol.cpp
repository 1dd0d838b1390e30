// The OSC side of the emulated mixer: discovery and status, requests and sets on the store, pushes to the registered
// clients, "node" texts, and the meter subscriptions with their blobs.
#include "Emulator.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fnmatch.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace emu
{
int meterCount(int slot)
{
    static const int counts[10] = {8, 40, 36, 56, 100, 44, 39, 16, 4, 4};
    return slot >= 0 && slot < 10 ? counts[slot] : 0;
}

std::string Emulator::mixerName() const
{
    const int node = store.find("/-prefs/name");
    if (node < 0)
        return opt.name;
    const auto v = store.answer(node);
    return v.empty() ? std::string() : v[0].s;
}

void Emulator::receiveOsc(int fd, bool wildcard)
{
    // Large enough for anything a client may send: an oversized datagram is logged whole and then handled by size.
    static char buf[65536];
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    const ssize_t n = recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&sa), &len);
    if (n < 0)
        return;
    const Endpoint peer{ntohl(sa.sin_addr.s_addr), ntohs(sa.sin_port)};
    const Endpoint local{wildcard ? 0u : ip, 10024};
    const size_t size = static_cast<size_t>(n);
    const Ms now = nowMs();

    if (silent(now))
    {
        log.datagram("in", local, peer, buf, size, "ignored: silent");
        return;
    }
    lastPeer = peer;
    if (size == 6 && std::memcmp(buf, "/xinfo", 6) == 0)
    {
        log.datagram("in", local, peer, buf, size, "raw discovery");
        if (answerDiscovery)
            sendXinfo(peer);
        return;
    }
    if (size % 4 != 0 || size > 1500)
    {
        log.datagram("in", local, peer, buf, size, "dropped: bad size");
        return;
    }
    const Decoded d = decodeMessage(buf, size);
    log.datagram("in", local, peer, buf, size, d.ok ? "" : "dropped: unparseable");
    if (d.ok)
        handleOsc(peer, d, wildcard);
}

void Emulator::sendXinfo(const Endpoint& to)
{
    answer(to, "/xinfo",
           {Value::ofString(opt.address), Value::ofString(mixerName()), Value::ofString(opt.model),
            Value::ofString(opt.firmware)});
}

void Emulator::answer(const Endpoint& to, const std::string& address, const std::vector<Value>& args)
{
    for (auto& r : drops)
        if (r.count > 0 && fnmatch(r.pattern.c_str(), address.c_str(), 0) == 0)
        {
            --r.count;
            log.event("dropped answer", address + " to " + to.text() + " (" + std::to_string(r.count) + " left)");
            return;
        }
    std::string sent = address;
    for (const auto& r : renames)
        if (fnmatch(r.pattern.c_str(), address.c_str(), 0) == 0)
        {
            sent = r.address;
            break;
        }
    int delay = 0;
    for (const auto& r : delays)
        if (fnmatch(r.pattern.c_str(), address.c_str(), 0) == 0)
            delay = std::max(delay, r.ms);

    const auto bytes = buildMessage(sent, args);
    if (bytes.empty())
        return;
    for (int k = 0; k < (twice ? 2 : 1); ++k)
        sendRaw(oscFd, oscLocal, to, bytes, delay);
}

std::vector<Endpoint> Emulator::pushTargets() const
{
    const Ms now = nowMs();
    std::vector<Endpoint> out;
    for (const auto& [client, until] : remoteClients)
        if (until > now)
            out.push_back(client);
    for (const auto& s : subs)
        if (std::find(out.begin(), out.end(), s.client) == out.end())
            out.push_back(s.client);
    return out;
}

void Emulator::push(const std::string& address, const std::vector<Value>& args, const Endpoint* except)
{
    const auto bytes = buildMessage(address, args);
    if (bytes.empty())
        return;
    for (const auto& to : pushTargets())
        if (except == nullptr || to != *except)
            sendRaw(oscFd, oscLocal, to, bytes, 0, "push");
}

// The clock text the editor sends: 14 digits, year, month, day, hour, minute, second.
static bool validClock(const std::string& s)
{
    if (s.size() != 14)
        return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    auto field = [&](size_t at, size_t n) { return std::stoi(s.substr(at, n)); };
    const int month = field(4, 2), day = field(6, 2), hour = field(8, 2), minute = field(10, 2), sec = field(12, 2);
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 23 && minute <= 59 && sec <= 59;
}

void Emulator::handleSet(const Endpoint& peer, int node, const Decoded& d)
{
    const std::string& address = d.address;
    if (address == "/-action/setclock" && (d.args.size() != 1 || d.args[0].tag != 's' || !validClock(d.args[0].s)))
    {
        log.event("refused set", address + ": the clock must be 14 digits YYYYMMDDhhmmss");
        answer(peer, address, store.answer(node));
        return;
    }
    const int stored = store.apply(node, d.args);
    if (stored < static_cast<int>(d.args.size()))
        log.event("partial set", address + ": " + std::to_string(stored) + " of " + std::to_string(d.args.size()) +
                                     " arguments stored");
    if (address == "/-action/initall" && !d.args.empty() && d.args[0].tag == 'i' && d.args[0].i != 0)
    {
        store.reset();
        log.event("initall", "the store is back at its initial state");
    }
    const auto values = store.answer(node);
    answer(peer, address, values);
    push(address, values, &peer);
}

void Emulator::subscribe(const Endpoint& peer, const Decoded& d)
{
    if (d.tags.size() < 2 || d.tags[0] != 's' || d.tags[1] != 's')
    {
        log.event("refused subscription", "expected ,ssiii");
        return;
    }
    const std::string& alias = d.args[0].s;
    const std::string& address = d.args[1].s;
    int slot = -1;
    if (address.size() == 9 && address.compare(0, 8, "/meters/") == 0 && std::isdigit((unsigned char)address[8]))
        slot = address[8] - '0';
    if (slot < 0)
    {
        log.event("refused subscription", "unknown meter address " + address);
        return;
    }
    int rate = 1;
    if (d.tags.size() >= 5 && d.tags[4] == 'i')
        rate = std::max(1, std::min(100, d.args[4].i));
    const Ms now = nowMs();
    const Ms life = static_cast<Ms>(opt.lifetime * 1000.0);
    for (auto& s : subs)
        if (s.client == peer && s.alias == alias)
        {
            s.slot = slot;
            s.rate = rate;
            s.expires = now + life;
            s.due = now;
            log.event("subscription replaced", alias + " for " + peer.text());
            return;
        }
    subs.push_back({peer, alias, slot, rate, now + life, now, 0});
    log.event("subscribed",
              alias + " (" + address + ", every " + std::to_string(50 * rate) + " ms) for " + peer.text());
}

void Emulator::handleNode(const Endpoint& peer, const Decoded& d)
{
    if (d.args.size() != 1 || d.args[0].tag != 's')
    {
        log.event("refused node request", "expected ,s PATH");
        return;
    }
    std::string path = d.args[0].s;
    if (path.empty() || path[0] != '/')
        path = "/" + path;
    const int node = store.find(path);
    if (node < 0)
    {
        if (!unknownSilent)
            answer(peer, "node", {Value::ofString(path + "\n")});
        return;
    }
    answer(peer, "node", {Value::ofString(store.textLine(node) + "\n")});
}

void Emulator::handleOsc(const Endpoint& peer, const Decoded& d, bool wildcard)
{
    const std::string& a = d.address;
    if (a == "/xinfo")
    {
        if (answerDiscovery)
            sendXinfo(peer);
        return;
    }
    if (wildcard)
        return; // the wildcard socket serves discovery only
    const Ms now = nowMs();
    const Ms life = static_cast<Ms>(opt.lifetime * 1000.0);
    if (a == "/status")
    {
        if (answerStatus)
            answer(peer, "/status",
                   {Value::ofString(opt.state), Value::ofString(opt.address), Value::ofString(mixerName())});
        return;
    }
    if (a == "/xremotenfb")
    {
        remoteClients[peer] = now + life;
        return;
    }
    if (a == "/batchsubscribe")
        return subscribe(peer, d);
    if (a == "/renew")
    {
        bool found = false;
        for (auto& s : subs)
            if (s.client == peer && d.tags == "s" && s.alias == d.args[0].s)
            {
                s.expires = now + life;
                found = true;
            }
        if (!found)
            log.event("renew of no subscription", d.tags == "s" ? d.args[0].s : std::string("(no alias)"));
        return;
    }
    if (a == "/unsubscribe")
    {
        const size_t before = subs.size();
        subs.erase(std::remove_if(subs.begin(), subs.end(),
                                  [&](const Subscription& s)
                                  { return s.client == peer && (d.tags.empty() || s.alias == d.args[0].s); }),
                   subs.end());
        log.event("unsubscribed", std::to_string(before - subs.size()) + " subscription(s) of " + peer.text());
        return;
    }
    if (a == "/node")
        return handleNode(peer, d);

    const int node = store.find(a);
    if (d.args.empty() && !answerRequests)
    {
        log.event("request not answered", a);
        return;
    }
    if (node < 0)
    {
        if (!unknownSilent)
            answer(peer, a, {});
        return;
    }
    if (d.args.empty())
        answer(peer, a, store.answer(node));
    else
        handleSet(peer, node, d);
}

std::vector<char> Emulator::meterBlob(const Subscription& s)
{
    int n = meterCount(s.slot);
    std::string alias = s.alias;
    int32_t countField = n;
    int values = n;
    const bool faulty = !meterFault.empty() && meterFaultLeft != 0;
    if (faulty)
    {
        if (meterFault == "count")
            countField = n + 1;
        else if (meterFault == "short")
            values = n - 1;
        else if (meterFault == "slot10")
            alias = "meters/10";
        else if (meterFault == "x")
            alias = "meters/x";
        if (meterFaultLeft > 0 && --meterFaultLeft == 0)
            meterFault.clear();
    }
    Value blob;
    blob.tag = 'b';
    blob.s.resize(4 + 2 * static_cast<size_t>(values));
    auto put = [&](size_t at, uint32_t v, int bytes)
    {
        for (int k = 0; k < bytes; ++k)
            blob.s[at + static_cast<size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xff);
    };
    put(0, static_cast<uint32_t>(countField), 4);
    for (int i = 0; i < values; ++i)
    {
        // A ramp over the slot's values that moves one step per blob: 0 to -95 dB in 1/256 dB.
        const int16_t level =
            static_cast<int16_t>(-256 * static_cast<int>((4u * static_cast<unsigned>(i) + s.tick) % 96u));
        put(4 + 2 * static_cast<size_t>(i), static_cast<uint16_t>(level), 2);
    }
    return buildMessage(alias, {blob});
}

void Emulator::runMeters(Ms now)
{
    for (size_t k = 0; k < subs.size();)
    {
        if (subs[k].expires <= now)
        {
            log.event("subscription expired", subs[k].alias + " of " + subs[k].client.text());
            subs.erase(subs.begin() + static_cast<long>(k));
            continue;
        }
        Subscription& s = subs[k++];
        if (s.due > now)
            continue;
        const Ms interval = 50 * s.rate;
        s.due = s.due + interval > now ? s.due + interval : now + interval;
        if (silent(now) || now < metersStoppedUntil)
            continue;
        const auto bytes = meterBlob(s);
        if (!bytes.empty())
            sendRaw(oscFd, oscLocal, s.client, bytes);
        ++s.tick;
    }
}
} // namespace emu
