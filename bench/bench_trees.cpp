// Building both parameter trees with their paths, as initializePfactory does at start-up, beside its floor: allocating
// and linking the same number of bare nodes.
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
int countNodes(const Cnode& node)
{
    int n = 1;
    for (const Cnode* c = node.firstChild(); c != nullptr; c = c->nextSibling())
        n += countNodes(*c);
    return n;
}

// Both trees, built and given their paths, then freed outside the timing.
void BM_BuildBothTrees(benchmark::State& state)
{
    int nodes = 0;
    for (auto _ : state)
    {
        auto* mixer = new Croot();
        mixer->createPath();
        auto* gui = new Clocal();
        gui->createPath();
        benchmark::DoNotOptimize(mixer);
        benchmark::DoNotOptimize(gui);

        state.PauseTiming();
        nodes = countNodes(*mixer) + countNodes(*gui);
        delete gui;
        delete mixer;
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_BuildBothTrees)->Unit(benchmark::kMillisecond);

// The floor: the same number of nodes allocated and appended to one parent, with no law, name or path work.
void BM_AllocateSameNodeCount(benchmark::State& state)
{
    Croot probe;
    Clocal probeLocal;
    const int nodes = countNodes(probe) + countNodes(probeLocal);
    for (auto _ : state)
    {
        auto* top = new Cnode("/", ntGroup, 0);
        for (int i = 1; i < nodes; ++i)
            top->add(new Cnode("n", ntGroup, i));
        benchmark::DoNotOptimize(top);

        state.PauseTiming();
        delete top;
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_AllocateSameNodeCount)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
