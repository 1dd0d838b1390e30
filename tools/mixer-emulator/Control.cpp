// The control commands of the emulator (standard input, or --command at start): fault knobs, injected messages,
// identity changes and the store dump. Each command answers with its output lines, then "ok" or "error: ...".
#include "Emulator.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace emu
{
namespace
{
// The raw string ends without a newline, so the help branch adds one. Parsing never looks at this
// text: a new or changed command needs an edit here as well as in the conditions of command().
const char* helpText = R"(commands (PATTERN is a glob on the answer's OSC address, * matches across /):
  discovery on|off          answer /xinfo                 status on|off     answer /status
  requests on|off           answer address-only requests  unknown answer|silent
  drop PATTERN N            drop the next N answers that match
  delay PATTERN MS          delay matching answers (0 ends the rule)
  answer-as PATTERN [ADDR]  answer matching requests under ADDR (no ADDR ends the rule)
  hold PATTERN              keep matching answers back     release PATTERN   end the rule, send what it kept
  twice on|off              send every answer twice
  meters-stop SECONDS       no meter blobs for a while     silent SECONDS   no answer at all for a while
  meters ramp|live          blobs of the ramp the tests check, or a slow sweep in each stream's own range
  meter-fault count|short|slot10|x|none [N]   spoil the next N meter blobs (no N: until none)
  malformed odd|big|badtag|nonul|bundle       send one malformed datagram to the clients
  push ADDRESS [,TAGS VALUES...]              store if known, then send to the registered clients
  push-node TEXT            send "node ,s" with TEXT (a line end is added)
  spoof ADDRESS [,TAGS VALUES...]             send to the clients from the spoofing address
  spoof-address IP          the spoofing address (127.0.0.0/8)
  set ADDRESS ,TAGS VALUES  store without telling anyone   get ADDRESS   the stored answer
  dump [PREFIX]             the store as fixture lines      reset        back to the initial store
  burst PREFIX...           change every leaf under the prefixes and push each, back to back (a scene recall)
  fw ok | fw nak|silent|late hello|program|chunk N|chunk any [TIMES]
  name|model|firmware|state TEXT   lifetime SECONDS   clients   help   quit)";

// Gives argument k with a leading '\x01' byte taken off, and an empty string past the end, so
// "dump" without a prefix needs no case of its own. Conditions that compare w[k] directly still
// see that byte, so a word carrying it does not match a keyword such as "on".
std::string word(const std::vector<std::string>& w, size_t k)
{
    if (k >= w.size())
        return {};
    return (!w[k].empty() && w[k][0] == '\x01') ? w[k].substr(1) : w[k];
}

// Accepts a word only if strtod reads all of it and the value lies from 0 up to, but not
// including, 1e9. That range lets callers cast to int without overflow, and it turns away NaN, for
// which both comparisons are false. "12ms" fails because the end pointer stops at 'm'. The out
// value may be overwritten even on failure.
bool number(const std::string& s, double& out)
{
    // Without this test an empty word would pass as 0, since strtod would leave the end pointer on
    // the terminator.
    if (s.empty())
        return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return *end == 0 && out >= 0.0 && out < 1e9;
}

// Any other word returns false and leaves out alone; in command() the condition then fails and the
// line runs on to the final error branch.
bool onOff(const std::string& s, bool& out)
{
    if (s == "on" || s == "off")
    {
        out = s == "on";
        return true;
    }
    return false;
}

// Writes values in the form the commands take them, tags first: an int 3 and a string Kick give
// ",is 3 " followed by the quoted Kick. A tag other than 'i' or 'f' is printed from the string
// member, and an empty list gives just ",".
std::string valuesText(const std::vector<Value>& values)
{
    std::string tags = ",", text;
    for (const auto& v : values)
    {
        tags += v.tag;
        text += " ";
        if (v.tag == 'i')
            text += std::to_string(v.i);
        else if (v.tag == 'f')
            text += formatFloat(v.f);
        else
            text += quote(v.s);
    }
    return tags + text;
}
} // namespace

