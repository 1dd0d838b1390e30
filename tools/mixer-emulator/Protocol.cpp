// The OSC side of the emulated mixer: discovery and status, requests and sets on the store, pushes to the registered
// clients, "node" texts, and the meter subscriptions with their blobs.
#include "Emulator.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fnmatch.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace emu
{
// Turns each OSC datagram into work on the store and into replies. receiveOsc filters and decodes
// a datagram, then handleOsc picks the handler by address; a set goes through handleSet, which
// writes the store, answers the sender with what was stored and pushes the same values to the
// other clients. Replies pass through answer, where the drop, rename, delay and hold rules apply;
// pushes and meter blobs go to sendRaw without those rules. Subscriptions made here only come
// alive through repeated calls of runMeters, which both expires them and sends their blobs.
int meterCount(int slot)
{
    // Indexed by slot; any slot outside 0-9 counts as 0 values. The 56 of slot 3 are four blocks
    // of 14, the split liveValue relies on.
    static const int counts[10] = {8, 40, 36, 56, 100, 44, 39, 16, 4, 4};
    return slot >= 0 && slot < 10 ? counts[slot] : 0;
}

// Reads the store first, so a set of the name shows in later discovery and status answers. The
// option is used only when the store has no such node; a stored empty name is returned as empty.
std::string Emulator::mixerName() const
{
    const int node = store.find("/-prefs/name");
    if (node < 0)
        return opt.name;
    const auto v = store.answer(node);
    return v.empty() ? std::string() : v[0].s;
}

// The wildcard flag changes the local address in the log and, in handleOsc, limits the socket to
// discovery.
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

    // Tested before lastPeer is updated, so a datagram that arrives during silence is logged but
    // leaves the last known peer as it was.
    if (silent(now))
    {
        log.datagram("in", local, peer, buf, size, "ignored: silent");
        return;
    }
    lastPeer = peer;
    // Six bytes without the OSC padding would fail the multiple-of-4 test below, so this form has
    // to be caught first. The padded form is 8 bytes long, passes through the decoder and gets the
    // same answer from handleOsc.
    if (size == 6 && std::memcmp(buf, "/xinfo", 6) == 0)
    {
        log.datagram("in", local, peer, buf, size, "raw discovery");
        if (answerDiscovery)
            sendXinfo(peer);
        return;
    }
    // OSC pads everything to 4 bytes, so another length cannot be a whole message. 1500 bytes
    // still pass, 1504 do not.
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

// Every rule is matched against the address as the caller gave it, not against its renamed form.
// Drops come first, so a dropped answer is neither renamed nor held.
void Emulator::answer(const Endpoint& to, const std::string& address, const std::vector<Value>& args)
{
    // One answer uses up one count of the first matching rule that has any left; rules at 0 stay
    // in the list and are passed over. With flags 0 a `*` in the pattern also matches slashes.
    for (auto& r : drops)
        if (r.count > 0 && fnmatch(r.pattern.c_str(), address.c_str(), 0) == 0)
        {
            --r.count;
            log.event("dropped answer", address + " to " + to.text() + " (" + std::to_string(r.count) + " left)");
            return;
        }
    std::string sent = address;
    // The first matching rename wins, unlike the delays below, where the longest matching one
    // counts.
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
    // A held answer is stored already encoded and under its rule's pattern. The delay worked out
    // above is not kept with it. With `twice` two copies are held, just as two would be sent.
    for (const auto& r : holds)
        if (fnmatch(r.pattern.c_str(), address.c_str(), 0) == 0)
        {
            for (int k = 0; k < (twice ? 2 : 1); ++k)
                held.push_back({r.pattern, Pending{oscFd, oscLocal, to, bytes}});
            log.event("held answer", address + " to " + to.text());
            return;
        }
    for (int k = 0; k < (twice ? 2 : 1); ++k)
        sendRaw(oscFd, oscLocal, to, bytes, delay);
}

// Clients whose registration has run out are skipped here but stay in the map. Subscribers count
// as targets too, even without a registration; the search keeps a client with several
// subscriptions, or with both, from getting a push twice.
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

// `except` is the client that already got the values as its answer; null means that everyone is
// told.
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
    // The fixed length and the digit test together guarantee that the substr and stoi calls below
    // neither run out of range nor throw.
    if (s.size() != 14)
        return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    auto field = [&](size_t at, size_t n) { return std::stoi(s.substr(at, n)); };
    // The fields hold digits only, so hour, minute and second need no lower bound. The year is not
    // looked at, and the day is only held to 1-31, whatever the month.
    const int month = field(4, 2), day = field(6, 2), hour = field(8, 2), minute = field(10, 2), sec = field(12, 2);
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 23 && minute <= 59 && sec <= 59;
}

