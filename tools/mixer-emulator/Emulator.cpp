// The emulator's sockets, event loop and timed work, and the start-up checks on the address it may bind.
#include "Emulator.h"

#include <arpa/inet.h>
#include <cerrno>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <fstream>
#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

#ifndef MIXER_EMULATOR_DEFAULT_FIXTURE
// Taken when Options::fixture is empty. A build can define its own path; this one is relative to
// the working directory.
#define MIXER_EMULATOR_DEFAULT_FIXTURE "default.fixture"
#endif

namespace emu
{
// Brings the emulator up and then drives it from a single loop. start checks the options, loads
// the store, binds the sockets and runs the initial commands; run needs a successful start, since
// it polls those sockets. Each pass of run waits no longer than pollTimeout allows, hands ready
// sockets to the receive methods, then fires delayed datagrams and meters. A delayed answer passes
// through sendRaw twice: first into pending, then out through firePending when it is due. Times
// are steady clock milliseconds, so a change of the wall clock moves no deadline.
Emulator::Ms Emulator::nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// True when this process's network namespace can only be a test namespace: it is not the namespace of the machine's
// first process (where that can be read), it holds no interface but loopback and veth ends, and it has no default
// route. Only then may the discovery mode listen on every address.
static bool inTestNetworkNamespace(std::string& why)
{
    char self[64] = {}, init[64] = {};
    const ssize_t a = readlink("/proc/self/ns/net", self, sizeof self - 1);
    const ssize_t b = readlink("/proc/1/ns/net", init, sizeof init - 1);
    // Equal link texts mean the same namespace. readlink adds no terminator, so the zeroed buffers
    // and the size less one provide it. When either link cannot be read, the interface and route
    // checks below decide alone.
    if (a > 0 && b > 0 && std::strcmp(self, init) == 0)
    {
        why = "this is the machine's own network namespace";
        return false;
    }
    struct if_nameindex* names = if_nameindex();
    if (names == nullptr)
    {
        why = "cannot list the network interfaces";
        return false;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    bool ok = fd >= 0;
    for (auto* n = names; ok && n->if_index != 0; ++n)
    {
        if (std::strcmp(n->if_name, "lo") == 0)
            continue;
        ethtool_drvinfo info{};
        info.cmd = ETHTOOL_GDRVINFO;
        ifreq req{};
        // An interface can be given almost any name, so the driver the kernel reports decides. req
        // is zeroed, and copying at most IFNAMSIZ - 1 bytes leaves the name terminated.
        std::strncpy(req.ifr_name, n->if_name, IFNAMSIZ - 1);
        req.ifr_data = reinterpret_cast<char*>(&info);
        if (ioctl(fd, SIOCETHTOOL, &req) != 0 || std::strcmp(info.driver, "veth") != 0)
        {
            why = std::string("the interface ") + n->if_name + " is neither loopback nor a veth end";
            ok = false;
        }
    }
    if (fd >= 0)
        close(fd);
    if_freenameindex(names);
    if (!ok)
        return false;
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line); // the header
    while (std::getline(routes, line))
    {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags, refcnt, use, metric, mask;
        fields >> iface >> destination >> gateway >> flags >> refcnt >> use >> metric >> mask;
        // Both fields must be zero: a zero destination with a nonzero mask covers only part of the
        // address space and is no default route. The mask is the eighth column, which is why the
        // fields between are read too.
        if (destination == "00000000" && mask == "00000000")
        {
            why = "the namespace has a default route through " + iface;
            return false;
        }
    }
    return true;
}

bool Emulator::bindUdp(uint32_t address, uint16_t port, bool reuse, int& fd, std::string& error)
{
    fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    const int one = 1;
    if (reuse)
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    // Address and port arrive in host order, as Endpoint holds them, and are turned to network
    // order only here and in sendRaw.
    sa.sin_addr.s_addr = htonl(address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0)
    {
        error = "bind " + Endpoint{address, port}.text() + ": " + std::strerror(errno);
        close(fd);
        // A negative descriptor means no open socket; run tests wildFd that way before polling it.
        fd = -1;
        return false;
    }
    return true;
}

bool Emulator::start(const Options& options, std::string& error)
{
    opt = options;
    if (!parseIp(opt.address, ip))
    {
        error = "not an IPv4 address: " + opt.address;
        return false;
    }
    std::string why;
    if (opt.discovery && !inTestNetworkNamespace(why))
    {
        error = "the discovery mode listens on every address and runs only inside a test network namespace: " + why;
        return false;
    }
    if (!opt.discovery && !isLoopback(ip))
    {
        error = "refusing to bind " + opt.address + ": only 127.0.0.0/8 outside the discovery mode";
        return false;
    }
    if (opt.lifetime <= 0.0 || opt.rebootSeconds < 0.0 || opt.programMs < 0)
    {
        error = "lifetime, reboot time and programming delay must not be negative";
        return false;
    }

    const std::string fixture = opt.fixture.empty() ? MIXER_EMULATOR_DEFAULT_FIXTURE : opt.fixture;
    std::ifstream in(fixture, std::ios::binary);
    if (!in)
    {
        error = "cannot read the fixture " + fixture;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!store.load(text.str(), why))
    {
        error = fixture + ": " + why;
        return false;
    }
    effects.attach(store);
    const int nameNode = store.find("/-prefs/name");
    if (!opt.name.empty() && nameNode >= 0)
        store.apply(nameNode, {Value::ofString(opt.name)});
    // Has to follow the name change above, so that a name from the options is part of the state
    // that is kept.
    store.keepAsInitial();

    if (!opt.logPath.empty() && !log.open(opt.logPath))
    {
        error = "cannot write the event log " + opt.logPath;
        return false;
    }
    if (opt.firmwareOut.empty())
        opt.firmwareOut = "/tmp/mixer-emulator-" + opt.address + ".update";

    // In the discovery mode the wildcard socket shares the port with the one bound to A; unicast still reaches the
    // socket bound to A, which sends every answer.
    const bool reuse = opt.discovery;
    // Two UDP sockets can overlap on a port only when both have SO_REUSEADDR, so in the discovery
    // mode this one needs it as well as the wildcard socket. Port 10018 is never shared, and a
    // second emulator on the same address fails to bind it.
    if (!bindUdp(ip, 10024, reuse, oscFd, error) || !bindUdp(ip, 10018, false, fwFd, error))
        return false;
    if (opt.discovery && !bindUdp(INADDR_ANY, 10024, true, wildFd, error))
        return false;
    oscLocal = {ip, 10024};
    fwLocal = {ip, 10018};

    log.event("start",
              "address " + opt.address + ", " + std::to_string(store.leafCount()) + " parameters from " + fixture);
    // Runs last so that the commands find the store loaded, the log open and the sockets bound.
    // The first command that fails makes start fail.
    for (const auto& c : opt.commands)
    {
        std::string out;
        if (!command(c, out, why))
        {
            error = "command `" + c + "`: " + why;
            return false;
        }
    }
    return true;
}

void Emulator::sendRaw(int fd, const Endpoint& from, const Endpoint& to, const std::vector<char>& bytes, Ms delay,
                       const std::string& note)
{
    if (delay > 0)
    {
        // Keeps its own copy of the bytes, so the caller's buffer may go away. The note is not
        // queued: the datagram is logged when it leaves, marked as delayed. Entries with the same
        // due time stay in the order they were queued.
        pending.emplace(nowMs() + delay, Pending{fd, from, to, bytes});
        return;
    }
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(to.port);
    sa.sin_addr.s_addr = htonl(to.ip);
    const ssize_t n = sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    std::string why = note;
    // A failed send does not stop the emulator; the error joins the note in the log entry.
    if (n < 0)
        why += (why.empty() ? "" : "; ") + std::string("send failed: ") + std::strerror(errno);
    log.datagram("out", from, to, bytes.data(), bytes.size(), why);
}

void Emulator::firePending(Ms now)
{
    while (!pending.empty() && pending.begin()->first <= now)
    {
        // Copied out because the erase destroys the entry. A datagram that falls due during the
        // silence is dropped, not postponed. The delay of 0 below makes sendRaw send at once
        // instead of queueing again.
        Pending p = pending.begin()->second;
        pending.erase(pending.begin());
        if (!silent(now))
            sendRaw(p.fd, p.from, p.to, p.bytes, 0, "delayed");
    }
}

int Emulator::pollTimeout(Ms now) const
{
    // The loop wakes at least once a second even with nothing due. With now at 5000, a datagram
    // due at 5040 and a meter due at 5025, the result is 25; a time already past gives 0, and poll
    // returns at once.
    Ms next = now + 1000;
    if (!pending.empty())
        next = std::min(next, pending.begin()->first);
    for (const auto& s : subs)
        next = std::min(next, std::min(s.due, s.expires));
    return static_cast<int>(std::max<Ms>(0, next - now));
}

void Emulator::run(volatile const int* stopFlag, int wakeFd)
{
    std::string input;
    bool stdinOpen = opt.readStdin;
    while (!quit && (stopFlag == nullptr || *stopFlag == 0))
    {
        Ms now = nowMs();
        pollfd fds[5];
        int n = 0;
        fds[n++] = {oscFd, POLLIN, 0};
        fds[n++] = {fwFd, POLLIN, 0};
        const int wildIndex = wildFd >= 0 ? n : -1;
        if (wildFd >= 0)
            fds[n++] = {wildFd, POLLIN, 0};
        const int stdinIndex = stdinOpen ? n : -1;
        if (stdinOpen)
            fds[n++] = {0, POLLIN, 0};
        const int wakeIndex = wakeFd >= 0 ? n : -1;
        if (wakeFd >= 0)
            fds[n++] = {wakeFd, POLLIN, 0};

        const int ready = poll(fds, static_cast<nfds_t>(n), pollTimeout(now));
        // A signal that interrupts poll is no failure: ready is -1, the sockets are skipped, the
        // timed work still runs, and the loop condition then looks at the stop flag.
        if (ready < 0 && errno != EINTR)
            break;
        now = nowMs();
        if (ready > 0)
        {
            // The firmware port first: a reboot request sent before an OSC datagram silences that datagram too.
            if (fds[1].revents & POLLIN)
                receiveFirmware();
            if (fds[0].revents & POLLIN)
                receiveOsc(oscFd, false);
            if (wildIndex >= 0 && (fds[wildIndex].revents & POLLIN))
                receiveOsc(wildFd, true);
            // Any event on wakeFd ends the loop at once, before standard input and the timed work
            // of this pass; nothing is read from it.
            if (wakeIndex >= 0 && fds[wakeIndex].revents != 0)
                break;
            // Tests for any event, not just POLLIN, because a closed pipe can report a hang-up
            // alone. The read then returns 0, which ends the run.
            if (stdinIndex >= 0 && fds[stdinIndex].revents != 0)
            {
                char buf[4096];
                const ssize_t got = read(0, buf, sizeof buf);
                if (got <= 0)
                {
                    if (got == 0 || errno != EINTR)
                        quit = true;
                }
                else
                    input.append(buf, static_cast<size_t>(got));
                size_t eol;
                // One read can carry several commands or stop inside one. Complete lines are cut
                // off and run, and the rest waits for the next read: from "abc\nde", abc runs and
                // de stays in input.
                while ((eol = input.find('\n')) != std::string::npos)
                {
                    std::string line = input.substr(0, eol);
                    input.erase(0, eol + 1);
                    std::string out, error;
                    const bool ok = command(line, out, error);
                    std::string reply = out;
                    reply += ok ? "ok\n" : "error: " + error + "\n";
                    if (write(1, reply.data(), reply.size()) < 0)
                        quit = true;
                }
            }
        }
        // Read again because the handlers above take time; what has fallen due meanwhile goes out
        // in this pass.
        now = nowMs();
        firePending(now);
        runMeters(now);
    }
    log.event("exit");
}
} // namespace emu