// Builds one broken or unusual datagram for each kind. An empty result means the kind is unknown,
// and command() turns it into an error, so a new kind must return at least one byte.
std::vector<char> Emulator::malformed(const std::string& kind) const
{
    // The length is passed explicitly because the literals hold zero bytes, at which a conversion
    // from a plain C string would stop.
    auto bytes = [](const char* p, size_t n) { return std::vector<char>(p, p + n); };
    if (kind == "odd")
    {
        // OSC pads every part to four bytes: 20 for the address, 4 for the tags and 4 for the
        // float make 28. The two extra bytes bring it to 30, no longer a multiple of four.
        auto b = buildMessage("/ch/01/mix/fader", {Value::ofFloat(0.5f)});
        b.push_back('x');
        b.push_back('x');
        return b;
    }
    if (kind == "big")
        return buildMessage("/ch/01/config/name", {Value::ofString(std::string(1600, 'A'))});
    // Padding and length are right (20 + 4 + 4 = 28); only the type tag 'x' is one that OSC does
    // not define.
    if (kind == "badtag")
        return bytes("/ch/01/mix/fader\0\0\0\0,x\0\0\0\0\0\1", 28);
    // The string argument ABCD fills the last four of the 28 bytes, so the datagram ends without
    // the terminator. The literal's own zero would be byte 29 and is not copied.
    if (kind == "nonul")
        return bytes("/ch/01/config/name\0\0,s\0\0ABCD", 28);
    if (kind == "bundle")
    {
        // A well-formed OSC bundle with one element: the 8-byte "#bundle" string, the time tag 1,
        // which means "immediately", then the element's size as a big-endian 32-bit number (28 is
        // sent as 00 00 00 1c) and the message itself.
        std::vector<char> b = bytes("#bundle\0\0\0\0\0\0\0\0\1", 16);
        const auto m = buildMessage("/ch/01/mix/fader", {Value::ofFloat(0.5f)});
        const uint32_t n = static_cast<uint32_t>(m.size());
        for (int k = 3; k >= 0; --k)
            b.push_back(static_cast<char>((n >> (8 * k)) & 0xff));
        b.insert(b.end(), m.begin(), m.end());
        return b;
    }
    return {};
}

// Makes spoofFd a socket bound to the given address, to be called before anything is sent through
// it. On failure error is set, and the previous socket and spoofLocal stay as they were.
bool Emulator::ensureSpoofSocket(const std::string& address, std::string& error)
{
    uint32_t spoof = 0;
    if (!parseIp(address, spoof))
    {
        error = "not an IPv4 address: " + address;
        return false;
    }
    if (!opt.discovery && !isLoopback(spoof))
    {
        error = "refusing to bind " + address + ": only 127.0.0.0/8 outside the discovery mode";
        return false;
    }
    // Repeated spoof commands for one address reuse the socket that is already open.
    if (spoofFd >= 0 && spoofLocal.ip == spoof)
        return true;
    int fd = -1;
    if (!bindUdp(spoof, 10024, false, fd, error))
        return false;
    // The old socket is closed only after the new one is bound, so a failed bind loses nothing.
    if (spoofFd >= 0)
        close(spoofFd);
    spoofFd = fd;
    spoofLocal = {spoof, 10024};
    return true;
}

// Sends the same bytes to every push target from the socket and endpoint given, which is how push
// and spoof differ only in their sender. Success means that sendRaw was called for each target.
bool Emulator::sendInjected(int fd, const Endpoint& from, const std::vector<char>& bytes, std::string& error)
{
    auto targets = pushTargets();
    // With no registered client the last peer heard from stands in; port 0 marks that there has
    // been none.
    if (targets.empty() && lastPeer.port != 0)
        targets.push_back(lastPeer);
    if (targets.empty())
    {
        error = "no client has sent anything yet";
        return false;
    }
    // Checked here for all callers, which pass the result of buildMessage straight on; empty bytes
    // count as a message that could not be built.
    if (bytes.empty())
    {
        error = "the message does not fit";
        return false;
    }
    for (const auto& to : targets)
        sendRaw(fd, from, to, bytes, 0, "injected");
    return true;
}

