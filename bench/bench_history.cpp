// The user's history: the store hook every setter runs, for a write of the user (recorded into its step) and one of
// the console (looked at and passed over), each beside the same store with no history installed; the undo of a step
// of 100 leaves beside 100 plain stores of the same leaves; and the memory a full history holds (100,000 leaves in
// 1,000 steps, and 1,000 steps of one leaf), as counters: the bytes the rows report and the heap the process grew by.
#include "model/history.h"
#include "model/pfactory.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// A complete mixer tree installed as `root` for the program's lifetime.
Croot& tree()
{
    static std::unique_ptr<Croot> t = []
    {
        auto made = std::make_unique<Croot>();
        made->createPath();
        root = made.get();
        return made;
    }();
    return *t;
}

// The first `count` numeric leaves of the strips, valid.
std::vector<Cparam*> leaves(size_t count)
{
    std::vector<Cparam*> out;
    std::function<void(Cnode&)> walk = [&](Cnode& n)
    {
        for (Cnode* c = n.firstChild(); c != nullptr && out.size() < count; c = c->nextSibling())
        {
            if (c->isParam())
            {
                auto* p = static_cast<Cparam*>(c);
                if (p->lawType() != ntString && p->getNumSteps() > 4)
                    out.push_back(p);
            }
            else
                walk(*c);
        }
    };
    for (Cchannel* strip : tree().ch)
        if (out.size() < count)
            walk(*strip);
    const ChistoryScope notRecorded(ChistoryScope::Tkind::notRecorded);
    for (Cparam* p : out)
        p->setInt(1);
    return out;
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// A user's store into the open step (the leaf already in it after the first round, as in a drag).
void BM_UserStoreRecorded(benchmark::State& state)
{
    Cparam* fader = tree().ch[0]->mix->fader;
    Chistory history;
    Chistory::install(&history);
    const ChistoryScope user(ChistoryScope::Tkind::user);
    int k = 0;
    for (auto _ : state)
        fader->storePosition(++k & 1023);
    history.closeGesture();
    Chistory::install(nullptr);
}
BENCHMARK(BM_UserStoreRecorded);

// The floor: the same store with no history.
void BM_FloorStoreWithoutHistory(benchmark::State& state)
{
    Cparam* fader = tree().ch[0]->mix->fader;
    int k = 0;
    for (auto _ : state)
        fader->storePosition(++k & 1023);
}
BENCHMARK(BM_FloorStoreWithoutHistory);

// A console's store on the queue thread's side of the hook: looked at and passed over.
void BM_ConsoleStoreWithHistory(benchmark::State& state)
{
    Cparam* fader = tree().ch[0]->mix->fader;
    Chistory history;
    Chistory::install(&history);
    int k = 0;
    for (auto _ : state)
    {
        const CmixerScope console(advanceChangeClock());
        fader->storePosition(++k & 1023);
    }
    Chistory::install(nullptr);
}
BENCHMARK(BM_ConsoleStoreWithHistory);

void BM_FloorConsoleStoreWithoutHistory(benchmark::State& state)
{
    Cparam* fader = tree().ch[0]->mix->fader;
    int k = 0;
    for (auto _ : state)
    {
        const CmixerScope console(advanceChangeClock());
        fader->storePosition(++k & 1023);
    }
}
BENCHMARK(BM_FloorConsoleStoreWithoutHistory);

// The undo of a step of 100 leaves: decided, then written with a compare-and-store each (redo in between, untimed).
void BM_UndoOfAHundredLeaves(benchmark::State& state)
{
    const std::vector<Cparam*> hundred = leaves(100);
    Chistory history;
    Chistory::install(&history);
    {
        const ChistoryScope user(ChistoryScope::Tkind::user);
        for (Cparam* p : hundred)
            p->storePosition(2);
        history.closeGesture();
    }
    for (auto _ : state)
    {
        history.requestUndo();
        history.runRequests();
        state.PauseTiming();
        history.requestRedo();
        history.runRequests();
        state.ResumeTiming();
    }
    Chistory::install(nullptr);
}
BENCHMARK(BM_UndoOfAHundredLeaves);

void BM_FloorHundredStores(benchmark::State& state)
{
    const std::vector<Cparam*> hundred = leaves(100);
    int k = 0;
    for (auto _ : state)
    {
        ++k;
        for (Cparam* p : hundred)
            p->storePosition(1 + (k & 1));
    }
}
BENCHMARK(BM_FloorHundredStores);

// A full history: `range(0)` leaves per step, as many steps as the bounds keep. Counters: the bytes the rows report,
// the heap the process grew by while it filled, per leaf.
void BM_FullHistoryMemory(benchmark::State& state)
{
    const size_t perStep = static_cast<size_t>(state.range(0));
    const std::vector<Cparam*> many = leaves(perStep);
    for (auto _ : state)
    {
        const size_t heapBefore = heapInUse();
        auto history = std::make_unique<Chistory>();
        Chistory::install(history.get());
        {
            const ChistoryScope user(ChistoryScope::Tkind::user);
            for (int step = 0; step < Chistory::maxRows; ++step)
            {
                for (Cparam* p : many)
                    p->storePosition(2 + (step & 1));
                history->closeGesture();
            }
        }
        const size_t heapAfter = heapInUse();
        state.counters["rows"] = history->numRows();
        state.counters["leaves"] = history->numLeaves();
        state.counters["reported_bytes"] = static_cast<double>(history->memoryBytes());
        state.counters["heap_bytes"] = static_cast<double>(heapAfter - heapBefore);
        state.counters["heap_bytes_per_leaf"] =
            static_cast<double>(heapAfter - heapBefore) / std::max(1, history->numLeaves());
        Chistory::install(nullptr);
        history.reset();
    }
}
BENCHMARK(BM_FullHistoryMemory)->Arg(100)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
