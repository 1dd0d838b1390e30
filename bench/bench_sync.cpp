// The wall time of a full mixer-to-PC synchronisation pass against the mixer emulator on loopback, beside its floor:
// the same number of sequential loopback round trips of a request-sized datagram with a trivial echo responder.
// The program starts the emulator itself and must run inside tools/netns-run (it refuses to run where any interface
// but loopback exists). The ratio of the two is printed at the end.
#include "link/MyMessage.h"
#include "link/OscCom.h"
#include "link/OscSubscription.h"
#include "link/OscSync.h"
#include "link/connect.h"
#include "link/netif.h"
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

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace
{
constexpr const char* mixerAddress = "127.0.0.2";
constexpr const char* echoAddress = "127.0.0.3";
constexpr int echoPort = 10024;

double passSeconds = 0, floorSeconds = 0;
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

    static void pumpWhile(const std::function<bool()>& busy)
    {
        while (busy())
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }

    bool connect()
    {
        initializePfactory();
        queue = std::make_unique<CmessageQueue>(&listener, 20480, sizeof(sMSG));
        ui::qmain = queue.get();
        link = std::make_unique<osc::OscCom>(&page);
        binding = std::make_unique<OscComBinding>(*link);
        subs = std::make_unique<OscSub>(&listener);
        sync = std::make_unique<OscSync>(*binding, *subs);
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

// The floor: as many sequential round trips of a request-sized datagram with a responder that only echoes.
void BM_LoopbackRoundTrips(benchmark::State& state)
{
    const int count = passRequests > 0 ? passRequests : 79 + syncpaths::numNodes;
    const int responder = socket(AF_INET, SOCK_DGRAM, 0);
    const int client = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(echoPort);
    inet_pton(AF_INET, echoAddress, &at.sin_addr);
    if (bind(responder, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0)
    {
        state.SkipWithError("cannot bind the responder");
        return;
    }
    std::atomic<bool> stop{false};
    std::thread echo(
        [&]
        {
            char buffer[1500];
            timeval tv{0, 100000};
            setsockopt(responder, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            while (!stop.load())
            {
                sockaddr_in from{};
                socklen_t length = sizeof from;
                const ssize_t n =
                    recvfrom(responder, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
                if (n > 0)
                    sendto(responder, buffer, static_cast<size_t>(n), 0, reinterpret_cast<sockaddr*>(&from), length);
            }
        });
    char request[20] = "/ch/01/mix/01";
    char answer[1500];
    double seconds = 0;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i)
        {
            sendto(client, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&at), sizeof at);
            recv(client, answer, sizeof answer, 0);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    floorSeconds = seconds / static_cast<double>(state.iterations());
    stop = true;
    echo.join();
    close(client);
    close(responder);
    state.counters["round trips"] = count;
}
BENCHMARK(BM_LoopbackRoundTrips)->Unit(benchmark::kMillisecond)->UseRealTime();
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
        if (passSeconds > 0 && floorSeconds > 0)
            std::printf("mixer -> PC pass of %d requests: %.1f ms; floor of as many round trips: %.2f ms; ratio %.0f\n",
                        passRequests, passSeconds * 1000, floorSeconds * 1000, passSeconds / floorSeconds);
    }
    juce::DeletedAtShutdown::deleteAll();
    juce::MessageManager::deleteInstance();
    return result;
}
