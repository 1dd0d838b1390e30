// The wall time of a full mixer-to-PC synchronisation pass against the mixer emulator on loopback, driven as the
// program drives it: the message thread blocks in the framework's event wait between messages (no polling), and the
// pass's end is posted to it as the progress window posts it. Beside it, its floor in the same run: the same requests
// as sequential round trips against the same emulator from a plain blocking socket; and the same again with every
// request sent twice before its answers are read, as the pass sends it (the pass's own timing, which the first floor
// leaves out). The program starts the emulator itself and must run inside tools/netns-run (it refuses to run where
// any interface but loopback exists). The pass, the floors and the ratios are printed at the end.
#include "link/MyMessage.h"
#include "link/OscCom.h"
#include "link/OscSubscription.h"
#include "link/OscSync.h"
#include "link/connect.h"
#include "link/netif.h"
#include "model/application.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include <osc/OscOutboundPacketStream.h>

namespace juce
{
// The framework's wait for the next message or event, as its message loop calls it (juce_events, Linux).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
constexpr const char* mixerAddress = "127.0.0.2";
constexpr int mixerPort = 10024;

double passSeconds = 0, floorSeconds = 0, twiceSentSeconds = 0;
int passRequests = 0;

bool onlyLoopback()
{
    for (const sNetInterface& i : enumerateInterfaces())
        if (i.name != "lo")
            return false;
    return true;
}

// The emulator as a child process, ended by SIGTERM.
class Emulator
{
public:
    bool start()
    {
        const juce::File exe = juce::File::getSpecialLocation(juce::File::currentExecutableFile);
        const juce::String program =
            exe.getParentDirectory().getSiblingFile("bin").getChildFile("mixer-emulator").getFullPathName();
        int out[2];
        if (pipe(out) != 0)
            return false;
        pid = fork();
        if (pid == 0)
        {
            dup2(out[1], STDOUT_FILENO);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDERR_FILENO);
            close(out[0]);
            execl(program.toRawUTF8(), "mixer-emulator", "-a", mixerAddress, "--no-stdin", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        if (pid < 0)
            return false;
        FILE* f = fdopen(out[0], "r");
        char line[128] = {};
        const bool ready =
            f != nullptr && std::fgets(line, sizeof line, f) != nullptr && std::strncmp(line, "ready", 5) == 0;
        if (f != nullptr)
            std::fclose(f);
        return ready;
    }
    ~Emulator()
    {
        if (pid > 0)
        {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

private:
    pid_t pid = -1;
};

// Records nothing; the pass only needs the records to go somewhere.
class NullListener : public juce::MessageListener
{
public:
    void handleMessage(const juce::Message&) override {}
};

// The progress window's part in the timing: the pass's end is posted to the message thread, which wakes it.
class PostingProgress : public CsyncProgress
{
public:
    void passStarted(OscSync&) override {}
    void passEnded(const sSyncResult&) override
    {
        juce::MessageManager::callAsync([] {});
    }
};

// The link side as the program wires it, connected to the emulator.
struct Rig
{
    NullListener listener;
    ConnectionLogic page;
    std::unique_ptr<CmessageQueue> queue;
    std::unique_ptr<osc::OscCom> link;
    std::unique_ptr<osc::LinkQueueHooks> queueHooks;
    std::unique_ptr<OscComBinding> binding; // outlives the subscription object, which unsubscribes through it
    std::unique_ptr<OscSub> subs;
    std::unique_ptr<OscSync> sync;
    PostingProgress progress;

    // The message loop as the program runs it, until `busy` turns false after a message.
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

        root->localprefs->ipaddr->setString(mixerAddress);
        local->autoconnsync->setInt(1);
        link->findDevice(mixerAddress);
        link->send_text("/xinfo");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        pumpWhile([&] { return !link->online.load() && std::chrono::steady_clock::now() < deadline; });
        pumpWhile([&] { return sync->isPassRunning(); });
        return link->online.load();
    }

    ~Rig()
    {
        if (sync != nullptr)
            sync->stopPass(5000);
        if (queue != nullptr)
            queue->endThread();
        ui::qmain = nullptr;
    }
};

Rig* rig = nullptr;

void BM_MixerToPcPass(benchmark::State& state)
{
    local->setup->network->sync->setInt(1);
    root->localprefs->syncdir->setInt(0);
    double seconds = 0;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        rig->sync->startPass();
        Rig::pumpWhile([] { return rig->sync->isPassRunning(); });
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const sSyncResult r = rig->sync->lastResult();
    passRequests = r.requests;
    passSeconds = seconds / static_cast<double>(state.iterations());
    state.counters["requests"] = r.requests;
    state.counters["unanswered"] = r.unanswered;
}
BENCHMARK(BM_MixerToPcPass)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The requests of a mixer-to-PC pass on the emulator's model: the status entries, then every node.
std::vector<std::vector<char>> passRequestPackets()
{
    std::vector<std::vector<char>> out;
    const auto add = [&](const char* path)
    {
        char buffer[64];
        osc::OutboundPacketStream p(buffer, sizeof buffer);
        p << osc::BeginMessage(path) << osc::EndMessage;
        out.emplace_back(p.Data(), p.Data() + p.Size());
    };
    for (int i = 0; i < syncpaths::statusCount(Xmdl.load()); ++i)
        add(syncpaths::status(i));
    for (int i = 0; i < syncpaths::numNodes; ++i)
        add(syncpaths::node(i));
    return out;
}

// The floor: the same requests as sequential round trips against the same emulator, from a blocking socket that
// sends each request `copies` times and reads its answers before the next; the mean time of a run goes to `out`.
void emulatorRoundTrips(benchmark::State& state, int copies, double& out)
{
    const std::vector<std::vector<char>> requests = passRequestPackets();
    const int client = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(mixerPort);
    inet_pton(AF_INET, mixerAddress, &at.sin_addr);
    timeval tv{1, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    char answer[1500];
    int lost = 0;
    double seconds = 0;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        for (const auto& r : requests)
        {
            for (int c = 0; c < copies; ++c)
                sendto(client, r.data(), r.size(), 0, reinterpret_cast<sockaddr*>(&at), sizeof at);
            for (int c = 0; c < copies; ++c)
                if (recv(client, answer, sizeof answer, 0) <= 0)
                    ++lost;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    out = seconds / static_cast<double>(state.iterations());
    close(client);
    state.counters["round trips"] = static_cast<double>(requests.size());
    state.counters["unanswered"] = lost;
}

void BM_EmulatorRoundTrips(benchmark::State& state)
{
    emulatorRoundTrips(state, 1, floorSeconds);
}
BENCHMARK(BM_EmulatorRoundTrips)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_EmulatorTwiceSentRoundTrips(benchmark::State& state)
{
    emulatorRoundTrips(state, 2, twiceSentSeconds);
}
BENCHMARK(BM_EmulatorTwiceSentRoundTrips)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
} // namespace

int main(int argc, char** argv)
{
    if (!onlyLoopback())
    {
        std::fprintf(stderr, "bench_sync opens sockets and runs only inside tools/netns-run\n");
        return 1;
    }
    juce::MessageManager::getInstance();
    int result = 0;
    {
        Emulator emulator;
        if (!emulator.start())
        {
            std::fprintf(stderr, "bench_sync: the mixer emulator did not start\n");
            return 1;
        }
        Rig r;
        if (!r.connect())
        {
            std::fprintf(stderr, "bench_sync: no connection to the emulator\n");
            return 1;
        }
        rig = &r;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        rig = nullptr;
        if (passSeconds > 0 && floorSeconds > 0 && twiceSentSeconds > 0)
            std::printf("mixer -> PC pass of %d requests: %.1f ms; floor, the same requests as sequential round trips "
                        "to the emulator: %.1f ms; ratio %.2f; the same round trips with every request sent twice: "
                        "%.1f ms; ratio %.2f\n",
                        passRequests, passSeconds * 1000, floorSeconds * 1000, passSeconds / floorSeconds,
                        twiceSentSeconds * 1000, passSeconds / twiceSentSeconds);
    }
    juce::DeletedAtShutdown::deleteAll();
    juce::MessageManager::deleteInstance();
    return result;
}
