// The parameter engine's hot paths beside their floors: a parameter's value text (getString) beside snprintf of the
// same number, reading a text back (setString) beside strtof of the same text, and locateChild of a deep path beside
// a plain strcmp walk over the same sibling names.
#include "model/pfactory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Each floor measures the least work its counterpart could do, so the pairs are read together. The
// value benchmarks share one set of parameters, built on first use and picked by the benchmark
// argument 0 to 4, which also selects the label. That set is mutable: the setString benchmark
// moves its parameters, and later runs start from the positions it leaves. The path benchmarks
// instead look up one deep path in a synthetic tree, whose sibling names are taken out before
// timing for the strcmp floor.
const char* const onoff[] = {"OFF", "ON"};

// One parameter of each law that the strips use most.
struct Laws
{
    Laws()
    {
        fader = section.addFader("fader", 0, 1024);
        freq = section.addLog("f", 0, 20.0f, 20000.0f, 201, "%k1f", unitHz);
        gain = section.addLin("g", 0, -15.0f, 15.0f, 121, "%+5.2f", unitDb);
        on = section.addEnum("on", 0, onoff);
        color = section.addInt("color", 0, 0, 15);
        fader->setInt(700);
        freq->setInt(150);
        gain->setInt(77);
        on->setInt(1);
        color->setInt(9);
    }
    Cparam* byIndex(int i) const
    {
        // This order must match lawNames, and the index must stay within 0 to 4: DenseRange(0, 4)
        // supplies it and nothing here checks it.
        Cparam* all[] = {fader, freq, gain, on, color};
        return all[i];
    }
    // The parameters are created through this node; the pointers below only refer to them, and
    // Laws deletes none itself.
    Cnode section{"sec", ntEqband, 0};
    Cparam* fader;
    Cparam* freq;
    Cparam* gain;
    Cparam* on;
    Cparam* color;
};

Laws& laws()
{
    static Laws l;
    return l;
}

const char* const lawNames[] = {"fader", "log-kilo", "linear", "enum", "int"};

void BM_GetString(benchmark::State& state)
{
    Cparam* p = laws().byIndex(static_cast<int>(state.range(0)));
    char out[64];
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(p->getString(out));
        benchmark::ClobberMemory();
    }
    state.SetLabel(lawNames[state.range(0)]);
}
BENCHMARK(BM_GetString)->DenseRange(0, 4);

void BM_FloorSnprintf(benchmark::State& state)
{
    Cparam* p = laws().byIndex(static_cast<int>(state.range(0)));
    // Read once outside the loop, so the timing holds formatting alone and not the conversion from
    // position to value.
    const float v = p->getFloat();
    char out[64];
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(std::snprintf(out, sizeof(out), "%+5.1f", static_cast<double>(v)));
        benchmark::ClobberMemory();
    }
    state.SetLabel(lawNames[state.range(0)]);
}
BENCHMARK(BM_FloorSnprintf)->DenseRange(0, 4);

void BM_SetString(benchmark::State& state)
{
    Cparam* p = laws().byIndex(static_cast<int>(state.range(0)));
    char text[64];
    p->getString(text);
    // Leading blanks are stepped over before timing, so setString receives text that begins with
    // the value. The pointer refers into the buffer, which therefore has to stay unchanged during
    // the loop.
    const char* start = text;
    while (*start == ' ')
        ++start;
    // Alternate with a neighbouring position's text so that every call really changes the value.
    p->adjust(-1);
    // A second buffer is needed because start still points into the first one.
    char other[64];
    p->getString(other);
    const char* otherStart = other;
    while (*otherStart == ' ')
        ++otherStart;
    bool flip = false;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(p->setString(flip ? start : otherStart));
        flip = !flip;
    }
    state.SetLabel(lawNames[state.range(0)]);
}
BENCHMARK(BM_SetString)->DenseRange(0, 4);

void BM_FloorStrtof(benchmark::State& state)
{
    Cparam* p = laws().byIndex(static_cast<int>(state.range(0)));
    char text[64];
    // The text keeps any leading blanks, since strtof skips them itself. For a text that doesn't
    // begin with a number, strtof converts nothing and returns 0, so that row times only the
    // rejection.
    p->getString(text);
    char* end = nullptr;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(std::strtof(text, &end));
        benchmark::ClobberMemory();
    }
    state.SetLabel(lawNames[state.range(0)]);
}
BENCHMARK(BM_FloorStrtof)->DenseRange(0, 4);

