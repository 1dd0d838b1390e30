// The queue's path for a message of the console ('O' records, applied by the queue thread to the mixer tree) with
// the link's account as its judge: with no judge, with nothing owed, with one request owed (of another node) and with
// one leaf's value owed (another leaf), beside the same records of a kind the queue only hands on, its floor.
#include "link/ConsoleLedger.h"
#include "model/os_msg.h"
#include "model/pfactory.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"

#include <osc/OscOutboundPacketStream.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{
// Offline hooks whose judge is the account; nothing is sent.
class JudgedHooks : public CqueueHooks
{
public:
    explicit JudgedHooks(CmixerJudge* j) : judge(j) {}
    void paramChange(Cparam*) override {}
    bool online() override { return true; }
    void logicprocessMessage(const sMSG&) override {}
    CmixerJudge* mixerJudge() override { return judge; }

private:
    CmixerJudge* judge;
};

std::string faderMessage(float v)
{
    char buffer[64];
    osc::OutboundPacketStream s(buffer, sizeof(buffer));
    s << osc::BeginMessage("/ch/05/mix/fader") << v << osc::EndMessage;
    return std::string(s.Data(), s.Size());
}

void drain(const CmessageQueue& queue)
{
    while (!queue.isDrained())
        std::this_thread::yield();
}

enum Towed : int
{
    noJudge,
    nothingOwed,
    oneRequest,
    oneLeaf,
};

void BM_QueueAppliesConsoleMessages(benchmark::State& state)
{
    initializePfactory();
    CconsoleLedger ledger;
    const Towed owed = static_cast<Towed>(state.range(0));
    if (owed == oneRequest)
        ledger.requestSent("/ch/09/mix", 10, 0);
    if (owed == oneLeaf)
        ledger.valueSent(*root->ch[8]->mix->fader, 100, nullptr, 0);
    JudgedHooks hooks(owed == noJudge ? nullptr : &ledger);
    CmessageQueue queue(nullptr, 20480, 16);
    queue.setHooks(&hooks);
    queue.startThread();
    const std::string m[2] = {faderMessage(0.25f), faderMessage(0.75f)};
    int k = 0;
    for (auto _ : state)
    {
        const std::string& message = m[k ^= 1];
        queue.sendOscMessage(message.data(), static_cast<int>(message.size()));
    }
    drain(queue);
    state.SetItemsProcessed(state.iterations());
    queue.endThread();
    queue.setHooks(nullptr);
}
BENCHMARK(BM_QueueAppliesConsoleMessages)->Arg(noJudge)->Arg(nothingOwed)->Arg(oneRequest)->Arg(oneLeaf)->UseRealTime();

// The floor: records of the same count through the same queue, handed on without being applied.
void BM_QueueHandsOnRecordsFloor(benchmark::State& state)
{
    CmessageQueue queue(nullptr, 20480, 16);
    queue.startThread();
    uint16_t id = 0;
    for (auto _ : state)
    {
        const sMSG record = makeMessageRecord('T', 9, ++id, nullptr);
        queue.sendMessagePos(&record, false, false);
    }
    drain(queue);
    state.SetItemsProcessed(state.iterations());
    queue.endThread();
}
BENCHMARK(BM_QueueHandsOnRecordsFloor)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
