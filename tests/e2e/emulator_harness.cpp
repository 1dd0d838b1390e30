// The emulator harness: child process control over pipes, and the scripted oscpack client.
#include "e2e/emulator_harness.h"

#include "support/TestSupport.h"

#include <osc/OscOutboundPacketStream.h>
#include <osc/OscReceivedElements.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs the emulator as a child process and talks OSC to it over UDP, so a test can steer it on one
// path and observe it on the other. Control commands go down a pipe to the child's standard input,
// and its standard output comes back through a line buffer shared by the start-up handshake and
// later commands. OSC traffic bypasses the pipes: messages are encoded, sent from a loopback
// socket, and decoded again on receipt. A process has to be started before commands are sent, and
// stopping it closes the command pipe before waiting for the exit.
extern char** environ;

namespace corvel::test
{
using namespace std::chrono;

// Tags other than 'i' and 'f' are written as strings, and c_str() ends such a string at its first
// NUL. An argument-free "/xinfo" becomes 12 bytes: the address padded to 8 and an empty tag string
// padded to 4.
std::vector<char> oscBytes(const std::string& address, const std::vector<OscArg>& args)
{
    std::vector<char> buffer(4096);
    osc::OutboundPacketStream p(buffer.data(), buffer.size());
    p << osc::BeginMessage(address.c_str());
    for (const auto& a : args)
    {
        if (a.tag == 'i')
            p << static_cast<osc::int32>(a.i);
        else if (a.tag == 'f')
            p << a.f;
        else
            p << a.s.c_str();
    }
    p << osc::EndMessage;
    // Cuts the fixed buffer down to the bytes written, because the vector's size is what goes out
    // as the datagram length.
    buffer.resize(p.Size());
    return buffer;
}

// oscpack reports malformed data by throwing, so the whole walk over the arguments sits inside the
// try. A fault in a late argument therefore discards the message instead of returning half of it.
std::optional<OscMessage> parseOsc(const std::vector<char>& bytes)
{
    try
    {
        osc::ReceivedPacket packet(bytes.data(), static_cast<osc::osc_bundle_element_size_t>(bytes.size()));
        if (packet.IsBundle())
            return std::nullopt;
        osc::ReceivedMessage m(packet);
        OscMessage out;
        out.address = m.AddressPattern();
        for (auto it = m.ArgumentsBegin(); it != m.ArgumentsEnd(); ++it)
        {
            OscArg a;
            // The tag is recorded even for types not decoded below; their value fields then keep
            // the defaults.
            a.tag = it->TypeTag();
            out.tags += a.tag;
            if (a.tag == 'i')
                a.i = it->AsInt32();
            else if (a.tag == 'f')
                a.f = it->AsFloat();
            else if (a.tag == 's')
                a.s = it->AsString();
            else if (a.tag == 'b')
            {
                // AsBlob leaves out OSC's own length prefix, so offset 0 of the stored text is the
                // first payload byte. The explicit length keeps embedded NULs.
                const void* data = nullptr;
                osc::osc_bundle_element_size_t n = 0;
                it->AsBlob(data, n);
                a.s.assign(static_cast<const char*>(data), static_cast<size_t>(n));
            }
            out.args.push_back(a);
        }
        return out;
    }
    catch (const osc::Exception&)
    {
        return std::nullopt;
    }
}

UdpClient::UdpClient()
{
    // The port stays 0 in the zeroed address, which lets the kernel pick a free one. If the bind
    // fails, fd returns to -1, so valid() reports it and send and receive do nothing.
    fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0)
    {
        close(fd);
        fd = -1;
    }
}

UdpClient::~UdpClient()
{
    if (fd >= 0)
        close(fd);
}

void UdpClient::send(const std::string& ip, int port, const std::vector<char>& bytes)
{
    // The last line of defence: nothing leaves a namespace that has more than loopback.
    if (fd < 0 || !insideSandbox())
        return;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, ip.c_str(), &sa.sin_addr);
    sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
}

// A time-out and a socket error both give nullopt. An empty datagram is still a result, with no
// bytes.
std::optional<Datagram> UdpClient::receive(milliseconds timeout)
{
    pollfd p{fd, POLLIN, 0};
    if (fd < 0 || poll(&p, 1, static_cast<int>(timeout.count())) <= 0)
        return std::nullopt;
    Datagram d;
    // Larger than any UDP payload over IPv4, so recvfrom cannot truncate an oversized test
    // datagram.
    d.bytes.resize(65536);
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    const ssize_t n = recvfrom(fd, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<sockaddr*>(&sa), &len);
    if (n < 0)
        return std::nullopt;
    d.bytes.resize(static_cast<size_t>(n));
    char ip[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &sa.sin_addr, ip, sizeof ip);
    d.fromIp = ip;
    d.fromPort = ntohs(sa.sin_port);
    return d;
}

