// A console's burst of every parameter (a scene recall: the emulator changes each leaf and pushes it, back to back)
// taken in by the program's link side, wired as the program wires it: the datagrams lost at the editor's socket and
// the time from the command that starts the burst until the editor's tree holds the burst's last value. Beside it,
// its floor in the same run: a bare read loop on a plain socket with the same receive buffer, registered with an
// emulator of its own for the same burst, reading until the last datagram. Each side has its own emulator, so no push
// goes to the other. Both run with the receive buffer the program asks for (4 MB) and with the cap of a stock system
// (212,992 bytes), where a burst does not fit and the speed of the read loop decides what is lost. The program starts
// the emulators itself and must run inside tools/netns-run (it refuses to run where any interface but loopback
// exists). The figures are printed at the end. CORVEL_BURST_SYNC=1 runs it with sync on.
#include "link/MyMessage.h"
#include "link/OscCom.h"
#include "link/OscSubscription.h"
#include "link/OscSync.h"
#include "link/UdpConnection.h"
#include "link/connect.h"
#include "link/netif.h"
#include "model/application.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <osc/OscOutboundPacketStream.h>

namespace juce
{
// The framework's wait for the next message or event, as its message loop calls it (juce_events, Linux).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
constexpr const char* editorMixer = "127.0.0.2";
constexpr const char* floorMixer = "127.0.0.3";
constexpr int mixerPort = 10024;
const std::string burstCommand = "burst /config /dca /ch /rtn /bus /fxsend /lr /routing /headamp";
// The last leaf the burst pushes (the prefixes' leaves in order, the last of /headamp).
constexpr const char* lastLeaf = "/headamp/24/gain";

using Clock = std::chrono::steady_clock;

struct sFigures
{
    double seconds = 0;
    double lost = 0;
    int pushed = 0;
    int iterations = 0;
    int buffer = 0; // the receive buffer the system reported
};
// By the receive buffer asked for: [0] the program's, [1] a stock system's cap.
constexpr int bufferRequests[2] = {UdpConnection::receiveBufferBytes, 212992};
sFigures editorFigures[2], floorFigures[2];

int requestIndex(const benchmark::State& state)
{
    return state.range(0) == bufferRequests[0] ? 0 : 1;
}

bool onlyLoopback()
{
    for (const sNetInterface& i : enumerateInterfaces())
        if (i.name != "lo")
            return false;
    return true;
}

// The emulator as a child process with its control channel on a pipe, ended by closing it (and SIGTERM).
class Emulator
{
public:
    bool start(const char* address)
    {
        const juce::File exe = juce::File::getSpecialLocation(juce::File::currentExecutableFile);
        const juce::String program =
            exe.getParentDirectory().getSiblingFile("bin").getChildFile("mixer-emulator").getFullPathName();
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return false;
        pid = fork();
        if (pid == 0)
        {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDERR_FILENO);
            close(in[1]);
            close(out[0]);
            execl(program.toRawUTF8(), "mixer-emulator", "-a", address, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toChild = in[1];
        fromChild = out[0];
        return pid > 0 && readLine().rfind("ready", 0) == 0;
    }
    // Runs one command; its output lines up to "ok", or empty after an error.
    std::string command(const std::string& line)
    {
        return send(line) ? reply() : std::string();
    }
    // Sends one command without waiting for it.
    bool send(const std::string& line)
    {
        const std::string text = line + "\n";
        return write(toChild, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    // The output lines of the command sent last, up to "ok"; empty after an error.
    std::string reply()
    {
        std::string outLines;
        for (;;)
        {
            const std::string l = readLine();
            if (l == "ok")
                return outLines;
            if (l.empty() || l.rfind("error", 0) == 0)
                return {};
            outLines += l + "\n";
        }
    }
    ~Emulator()
    {
        if (toChild >= 0)
            close(toChild);
        if (pid > 0)
        {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (fromChild >= 0)
            close(fromChild);
    }

private:
    std::string readLine()
    {
        std::string line;
        char c = 0;
        while (read(fromChild, &c, 1) == 1)
        {
            if (c == '\n')
                return line;
            line += c;
        }
        return line;
    }
    pid_t pid = -1;
    int toChild = -1, fromChild = -1;
};

int pushedBy(const std::string& output)
{
    return output.rfind("burst ", 0) == 0 ? std::atoi(output.c_str() + 6) : 0;
}

// Records nothing; the records only need to go somewhere (and each one wakes the message thread).
class NullListener : public juce::MessageListener
{
public:
    void handleMessage(const juce::Message&) override {}
};

class NullProgress : public CsyncProgress
{
public:
    void passStarted(OscSync&) override {}
    void passEnded(const sSyncResult&) override
    {
        juce::MessageManager::callAsync([] {});
    }
};

// The link side as the program wires it, connected to its emulator without a synchronisation.
struct Rig
{
    NullListener listener;
    ConnectionLogic page;
    std::unique_ptr<CmessageQueue> queue;
    std::unique_ptr<osc::OscCom> link;
    std::unique_ptr<osc::LinkQueueHooks> queueHooks;
    std::unique_ptr<OscComBinding> binding;
    std::unique_ptr<OscSub> subs;
    std::unique_ptr<OscSync> sync;
    NullProgress progress;

    static void pumpWhile(const std::function<bool()>& busy)
    {
        while (busy())
            juce::dispatchNextMessageOnSystemQueue(false);
    }

    bool connect()
    {
        initializePfactory();
        queue = std::make_unique<CmessageQueue>(MyMessage::posterFor(listener), 20480, sizeof(sMSG));
        ui::qmain = queue.get();
        link = std::make_unique<osc::OscCom>(&page);
        binding = std::make_unique<OscComBinding>(*link);
        subs = std::make_unique<OscSub>(&listener);
        sync = std::make_unique<OscSync>(*binding, *subs);
        sync->setProgressWindow(&progress);
        subs->attach(binding.get(), sync.get(), nullptr);
        link->setHooks(subs.get());
        queueHooks = std::make_unique<osc::LinkQueueHooks>(*link);
        queue->setHooks(queueHooks.get());
        queue->startThread();
        subs->startThread();

        root->localprefs->ipaddr->setString(editorMixer);
        local->autoconnsync->setInt(1);
        link->findDevice(editorMixer);
        link->send_text("/xinfo");
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        pumpWhile([&] { return !link->online.load() && Clock::now() < deadline; });
        pumpWhile([&] { return sync->isPassRunning(); });
        // With sync on, the background cycle asks for a node every tick during the burst, as in a show.
        if (const char* on = std::getenv("CORVEL_BURST_SYNC"); on != nullptr && std::strcmp(on, "1") == 0)
            local->setup->network->sync->setInt(1);
        return link->online.load();
    }

    ~Rig()
    {
        if (subs != nullptr)
            subs->stop(OscSub::stopTimeoutMs);
        if (sync != nullptr)
            sync->stopPass(5000);
        if (link != nullptr)
            link->setHooks(nullptr);
        if (queue != nullptr)
            queue->endThread();
        ui::qmain = nullptr;
    }
};

Emulator* editorEmulator = nullptr;
Emulator* floorEmulator = nullptr;
Rig* rig = nullptr;

// The position the emulator's stored value of `address` stands for in the tree's parameter, as the tree takes it.
int expectedPosition(Cparam* p, const std::string& getOutput)
{
    const auto comma = getOutput.find(',');
    if (comma == std::string::npos || comma + 3 > getOutput.size())
        return -1;
    const char tag = getOutput[comma + 1];
    const double v = std::strtod(getOutput.c_str() + comma + 3, nullptr);
    if (tag == 'i')
        return static_cast<int>(v);
    return static_cast<int>((static_cast<float>(p->getMax()) + 0.5f) * static_cast<float>(v));
}

void BM_BareReadLoopOnABurst(benchmark::State& state)
{
    sFigures& f = floorFigures[requestIndex(state)];
    const int client = socket(AF_INET, SOCK_DGRAM, 0);
    int bytes = static_cast<int>(state.range(0));
    setsockopt(client, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    int got = 0;
    socklen_t length = sizeof got;
    getsockopt(client, SOL_SOCKET, SO_RCVBUF, &got, &length);
    if (got / 2 < bytes)
        setsockopt(client, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes);
    getsockopt(client, SOL_SOCKET, SO_RCVBUF, &f.buffer, &length);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(mixerPort);
    inet_pton(AF_INET, floorMixer, &at.sin_addr);
    char registration[32];
    osc::OutboundPacketStream p(registration, sizeof registration);
    p << osc::BeginMessage("/xremotenfb") << osc::EndMessage;
    sendto(client, p.Data(), p.Size(), 0, reinterpret_cast<sockaddr*>(&at), sizeof at);
    // The emulator knows the client once it answers anything: ask for one value and wait for it.
    char request[32];
    osc::OutboundPacketStream q(request, sizeof request);
    q << osc::BeginMessage("/-prefs/name") << osc::EndMessage;
    sendto(client, q.Data(), q.Size(), 0, reinterpret_cast<sockaddr*>(&at), sizeof at);
    char buffer[1504];
    pollfd pfd{client, POLLIN, 0};
    if (poll(&pfd, 1, 2000) == 1)
        recv(client, buffer, sizeof buffer, 0);

    for (auto _ : state)
    {
        // Read while the burst comes in; a quiet time after the last datagram ends it (not timed).
        const auto t0 = Clock::now();
        floorEmulator->send(burstCommand);
        int received = 0;
        auto last = t0;
        while (poll(&pfd, 1, 200) == 1)
            while (recv(client, buffer, sizeof buffer, MSG_DONTWAIT) > 0)
            {
                ++received;
                last = Clock::now();
            }
        const int pushed = pushedBy(floorEmulator->reply());
        state.SetIterationTime(std::chrono::duration<double>(last - t0).count());
        f.seconds += std::chrono::duration<double>(last - t0).count();
        f.lost += pushed - received;
        f.pushed = pushed;
        ++f.iterations;
    }
    close(client);
    state.counters["pushed"] = f.pushed;
    state.counters["lost"] = f.lost / f.iterations;
}
BENCHMARK(BM_BareReadLoopOnABurst)
    ->Arg(bufferRequests[0])
    ->Arg(bufferRequests[1])
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

void BM_EditorTakesABurst(benchmark::State& state)
{
    Cnode* node = root->locateChild(lastLeaf + 1);
    auto* leaf = node != nullptr && node->isParam() ? static_cast<Cparam*>(node) : nullptr;
    if (leaf == nullptr)
    {
        state.SkipWithError("the last leaf of the burst is not in the tree");
        return;
    }
    sFigures& f = editorFigures[requestIndex(state)];
    UdpConnection& endpoint = *rig->link->getEndpoint();
    if (state.range(0) != bufferRequests[0])
    {
        // A socket of its own with the smaller buffer, registered for the pushes at once.
        endpoint.setReceiveBufferRequest(static_cast<int>(state.range(0)));
        endpoint.disconnect();
        endpoint.initialiseSocket(editorMixer, mixerPort);
        rig->link->send_text("/xremotenfb");
        rig->link->send_text("/-prefs/name");
        const auto until = Clock::now() + std::chrono::milliseconds(500);
        Rig::pumpWhile([&] { return Clock::now() < until; });
    }
    f.buffer = endpoint.getReceiveBufferSize();
    for (auto _ : state)
    {
        const uint64_t dropsBefore = rig->link->droppedDatagrams();
        const auto t0 = Clock::now();
        const int pushed = pushedBy(editorEmulator->command(burstCommand));
        const int expected = expectedPosition(leaf, editorEmulator->command(std::string("get ") + lastLeaf));
        Rig::pumpWhile([&] { return leaf->getInt() != expected && Clock::now() - t0 < std::chrono::seconds(5); });
        const auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        f.seconds += std::chrono::duration<double>(t1 - t0).count();
        f.lost += static_cast<double>(rig->link->droppedDatagrams() - dropsBefore);
        f.pushed = pushed;
        ++f.iterations;
        // The rest of the burst's work is done before the next one (not timed).
        Rig::pumpWhile([] { return !ui::qmain->isDrained(); });
    }
    state.counters["pushed"] = f.pushed;
    state.counters["lost"] = f.lost / f.iterations;
}
BENCHMARK(BM_EditorTakesABurst)
    ->Arg(bufferRequests[0])
    ->Arg(bufferRequests[1])
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
} // namespace

int main(int argc, char** argv)
{
    if (!onlyLoopback())
    {
        std::fprintf(stderr, "bench_burst opens sockets and runs only inside tools/netns-run\n");
        return 1;
    }
    juce::MessageManager::getInstance();
    {
        Emulator forEditor, forFloor;
        if (!forEditor.start(editorMixer) || !forFloor.start(floorMixer))
        {
            std::fprintf(stderr, "bench_burst: the mixer emulator did not start\n");
            return 1;
        }
        editorEmulator = &forEditor;
        floorEmulator = &forFloor;
        Rig r;
        if (!r.connect())
        {
            std::fprintf(stderr, "bench_burst: no connection to the emulator\n");
            return 1;
        }
        rig = &r;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        rig = nullptr;
        for (int k = 0; k < 2; ++k)
        {
            const sFigures& e = editorFigures[k];
            const sFigures& b = floorFigures[k];
            if (e.iterations == 0 || b.iterations == 0)
                continue;
            const double editorMs = e.seconds * 1000 / e.iterations, floorMs = b.seconds * 1000 / b.iterations;
            std::printf("burst of %d pushes, receive buffer asked %d: editor %.1f ms until its tree holds the last "
                        "value, %.1f datagrams lost (buffer reported %d); floor, a bare read loop: %.1f ms until the "
                        "last datagram, %.1f lost (buffer reported %d); ratio %.2f\n",
                        e.pushed, bufferRequests[k], editorMs, e.lost / e.iterations, e.buffer, floorMs,
                        b.lost / b.iterations, b.buffer, editorMs / floorMs);
        }
    }
    juce::DeletedAtShutdown::deleteAll();
    juce::MessageManager::deleteInstance();
    return 0;
}