// Compares the effect types before and after the write instead of looking at the address, so a
// type change is noticed whether it came through the leaf itself or through a set on its branch.
// The first reading must therefore precede apply.
int Emulator::storeSet(int node, const std::vector<Value>& args)
{
    const auto before = effects.types(store);
    const int stored = store.apply(node, args);
    const auto after = effects.types(store);
    for (int u = 0; u < fxUnitCount; ++u)
        if (after[u] != before[u] && effects.retype(store, u))
            log.event("effect typed", "/fx/" + std::to_string(u + 1) + " " + effects.algorithmOf(store, u)->name +
                                          ": every parameter at its start value");
    return stored;
}

// The sender gets the values read back from the store, so clamping, grid rounding and skipped
// arguments are visible in the answer.
void Emulator::handleSet(const Endpoint& peer, int node, const Decoded& d)
{
    const std::string& address = d.address;
    // Checked before anything is written: a refused clock leaves the store alone, is answered with
    // the present value and is not pushed.
    if (address == "/-action/setclock" && (d.args.size() != 1 || d.args[0].tag != 's' || !validClock(d.args[0].s)))
    {
        log.event("refused set", address + ": the clock must be 14 digits YYYYMMDDhhmmss");
        answer(peer, address, store.answer(node));
        return;
    }
    const int stored = storeSet(node, d.args);
    // Fewer are stored when a tag differs from the leaf's, when a leaf is inert, or when there are
    // more arguments than leaves.
    if (stored < static_cast<int>(d.args.size()))
        log.event("partial set", address + ": " + std::to_string(stored) + " of " + std::to_string(d.args.size()) +
                                     " arguments stored");
    if (address == "/-action/initall" && !d.args.empty() && d.args[0].tag == 'i' && d.args[0].i != 0)
    {
        store.reset();
        log.event("initall", "the store is back at its initial state");
    }
    // Read after a possible reset, so the answer to initall already shows the initial value of
    // that node.
    const auto values = store.answer(node);
    answer(peer, address, values);
    push(address, values, &peer);
    // Comes last, so the sender first sees its trigger value echoed and only then the pushes of
    // the effect and of the return to 0.
    snapshotTriggers(address);
}

// Reads the trigger values from the store, not from the message, because a set on the branch
// "/-snap" can reach several of them at once. A value of 0 means that nothing was triggered.
void Emulator::snapshotTriggers(const std::string& set)
{
    static const char* const triggers[] = {"load", "save", "delete"};
    for (const char* trigger : triggers)
    {
        const std::string address = std::string("/-snap/") + trigger;
        if (set != address && set != "/-snap")
            continue;
        const int node = store.find(address);
        const auto value = node >= 0 ? store.answer(node) : std::vector<Value>{};
        if (value.empty() || value[0].tag != 'i' || value[0].i == 0)
            continue;
        const int32_t slot = value[0].i;
        if (slot >= 1 && slot <= 64)
        {
            char prefix[16];
            // Slots have two digits in the tree: slot 7 becomes "/-snap/07".
            std::snprintf(prefix, sizeof prefix, "/-snap/%02d", static_cast<int>(slot));
            const std::string nameAddress = std::string(prefix) + "/name";
            const int index = store.find("/-snap/index");
            const int name = store.find(nameAddress);
            const int next = store.find("/-snap/name");
            std::string text;
            // The first letter tells the triggers apart. Load only moves the index, save copies
            // the prepared name into the slot, delete empties the slot's name. These pushes
            // exclude nobody, since the sender's own answer covered just the address it had set.
            if (trigger[0] == 'l' && index >= 0)
            {
                store.apply(index, {Value::ofInt(slot)});
                push("/-snap/index", store.answer(index), nullptr);
            }
            else if (trigger[0] == 's' && name >= 0 && next >= 0)
            {
                text = store.answer(next)[0].s;
                store.apply(name, {Value::ofString(text)});
                push(nameAddress, store.answer(name), nullptr);
            }
            else if (trigger[0] == 'd' && name >= 0)
            {
                store.apply(name, {Value::ofString({})});
                push(nameAddress, store.answer(name), nullptr);
            }
            log.event(std::string("snapshot ") + trigger,
                      "slot " + std::to_string(slot) + (trigger[0] == 's' ? " as " + quote(text) : std::string()));
        }
        else
            log.event("snapshot trigger ignored", address + " " + std::to_string(slot) + ": no slot 1-64");
        // Set back to 0 because a later set on "/-snap" looks at all three triggers again and
        // would repeat one that was left non-zero.
        store.apply(node, {Value::ofInt(0)});
        push(address, store.answer(node), nullptr);
    }
}