std::optional<OscMessage> UdpClient::receiveAddress(const std::string& address, milliseconds timeout, Datagram* raw)
{
    // The deadline is fixed once, so a steady stream of other messages cannot prolong the wait.
    // Datagrams that do not parse are dropped like those with another address, and `raw` is
    // written only on a match.
    const auto end = steady_clock::now() + timeout;
    while (true)
    {
        const auto left = duration_cast<milliseconds>(end - steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        auto d = receive(left);
        if (!d)
            return std::nullopt;
        auto m = parseOsc(d->bytes);
        if (m && m->address == address)
        {
            if (raw != nullptr)
                *raw = *d;
            return m;
        }
    }
}

EmulatorProcess::~EmulatorProcess()
{
    stop();
}

// On failure the pipes and the child that were already recorded stay with the object, and stop()
// or the destructor cleans them up.
bool EmulatorProcess::start(const std::string& address, const std::vector<std::string>& options)
{
    addr = address;
    int in[2], out[2];
    // Close-on-exec keeps these descriptors out of other children. If a second emulator inherited
    // the write end of this one's input, closing it here would no longer signal end of file.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
        return false;
    const std::string program = builtProgram("mixer-emulator").getFullPathName().toStdString();
    std::vector<std::string> args{program, "--address", address};
    args.insert(args.end(), options.begin(), options.end());
    // The pointers refer into the strings of `args`, which must stay unchanged until the spawn is
    // done.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copies, so descriptors 0 and 1 survive the exec while the
    // originals close.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t child = -1;
    const int rc = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up the child's ends. If it kept out[1], readLine would never see end of
    // file after the child exits.
    close(in[0]);
    close(out[1]);
    toChild = in[1];
    fromChild = out[0];
    if (rc != 0)
        return false;
    // Stored before the handshake, so a child that never reports ready can still be reaped by
    // stop().
    pid = child;
    const auto line = readLine(seconds(10));
    return line && *line == "ready " + address;
}

// One read may bring several lines, so the surplus waits in pendingOutput. After "a\nok\n"
// arrives, this call returns "a" and the next returns "ok" without touching the pipe. An
// incomplete line also stays there when the time runs out.
std::optional<std::string> EmulatorProcess::readLine(milliseconds timeout)
{
    const auto end = steady_clock::now() + timeout;
    while (true)
    {
        const auto eol = pendingOutput.find('\n');
        if (eol != std::string::npos)
        {
            std::string line = pendingOutput.substr(0, eol);
            pendingOutput.erase(0, eol + 1);
            return line;
        }
        const auto left = duration_cast<milliseconds>(end - steady_clock::now());
        pollfd p{fromChild, POLLIN, 0};
        if (fromChild < 0 || left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return std::nullopt;
        char buf[4096];
        const ssize_t n = read(fromChild, buf, sizeof buf);
        if (n <= 0)
            return std::nullopt;
        pendingOutput.append(buf, static_cast<size_t>(n));
    }
}

bool EmulatorProcess::stores(const std::string& address, const std::string& text)
{
    const auto stored = command("get " + address);
    return stored && stored->find(text) != std::string::npos;
}

// Collects lines until "ok" and returns them, each with its newline. A command that prints nothing
// yields an empty string, which still counts as success in a test on the optional. The ten seconds
// apply to each line, not to the whole answer.
std::optional<std::string> EmulatorProcess::command(const std::string& line)
{
    if (toChild < 0)
        return std::nullopt;
    const std::string text = line + "\n";
    if (write(toChild, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        return std::nullopt;
    std::string output;
    while (auto l = readLine(seconds(10)))
    {
        if (*l == "ok")
            return output;
        if (l->rfind("error", 0) == 0)
            return std::nullopt;
        output += *l + "\n";
    }
    return std::nullopt;
}

// Can be called again: each handle is reset to -1 once released, and a call with no child left
// returns -1.
int EmulatorProcess::stop()
{
    if (toChild >= 0)
    {
        close(toChild);
        toChild = -1;
    }
    int result = -1;
    if (pid > 0)
    {
        int status = 0;
        const auto end = steady_clock::now() + seconds(5);
        // WNOHANG returns 0 while the child is still running, so the exit is checked about every
        // 10 ms for up to five seconds.
        while (waitpid(pid, &status, WNOHANG) == 0)
        {
            if (steady_clock::now() > end)
            {
                // After the kill a blocking wait reaps the child, and the -1 marks the forced end
                // so that it is not read as an exit status.
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                status = -1;
                break;
            }
            pollfd none{-1, 0, 0};
            poll(&none, 0, 10);
        }
        result = (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
        pid = -1;
    }
    if (fromChild >= 0)
    {
        close(fromChild);
        fromChild = -1;
    }
    return result;
}

// The counter is shared by the whole process, so tests do not reuse an address. It starts at 2
// because the clients bind to 127.0.0.1.
std::string nextEmulatorAddress()
{
    static std::atomic<int> next{2};
    return "127.0.0." + std::to_string(next++);
}
} // namespace corvel::test