// Runs one line. Most branches test the number and form of the arguments in their condition, so a
// known command with bad arguments falls through to the last else. Branches that need a more exact
// message check inside and return false with error set; output lines go to out.
bool Emulator::command(const std::string& line, std::string& out, std::string& error)
{
    std::vector<std::string> w;
    if (!splitWords(line, w, error))
        return false;
    // Blank lines and lines starting with '#' succeed without being logged, so a list of commands
    // may hold comments.
    if (w.empty() || w[0][0] == '#')
        return true;
    const std::string cmd = w[0];
    const Ms now = nowMs();
    bool flag = false;
    double x = 0.0;
    std::vector<Value> values;
    // Logged before it is carried out, so commands that are then refused show up in the log too.
    log.event("command", line);

    if (cmd == "help")
        out = std::string(helpText) + "\n";
    else if (cmd == "quit")
        quit = true;
    else if ((cmd == "discovery" || cmd == "status" || cmd == "requests" || cmd == "twice") && w.size() == 2 &&
             onOff(w[1], flag))
        (cmd == "discovery"  ? answerDiscovery
         : cmd == "status"   ? answerStatus
         : cmd == "requests" ? answerRequests
                             : twice) = flag;
    else if (cmd == "unknown" && w.size() == 2 && (w[1] == "answer" || w[1] == "silent"))
        unknownSilent = w[1] == "silent";
    else if (cmd == "drop" && w.size() == 3 && number(w[2], x))
        drops.push_back({word(w, 1), static_cast<int>(x), 0, {}});
    else if (cmd == "delay" && w.size() == 3 && number(w[2], x))
    {
        // A second delay for the same pattern replaces the first, whereas each drop adds a further
        // rule. Patterns are compared as text here, not as globs.
        const std::string pattern = word(w, 1);
        delays.erase(std::remove_if(delays.begin(), delays.end(), [&](const Rule& r) { return r.pattern == pattern; }),
                     delays.end());
        if (x > 0)
            delays.push_back({pattern, 0, static_cast<int>(x), {}});
    }
    else if (cmd == "hold" && w.size() == 2)
    {
        // Holding a pattern twice keeps a single rule.
        const std::string pattern = word(w, 1);
        if (std::none_of(holds.begin(), holds.end(), [&](const Rule& r) { return r.pattern == pattern; }))
            holds.push_back({pattern, 0, 0, {}});
    }
    else if (cmd == "release" && w.size() == 2)
    {
        const std::string pattern = word(w, 1);
        holds.erase(std::remove_if(holds.begin(), holds.end(), [&](const Rule& r) { return r.pattern == pattern; }),
                    holds.end());
        std::vector<std::pair<std::string, Pending>> keep;
        for (auto& [rule, p] : held)
            if (rule == pattern)
                sendRaw(p.fd, p.from, p.to, p.bytes, 0, "released");
            else
                keep.push_back({rule, p});
        held.swap(keep);
    }
    else if (cmd == "answer-as" && (w.size() == 2 || w.size() == 3))
    {
        // The old rule is removed in either case, so leaving out the address ends the renaming and
        // giving one replaces it.
        const std::string pattern = word(w, 1);
        renames.erase(
            std::remove_if(renames.begin(), renames.end(), [&](const Rule& r) { return r.pattern == pattern; }),
            renames.end());
        if (w.size() == 3)
            renames.push_back({pattern, 0, 0, word(w, 2)});
    }
    else if ((cmd == "meters-stop" || cmd == "silent") && w.size() == 2 && number(w[1], x))
        (cmd == "silent" ? silentUntil : metersStoppedUntil) = now + static_cast<Ms>(x * 1000.0);
    else if (cmd == "meters" && w.size() == 2 && (w[1] == "ramp" || w[1] == "live"))
        liveMeters = w[1] == "live";
    else if (cmd == "meter-fault" && (w.size() == 2 || w.size() == 3) &&
             (w[1] == "count" || w[1] == "short" || w[1] == "slot10" || w[1] == "x" || w[1] == "none"))
    {
        if (w.size() == 3 && !number(w[2], x))
        {
            error = "bad count";
            return false;
        }
        // An empty string stands for no fault, and a count of -1 for one without a limit, which
        // lasts until "none".
        meterFault = w[1] == "none" ? std::string() : w[1];
        meterFaultLeft = w.size() == 3 ? static_cast<int>(x) : -1;
    }
    else if (cmd == "malformed" && w.size() == 2)
    {
        const auto bytes = malformed(w[1]);
        if (bytes.empty())
        {
            error = "unknown kind " + w[1];
            return false;
        }
        return sendInjected(oscFd, oscLocal, bytes, error);
    }
    else if ((cmd == "push" || cmd == "spoof" || cmd == "set") && w.size() >= 2)
    {
        if (!parseValues(w, 2, values, error))
            return false;
        const std::string address = word(w, 1);
        if (cmd == "spoof")
        {
            if (!ensureSpoofSocket(opt.spoofAddress, error))
                return false;
            return sendInjected(spoofFd, spoofLocal, buildMessage(address, values), error);
        }
        // A push to an address the store lacks, or without values, skips the store and is still
        // sent; set fails in both cases, as storing is all it does.
        const int node = store.find(address);
        if (node >= 0 && !values.empty())
        {
            const int stored = storeSet(node, values);
            // Only set reports a partial store: with three values of which two were taken, the
            // error counts one. Nothing here takes back those two, and a push sends all three
            // regardless.
            if (cmd == "set" && stored < static_cast<int>(values.size()))
            {
                error = std::to_string(values.size() - static_cast<size_t>(stored)) +
                        " value(s) not stored: not the leaf's type, surplus or inert";
                return false;
            }
        }
        else if (cmd == "set")
        {
            error = node < 0 ? "unknown address " + address : "nothing to set";
            return false;
        }
        if (cmd == "push")
            return sendInjected(oscFd, oscLocal, buildMessage(address, values), error);
    }
    else if (cmd == "push-node" && w.size() >= 2)
    {
        // The text is cut from the raw line, 9 being the length of "push-node", so its quotes and
        // inner spacing reach the client as typed, which the split words would not ensure.
        const size_t at = line.find("push-node") + 9;
        std::string text = line.substr(line.find_first_not_of(" \t", at));
        return sendInjected(oscFd, oscLocal, buildMessage("node", {Value::ofString(text + "\n")}), error);
    }
    else if (cmd == "spoof-address" && w.size() == 2)
    {
        // The option changes only once the socket is bound, so a refused address leaves the
        // earlier one in use for later spoof commands.
        if (!ensureSpoofSocket(w[1], error))
            return false;
        opt.spoofAddress = w[1];
    }
    else if (cmd == "get" && w.size() == 2)
    {
        const int node = store.find(word(w, 1));
        if (node < 0)
        {
            error = "unknown address " + word(w, 1);
            return false;
        }
        out = store.path(node) + " " + valuesText(store.answer(node)) + "\n";
    }
    else if (cmd == "dump" && w.size() <= 2)
        out = store.dump(word(w, 1));
    else if (cmd == "reset" && w.size() == 1)
        store.reset();
    else if (cmd == "burst" && w.size() >= 2)
    {
        // Tested before recall changes any value, so a refused burst leaves the store as it was.
        if (pushTargets().empty())
        {
            error = "no registered client";
            return false;
        }
        // Every value is changed first, then the pushes go out without a pause, as fast as the socket takes them.
        std::vector<int> changed;
        for (size_t k = 1; k < w.size(); ++k)
            for (int node : store.recall(word(w, k)))
                changed.push_back(node);
        // Answers are read after all the changes, so a leaf listed twice through overlapping
        // prefixes is pushed twice with its final value, and counted twice.
        for (int node : changed)
            push(store.path(node), store.answer(node), nullptr);
        out = "burst " + std::to_string(changed.size()) + "\n";
    }
    else if (cmd == "fw" && w.size() == 2 && w[1] == "ok")
        fwFaults.clear();
    else if (cmd == "fw" && w.size() >= 3 && (w[1] == "nak" || w[1] == "silent" || w[1] == "late"))
    {
        FwFault f;
        f.kind = w[1];
        f.step = w[2];
        // Index of the optional repeat count, which moves by one when a chunk number comes before
        // it: "fw nak hello 3" reads the count at 3, "fw nak chunk 5 2" at 4.
        size_t next = 3;
        if (f.step == "chunk")
        {
            if (w.size() < 4 || (w[3] != "any" && !number(w[3], x)))
            {
                error = "fw ... chunk N|any";
                return false;
            }
            // -1 stands for any chunk.
            f.chunk = w[3] == "any" ? -1 : static_cast<int>(x);
            next = 4;
        }
        else if (f.step != "hello" && f.step != "program")
        {
            error = "unknown step " + f.step;
            return false;
        }
        // At most one word may follow the step, and it must be a number; without it the fault
        // applies once. Faults add up in fwFaults, and "fw ok" clears them all.
        if (w.size() > next + 1 || (w.size() == next + 1 && !number(w[next], x)))
        {
            error = "bad count";
            return false;
        }
        f.times = w.size() == next + 1 ? static_cast<int>(x) : 1;
        fwFaults.push_back(f);
    }
    else if ((cmd == "name" || cmd == "model" || cmd == "firmware" || cmd == "state") && w.size() == 2)
    {
        // The name is kept in two places, the store's leaf and the option, and both are set so
        // that they agree; the other three live in the options alone.
        if (cmd == "name")
        {
            const int node = store.find("/-prefs/name");
            if (node >= 0)
                store.apply(node, {Value::ofString(word(w, 1))});
            opt.name = word(w, 1);
        }
        else
            (cmd == "model" ? opt.model : cmd == "firmware" ? opt.firmware : opt.state) = word(w, 1);
    }
    else if (cmd == "lifetime" && w.size() == 2 && number(w[1], x) && x > 0)
        opt.lifetime = x;
    else if (cmd == "clients" && w.size() == 1)
    {
        // With no clients and no subscriptions the output stays empty and the command still
        // succeeds.
        for (const auto& c : pushTargets())
            out += "client " + c.text() + "\n";
        for (const auto& s : subs)
            out += "subscription " + s.client.text() + " " + s.alias + " slot " + std::to_string(s.slot) + " rate " +
                   std::to_string(s.rate) + " blobs " + std::to_string(s.tick) + "\n";
    }
    else
    {
        // Also reached by a known command whose arguments failed its condition, hence the wording
        // and the echoed line.
        error = "unknown or malformed command (try help): " + line;
        return false;
    }
    return true;
}
} // namespace emu
