// The emulated mixer: one address A with the OSC port 10024 and the firmware port 10018, the parameter store, the
// clients registered for pushes, the meter subscriptions, the fault knobs and the control commands.
//
// Everything runs on one thread: run() polls the sockets and standard input and fires the timed work (meter blobs,
// delayed answers, expiries). Every datagram goes out from a socket bound to A (or to the spoofing address), and only
// to a peer that has sent to the emulator before.
#pragma once

#include "Effects.h"
#include "Store.h"
#include "Wire.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace emu
{
struct Options
{
    std::string address = "127.0.0.2";
    std::string fixture; // empty: the default fixture
    std::string name;    // empty: the fixture's /-prefs/name
    std::string model = "KD40";
    std::string firmware = "1.10";
    std::string state = "active";
    double lifetime = 10.0;     // seconds a subscription or a push registration lives without renewal
    std::string logPath;        // empty: no event log; "-": standard error
    std::string firmwareOut;    // empty: /tmp/mixer-emulator-A.update
    int programMs = 100;        // the programming delay is this plus 1 ms per 128 bytes received
    double rebootSeconds = 3.0; // silence after "ur**"
    bool discovery = false;     // also listen on 0.0.0.0:10024 for discovery (only inside a namespace of its own)
    std::string spoofAddress = "127.0.0.250";
    bool readStdin = true;
    std::vector<std::string> commands; // control commands run before the first datagram
};

class Emulator
{
public:
    // Binds the sockets and loads the fixture. Returns false with a message when anything is refused or fails.
    bool start(const Options& options, std::string& error);

    // The event loop; returns when standard input ends, a quit command arrives or stopRequested() turns true.
    void run(volatile const int* stopFlag, int wakeFd);

    // One control command line; the reply text (without the final "ok" or "error: ..." line) goes to out.
    bool command(const std::string& line, std::string& out, std::string& error);

    bool quitRequested() const { return quit; }

private:
    using Ms = int64_t;
    static Ms nowMs();

    struct Rule
    {
        std::string pattern;
        int count = 0;       // drop: answers left to drop
        int ms = 0;          // delay
        std::string address; // answer-as
    };
    struct Subscription
    {
        Endpoint client;
        std::string alias;
        int slot = 0;
        int rate = 1;
        Ms expires = 0, due = 0;
        uint32_t tick = 0;
    };
    struct FwFault
    {
        std::string step; // hello, chunk, program
        int chunk = -1;   // for chunk: the chunk index (offset / 1024), -1 any
        std::string kind; // nak, silent, late
        int times = 1;
    };
    struct Pending
    {
        int fd = -1;
        Endpoint from, to;
        std::vector<char> bytes;
    };

    Options opt;
    Store store;
    FxUnits effects;
    EventLog log;
    uint32_t ip = 0;
    int oscFd = -1, fwFd = -1, wildFd = -1, spoofFd = -1;
    Endpoint oscLocal, fwLocal, spoofLocal;
    bool quit = false;

    // Knobs.
    bool answerDiscovery = true, answerStatus = true, answerRequests = true, unknownSilent = false, twice = false;
    std::vector<Rule> drops, delays, renames, holds;
    std::vector<std::pair<std::string, Pending>> held; // answers held by a hold rule (its pattern), in order
    Ms metersStoppedUntil = 0, silentUntil = 0;
    std::string meterFault;
    int meterFaultLeft = -1;
    bool liveMeters = false; // the live pattern instead of the ramp
    std::vector<FwFault> fwFaults;

    std::map<Endpoint, Ms> remoteClients; // registered by /xremotenfb, until
    std::vector<Subscription> subs;
    Endpoint lastPeer;
    std::multimap<Ms, Pending> pending;

    // Firmware upload state.
    std::vector<char> image;
    size_t imageSize = 0;

    bool bindUdp(uint32_t address, uint16_t port, bool reuse, int& fd, std::string& error);
    void sendRaw(int fd, const Endpoint& from, const Endpoint& to, const std::vector<char>& bytes, Ms delay = 0,
                 const std::string& note = {});
    void firePending(Ms now);
    int pollTimeout(Ms now) const;

    // OSC port.
    void receiveOsc(int fd, bool wildcard);
    void handleOsc(const Endpoint& peer, const Decoded& d, bool wildcard);
    void answer(const Endpoint& to, const std::string& address, const std::vector<Value>& args);
    void push(const std::string& address, const std::vector<Value>& args, const Endpoint* except);
    std::vector<Endpoint> pushTargets() const;
    void sendXinfo(const Endpoint& to);
    void handleSet(const Endpoint& peer, int node, const Decoded& d);
    // Stores a set's values; an effect unit whose type value changed has its parameter slots typed anew.
    int storeSet(int node, const std::vector<Value>& args);
    // After a set of `address`, when it is a snapshot trigger (or /-snap, which holds all three): the load, save or
    // delete of the slot the trigger names, then the trigger back at 0, each change pushed to every client.
    void snapshotTriggers(const std::string& address);
    void subscribe(const Endpoint& peer, const Decoded& d);
    void handleNode(const Endpoint& peer, const Decoded& d);
    std::string mixerName() const;
    bool silent(Ms now) const { return now < silentUntil; }

    // Meters.
    void runMeters(Ms now);
    std::vector<char> meterBlob(const Subscription& s);
    // Value i of slot `slot`'s blob with tick t in the live pattern.
    int16_t liveValue(int slot, int i, uint32_t t) const;

    // Firmware port.
    void receiveFirmware();
    bool fwFault(const std::string& step, int chunk, std::string& kind);
    void fwReply(const Endpoint& to, char answer, Ms delay, const std::string& note);

    // Control.
    bool sendInjected(int fd, const Endpoint& from, const std::vector<char>& bytes, std::string& error);
    bool ensureSpoofSocket(const std::string& address, std::string& error);
    std::vector<char> malformed(const std::string& kind) const;
};

// The number of values each meter slot carries.
int meterCount(int slot);
} // namespace emu