void Emulator::subscribe(const Endpoint& peer, const Decoded& d)
{
    // Only the two leading texts are required; the third and fourth arguments are not read, and a
    // missing rate becomes 1.
    if (d.tags.size() < 2 || d.tags[0] != 's' || d.tags[1] != 's')
    {
        log.event("refused subscription", "expected ,ssiii");
        return;
    }
    const std::string& alias = d.args[0].s;
    const std::string& address = d.args[1].s;
    int slot = -1;
    // Exactly one digit may follow, so "/meters/10" is refused like any unknown address.
    if (address.size() == 9 && address.compare(0, 8, "/meters/") == 0 && std::isdigit((unsigned char)address[8]))
        slot = address[8] - '0';
    if (slot < 0)
    {
        log.event("refused subscription", "unknown meter address " + address);
        return;
    }
    int rate = 1;
    // The rate counts steps of 50 ms, so the limits 1 and 100 give one blob every 50 ms up to
    // every 5 seconds.
    if (d.tags.size() >= 5 && d.tags[4] == 'i')
        rate = std::max(1, std::min(100, d.args[4].i));
    const Ms now = nowMs();
    const Ms life = static_cast<Ms>(opt.lifetime * 1000.0);
    // A client and its alias identify a subscription. Subscribing again changes it in place and
    // keeps its tick, so the pattern runs on; due is set to now, which makes the next runMeters
    // call send a blob.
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

// The leading slash is optional: "ch/01/mix" is looked up as "/ch/01/mix". An unknown path comes
// back as the bare path with a newline, with no values after it.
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

// The fixed addresses are compared before the store is searched, so a node of the same name would
// never be reached. Discovery stands before the wildcard test because both sockets serve it.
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
        // Sending this again simply moves the expiry, counted from now.
        remoteClients[peer] = now + life;
        return;
    }
    if (a == "/batchsubscribe")
        return subscribe(peer, d);
    if (a == "/renew")
    {
        bool found = false;
        // The tags are compared before the first argument is read, so a renew without an alias
        // matches nothing and is only logged. Due time and tick stay as they are.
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
        // Without arguments all subscriptions of this client go; with an alias only those of that
        // name.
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
    // This switch silences requests only; a message with arguments still goes on to the set below.
    if (d.args.empty() && !answerRequests)
    {
        log.event("request not answered", a);
        return;
    }
    // An unknown address is answered with no arguments, whether it was a request or a set.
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

// The blob is a 32-bit count followed by 16-bit values, all little-endian: slot 7 with 16 values
// takes 4 + 32 = 36 bytes.
std::vector<char> Emulator::meterBlob(const Subscription& s)
{
    int n = meterCount(s.slot);
    std::string alias = s.alias;
    int32_t countField = n;
    int values = n;
    // A negative counter keeps the fault on without end, because only positive ones are counted
    // down below; the blob that brings it to 0 is the last faulty one.
    const bool faulty = !meterFault.empty() && meterFaultLeft != 0;
    if (faulty)
    {
        // For slot 8 with its 4 values, "count" announces 5 and carries 4, while "short" announces
        // 4 and carries 3. The other faults change only the address.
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
        // Writes the lowest byte first by shifting, so the host's byte order does not matter.
        for (int k = 0; k < bytes; ++k)
            blob.s[at + static_cast<size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xff);
    };
    put(0, static_cast<uint32_t>(countField), 4);
    // At tick 2, value 3 of the ramp is (12 + 2) % 96 = 14, so -14 dB, sent as -3584.
    for (int i = 0; i < values; ++i)
    {
        // The ramp: over the slot's values, moving one step per blob, 0 to -95 dB in 1/256 dB.
        const int16_t level =
            liveMeters ? liveValue(s.slot, i, s.tick)
                       : static_cast<int16_t>(-256 * static_cast<int>((4u * static_cast<unsigned>(i) + s.tick) % 96u));
        put(4 + 2 * static_cast<size_t>(i), static_cast<uint16_t>(level), 2);
    }
    return buildMessage(alias, {blob});
}

namespace
{
// A slow sweep for the live pattern: 0 up to 1 and back over `period` blobs, value i a little ahead of value i - 1.
double sweep(int i, uint32_t t, unsigned period = 100)
{
    // Each value runs 7 blobs ahead of its neighbour: i = 2 at t = 10 gives 24 of 100, so u = 0.24
    // and a result of 0.48.
    const double u = static_cast<double>((t + 7u * static_cast<unsigned>(i)) % period) / period;
    return u < 0.5 ? 2.0 * u : 2.0 - 2.0 * u;
}

// In steps of 1/256 dB, -60 dB is -15360; 16 bits leave room for about -128 to +128 dB.
int16_t decibels(double db)
{
    return static_cast<int16_t>(std::lround(256.0 * db));
}

// The largest effect-specific reading (values 2-11 of an effect unit's block of meter slot 3) that the panel of an
// algorithm shows apart from a smaller one; the panels read x = value x 0.000488, so a reading of 1 is 2048.
double effectReadingTop(const FxAlgorithm* alg)
{
    // No algorithm gives an empty name, which falls through to 1.0. The rfind calls at position 0
    // test for a prefix.
    const std::string name = alg == nullptr ? std::string() : alg->name;
    if (name == "LIM")
        return 0.1; // the limiter's bars are full at 20 / 192
    if (name.rfind("HLD", 0) == 0 || name.rfind("DNM", 0) == 0)
        return 0.6; // 22 needle frames at 34.13 per unit
    if (name.rfind("PRN", 0) == 0)
        return 0.95; // 32 frames at 32.5 per unit
    return 1.0;      // de-esser arcs, the imager light, the band meters and everything else
}
} // namespace

int16_t Emulator::liveValue(int slot, int i, uint32_t t) const
{
    const double x = sweep(i, t);
    const double level = -60.0 + 60.0 * x; // levels from -60 dB to full scale
    const double reduction = -24.0 * x;    // gain reductions are negative dB
    switch (slot)
    {
        case 0:
            return decibels(i == 2 || i == 3 ? reduction : level);
        case 3:
        {
            // Of each block of 14, values 0, 1, 12 and 13 are levels and the rest are effect
            // readings. Value 30 is thus reading 2 of unit 2, counted from 0.
            const int k = i % 14;
            if (k < 2 || k >= 12)
                return decibels(level);
            const FxAlgorithm* alg = effects.algorithmOf(store, i / 14);
            const double top = effectReadingTop(alg);
            return static_cast<int16_t>(std::lround(2048.0 * top * x));
        }
        case 4:
            return decibels(-84.0 + 72.0 * x); // analyser bands below full scale
        case 6:
        case 7:
            return decibels(reduction);
        default:
            return decibels(level);
    }
}

// The index moves on only when a subscription is kept, as erasing one shifts the next into its
// place. Expiry is tested before the due time, so an expired subscription gets no last blob.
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
        // Counting from the old due time keeps the pace steady when the call is a little late;
        // after a long gap it restarts from now instead of sending a burst. With an interval of 50
        // and due at 1000, a call at 1020 gives 1050, a call at 1100 gives 1150.
        s.due = s.due + interval > now ? s.due + interval : now + interval;
        // The due time has already moved but the tick has not, so after a pause the pattern goes
        // on where it stopped.
        if (silent(now) || now < metersStoppedUntil)
            continue;
        const auto bytes = meterBlob(s);
        if (!bytes.empty())
            sendRaw(oscFd, oscLocal, s.client, bytes);
        ++s.tick;
    }
}
} // namespace emu