// A strip table shaped like the mixer's: 16 channels of 8 sections, the dynamics with 15 children.
struct StripTree
{
    StripTree()
    {
        root = std::make_unique<Cnode>("/", ntRoot, 0);
        for (const char* top : {"config", "ch", "rtn", "bus", "fxsend", "lr", "dca", "fx"})
        {
            Cnode* group = root->addNode(new Cnode(top, ntGroup, 0));
            // Only "ch" is filled; the other groups stay empty and serve as siblings to be
            // searched past.
            if (std::strcmp(top, "ch") != 0)
                continue;
            for (int s = 0; s < 16; ++s)
            {
                // The index s counts from 0 but the name from 1, so s = 15 gives "16", the strip
                // that deepPath asks for.
                Cnode* strip = group->addNode(new Cnode(s + 1, "%02d", ntChannel, s));
                for (const char* section : {"config", "preamp", "gate", "dyn", "insert", "eq", "mix", "grp"})
                {
                    Cnode* n = strip->addNode(new Cnode(section, ntDyn, s));
                    if (std::strcmp(section, "dyn") != 0)
                        continue;
                    for (const char* p : {"on", "mode", "det", "env", "thr", "ratio", "knee", "mgain", "attack", "hold",
                                          "release", "mix", "keysrc", "auto"})
                        n->addInt(p, s, 0, 1);
                    // Added after the 14 integers, making it the fifteenth child of "dyn".
                    Cnode* filter = n->addNode(new Cnode("filter", ntScfilter, s));
                    for (const char* p : {"on", "type", "f"})
                        filter->addInt(p, s, 0, 1);
                }
            }
        }
        root->createPath();
    }

    // The names of every sibling list the path walks, for the floor.
    std::vector<std::vector<std::string>> siblingNames(const char* path) const
    {
        std::vector<std::vector<std::string>> levels;
        Cnode* at = root.get();
        std::string rest = path;
        while (!rest.empty())
        {
            // Peels off one component per turn: "ch/16" gives "ch" and leaves "16"; then no slash
            // is found, substr takes the whole rest, and the empty remainder ends the loop. Every
            // component must exist, because the next turn dereferences the node found here.
            const size_t slash = rest.find('/');
            const std::string component = rest.substr(0, slash);
            std::vector<std::string> names;
            for (Cnode* c = at->firstChild(); c != nullptr; c = c->nextSibling())
                names.push_back(c->getName());
            levels.push_back(names);
            at = at->locateChild(component.c_str());
            rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        }
        return levels;
    }

    std::unique_ptr<Cnode> root;
};

const char* const deepPath = "ch/16/dyn/filter/f";

void BM_LocateChild(benchmark::State& state)
{
    // Static, because the library may call this function several times while choosing an iteration
    // count; the tree is built only once.
    static StripTree tree;
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.root->locateChild(deepPath));
}
BENCHMARK(BM_LocateChild);

void BM_FloorStrcmpWalk(benchmark::State& state)
{
    static StripTree tree;
    const auto levels = tree.siblingNames(deepPath);
    // These must be the components of deepPath in order, one for each entry of levels, as the loop
    // below indexes both with l.
    const char* const components[] = {"ch", "16", "dyn", "filter", "f"};
    std::vector<std::vector<const char*>> names;
    for (const auto& level : levels)
    {
        names.emplace_back();
        // The pointers borrow from the strings in levels, which must outlive them and stay
        // unmodified.
        for (const auto& n : level)
            names.back().push_back(n.c_str());
    }
    for (auto _ : state)
    {
        size_t found = 0;
        for (size_t l = 0; l < names.size(); ++l)
            for (size_t i = 0; i < names[l].size(); ++i)
                if (std::strcmp(names[l][i], components[l]) == 0)
                {
                    // Summing the match positions gives the walk a result that depends on every
                    // level, so it can't be optimised away. With children in the order they were
                    // added, the positions are 1, 15, 3, 14 and 2: found is 35 after 40
                    // comparisons.
                    found += i;
                    break;
                }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FloorStrcmpWalk);
} // namespace

BENCHMARK_MAIN();
