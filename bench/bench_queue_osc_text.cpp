// The message core's hot paths beside their floors: received OSC messages applied to the complete mixer tree
// (processOscMessage) beside oscpack parsing the same message alone; parameter text lines applied (processLine)
// beside one pass that splits the same line into its fields; and records through the application queue, drained by
// its thread, beside a lock and a 16-byte copy into a ring.
#include "model/os_msg.h"
#include "model/pfactory.h"
#include "model/pfactory_root.h"

#include <osc/OscOutboundPacketStream.h>
#include <osc/OscReceivedElements.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace
{
Croot* tree()
{
    initializePfactory();
    return root;
}

// Two fader messages with different values, so every application stores and notifies.
struct FaderMessages
{
    FaderMessages()
    {
        for (int k = 0; k < 2; ++k)
        {
            char buffer[64];
            osc::OutboundPacketStream s(buffer, sizeof(buffer));
            s << osc::BeginMessage("/ch/05/mix/fader") << (k == 0 ? 0.25f : 0.75f) << osc::EndMessage;
            m[k].assign(s.Data(), s.Size());
        }
    }
    std::string m[2];
};

void BM_OscParseFloor(benchmark::State& state)
{
    const FaderMessages f;
    int k = 0;
    for (auto _ : state)
    {
        const std::string& m = f.m[k ^= 1];
        const osc::ReceivedPacket packet(m.data(), static_cast<osc::osc_bundle_element_size_t>(m.size()));
        const osc::ReceivedMessage message(packet);
        float v = message.ArgumentsBegin()->AsFloat();
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OscParseFloor);

void BM_ProcessOscMessage(benchmark::State& state)
{
    Croot* r = tree();
    const FaderMessages f;
    int k = 0;
    for (auto _ : state)
    {
        const std::string& m = f.m[k ^= 1];
        // As the queue thread applies it: as of the moment the message was queued.
        const CmixerScope fromMixer(advanceChangeClock());
        benchmark::DoNotOptimize(r->processOscMessage(m.data(), static_cast<int>(m.size())));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProcessOscMessage);

const char* const gateLines[2] = {"ch/05/gate ON GATE -32.5 60.0 8 12.6 116 SELF",
                                  "ch/05/gate OFF EXP2 -40.0 40.0 12 20.0 200 Ch02"};

void BM_LineSplitFloor(benchmark::State& state)
{
    int k = 0;
    for (auto _ : state)
    {
        const char* line = gateLines[k ^= 1];
        int fields = 0;
        bool inField = false;
        for (const char* c = line; *c != 0; ++c)
        {
            const bool blank = *c == ' ';
            fields += !blank && !inField;
            inField = !blank;
        }
        benchmark::DoNotOptimize(fields);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineSplitFloor);

void BM_ProcessLine(benchmark::State& state)
{
    Croot* r = tree();
    int k = 0;
    for (auto _ : state)
    {
        Cnode* current = r;
        benchmark::DoNotOptimize(r->processLine(gateLines[k ^= 1], &current));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProcessLine);

void BM_LockAndCopyFloor(benchmark::State& state)
{
    std::mutex lock;
    std::vector<sMSG> ring(20480);
    size_t at = 0;
    const sMSG record = makeTickRecord();
    for (auto _ : state)
    {
        std::lock_guard<std::mutex> guard(lock);
        std::memcpy(&ring[at], &record, sizeof(sMSG));
        at = at + 1 == ring.size() ? 0 : at + 1;
    }
    benchmark::DoNotOptimize(ring.data());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LockAndCopyFloor);

// Records appended on this thread and drained by the queue thread (no listener, no hooks); range 1 appends with
// duplicate suppression, as change records are.
void BM_QueueRecords(benchmark::State& state)
{
    CmessageQueue queue(nullptr, 20480, 16);
    queue.startThread();
    const bool dedupe = state.range(0) != 0;
    uint16_t id = 0;
    for (auto _ : state)
    {
        const sMSG record = makeMessageRecord('T', 9, ++id, nullptr);
        queue.sendMessagePos(&record, false, dedupe);
    }
    state.SetItemsProcessed(state.iterations());
    queue.endThread();
}
BENCHMARK(BM_QueueRecords)->Arg(0)->Arg(1)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
