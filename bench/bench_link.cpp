// The mixer link's two hot paths, each beside a raw loopback UDP exchange of the same size in the same program:
//  - one parameter change from setInt to its datagram arriving at the mixer's port (record, queue thread, OSC form,
//    socket), beside a raw send and blocking receive of the same 24 bytes;
//  - one datagram from the mixer to the parameter stored (receive thread, GUI-thread dispatch, queue, OSC apply),
//    beside the same raw exchange.
// A dedicated thread is the framework's message thread and runs its dispatch loop, as the GUI thread does in the
// program. Runs inside tools/netns-run: the "mixer" is a socket on 127.0.0.2.
#include "link/OscCom.h"
#include "link/connect.h"
#include "model/os_msg.h"
#include "model/pfactory_root.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <osc/OscOutboundPacketStream.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr const char* mixerIp = "127.0.0.2";

// The program's link, queue and trees, with a message thread of their own and a socket standing in for the mixer.
struct World
{
    World()
    {
        std::promise<void> ready;
        messageThread = std::thread(
            [this, &ready]
            {
                juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
                initializePfactory();
                queue = std::make_unique<CmessageQueue>(nullptr, 20480, sizeof(sMSG));
                ui::qmain = queue.get();
                link = std::make_unique<osc::OscCom>(&page);
                hooks = std::make_unique<osc::LinkQueueHooks>(*link);
                queue->setHooks(hooks.get());
                queue->startThread();
                ready.set_value();
                juce::MessageManager::getInstance()->runDispatchLoop();
            });
        ready.get_future().wait();
        mixer.bindToPort(osc::OscCom::mixerPort, mixerIp);
        link->findDevice(mixerIp);
        link->online = true;
    }

    ConnectionLogic page;
    std::unique_ptr<CmessageQueue> queue;
    std::unique_ptr<osc::OscCom> link;
    std::unique_ptr<osc::LinkQueueHooks> hooks;
    std::thread messageThread;
    juce::DatagramSocket mixer{false};
};

std::unique_ptr<World> theWorld;

World& world()
{
    if (theWorld == nullptr)
        theWorld = std::make_unique<World>();
    return *theWorld;
}

// Stops the threads in the program's order: the queue, then the link's endpoint, then the message loop.
void endWorld()
{
    if (theWorld == nullptr)
        return;
    World& w = *theWorld;
    w.queue->endThread();
    ui::qmain = nullptr;
    w.link->online = false;
    juce::MessageManager::callAsync(
        [&w]
        {
            w.link.reset();
            juce::MessageManager::getInstance()->stopDispatchLoop();
        });
    w.messageThread.join();
    theWorld.reset();
}

// Receives one datagram on `s`, blocking; its size.
int receiveOne(juce::DatagramSocket& s, char* buffer, int size)
{
    s.waitUntilReady(true, 5000);
    return s.read(buffer, size, false);
}

std::vector<char> faderMessage(float value)
{
    std::vector<char> b(64);
    osc::OutboundPacketStream p(b.data(), b.size());
    p << osc::BeginMessage("/ch/01/mix/fader") << value << osc::EndMessage;
    b.resize(p.Size());
    return b;
}

void BM_SetIntToDatagram(benchmark::State& state)
{
    World& w = world();
    Cparam* fader = root->ch[0]->mix->fader;
    char buffer[2048];
    int size = 0;
    for (auto _ : state)
    {
        fader->setInt(fader->getInt() == 100 ? 101 : 100);
        size = receiveOne(w.mixer, buffer, sizeof buffer);
        // The send path pauses 1 ms after each packet; let it pass outside the timing.
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::microseconds(1500));
        state.ResumeTiming();
    }
    state.counters["bytes"] = size;
}
BENCHMARK(BM_SetIntToDatagram)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_DatagramToStoredParam(benchmark::State& state)
{
    World& w = world();
    Cparam* fader = root->ch[1]->mix->fader;
    const std::vector<char> a = faderMessage(0.25f);
    const std::vector<char> b = faderMessage(0.75f);
    std::vector<char> ma = a, mb = b;
    std::memcpy(ma.data(), "/ch/02", 6);
    std::memcpy(mb.data(), "/ch/02", 6);
    const int port = w.link->getEndpoint()->getLocalPort();
    for (auto _ : state)
    {
        const bool high = fader->getInt() != 767;
        const std::vector<char>& m = high ? mb : ma;
        const int expected = high ? 767 : 255;
        w.mixer.write("127.0.0.1", port, m.data(), static_cast<int>(m.size()));
        while (fader->getInt() != expected)
            std::this_thread::yield();
    }
    state.counters["bytes"] = static_cast<double>(a.size());
}
BENCHMARK(BM_DatagramToStoredParam)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The floor of both: one datagram of the same size sent on loopback and received with a blocking wait.
void BM_RawLoopbackExchange(benchmark::State& state)
{
    juce::DatagramSocket from(false), to(false);
    from.bindToPort(0, "127.0.0.1");
    to.bindToPort(0, "127.0.0.1");
    const std::vector<char> m = faderMessage(0.5f);
    char buffer[2048];
    for (auto _ : state)
    {
        from.write("127.0.0.1", to.getBoundPort(), m.data(), static_cast<int>(m.size()));
        benchmark::DoNotOptimize(receiveOne(to, buffer, sizeof buffer));
    }
    state.counters["bytes"] = static_cast<double>(m.size());
}
BENCHMARK(BM_RawLoopbackExchange)->UseRealTime()->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    endWorld();
    return 0;
}
