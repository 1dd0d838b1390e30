// The state file: writing it (the text of both branches into the buffer, in memory, of the console defaults and of a
// tree with every value at a random position; and the whole save through a temporary file and a rename onto a tmpfs
// folder) and loading it (the text applied in memory, and read from the
// tmpfs file), beside their floor: the same bytes written with one fwrite and read with one fread.
#include "model/logic.h"
#include "model/pfactory_root.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr int bufferSize = 100000;

// The program's trees with the console defaults, and HOME in a tmpfs folder so the state file lands there.
struct sStateBench
{
    juce::File home;
    std::string text; // the state file's content

    sStateBench()
    {
        home = juce::File("/dev/shm").isDirectory() ? juce::File("/dev/shm").getNonexistentChildFile("corvel-bench", "")
                                                    : juce::File::createTempFile("corvel-bench");
        home.createDirectory();
        setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
        initializePfactory();
        state_initialize();
        state_initializeConsole();
        text = state_getFile().loadFileAsString().toStdString();
    }
    ~sStateBench() { home.deleteRecursively(); }
};

sStateBench& bench()
{
    static sStateBench b;
    return b;
}

// The state file's text of a whole tree, its preferences included, written into memory.
void writeWholeText(benchmark::State& state, const Croot& tree)
{
    std::vector<char> buffer(bufferSize);
    int length = 0;
    for (auto _ : state)
    {
        length = tree.getAllParams(buffer.data(), 0, 1, bufferSize);
        length = tree.localprefs->getAllParams(buffer.data(), length, 1, bufferSize);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * length);
}

void BM_StateText_InMemory(benchmark::State& state)
{
    bench();
    writeWholeText(state, *root);
}
BENCHMARK(BM_StateText_InMemory)->Unit(benchmark::kMicrosecond);

// A tree of its own with every stored value at a random position (effect types first, so their slots take the new
// laws): many values then sit where a neighbour shares their display text and are written with more decimals.
void randomise(Cnode& node, std::mt19937& random)
{
    for (Cnode* c = node.firstChild(); c != nullptr; c = c->nextSibling())
    {
        if (!c->isParam())
        {
            if (c->getName()[0] != '-')
                randomise(*c, random);
        }
        else if (auto* p = static_cast<Cparam*>(c); p->lawType() != ntString)
            p->setInt(std::uniform_int_distribution<int>(p->getMin(), p->getMax())(random));
    }
}

void BM_StateText_RandomPositions(benchmark::State& state)
{
    bench();
    static Croot* tree = []
    {
        auto* t = new Croot;
        t->createPath();
        std::mt19937 random(1234);
        randomise(*t, random);
        randomise(*t->localprefs, random);
        return t;
    }();
    writeWholeText(state, *tree);
}
BENCHMARK(BM_StateText_RandomPositions)->Unit(benchmark::kMicrosecond);

void BM_StateSaveAll_Tmpfs(benchmark::State& state)
{
    const sStateBench& b = bench();
    for (auto _ : state)
        if (!state_saveall())
            state.SkipWithError("the state file could not be written");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.text.size()));
}
BENCHMARK(BM_StateSaveAll_Tmpfs)->Unit(benchmark::kMicrosecond);

void BM_Floor_Fwrite_Tmpfs(benchmark::State& state)
{
    const sStateBench& b = bench();
    const std::string path = b.home.getChildFile("floor.txt").getFullPathName().toStdString();
    for (auto _ : state)
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(b.text.data(), 1, b.text.size(), f);
        std::fclose(f);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.text.size()));
}
BENCHMARK(BM_Floor_Fwrite_Tmpfs)->Unit(benchmark::kMicrosecond);

void BM_StateLoad_InMemory(benchmark::State& state)
{
    const sStateBench& b = bench();
    for (auto _ : state)
        benchmark::DoNotOptimize(root->loadFromRcFile(b.text.data(), static_cast<int>(b.text.size())));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.text.size()));
}
BENCHMARK(BM_StateLoad_InMemory)->Unit(benchmark::kMicrosecond);

void BM_StateLoad_Tmpfs(benchmark::State& state)
{
    const sStateBench& b = bench();
    juce::File file = state_getFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(root->loadFromFile(&file));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.text.size()));
}
BENCHMARK(BM_StateLoad_Tmpfs)->Unit(benchmark::kMicrosecond);

void BM_Floor_Fread_Tmpfs(benchmark::State& state)
{
    const sStateBench& b = bench();
    const std::string path = state_getFile().getFullPathName().toStdString();
    std::vector<char> buffer(b.text.size() + 1);
    for (auto _ : state)
    {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), f));
        std::fclose(f);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.text.size()));
}
BENCHMARK(BM_Floor_Fread_Tmpfs)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
