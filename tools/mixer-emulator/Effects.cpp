// The effect algorithm table and the typing of the units' parameter slots.
#include "Effects.h"

#include <cstdio>
#include <iterator>

namespace emu
{
namespace
{
#include "FxCatalogue.inc"

// Turns a unit's type value into typed parameter slots. FxUnits keeps only leaf numbers, so attach
// has to run first to resolve each unit's addresses, and values are read from the store at every
// call. retype looks up the algorithm the type names, takes its rows from the shared table and
// redefines the unit's 64 slots from them.
constexpr int algorithmCount = static_cast<int>(std::size(fxAlgorithms));
static_assert(std::size(fxAlgorithms) == 61, "the mixer has 61 effect algorithms");
} // namespace

const FxAlgorithm* fxAlgorithm(int32_t type)
{
    return type >= 0 && type < algorithmCount ? &fxAlgorithms[type] : nullptr;
}

const FxRow& fxRow(const FxAlgorithm& alg, int k)
{
    return fxRows[alg.firstRow + k];
}

void FxUnits::attach(const Store& store)
{
    for (int u = 0; u < fxUnitCount; ++u)
    {
        const std::string unit = "/fx/" + std::to_string(u + 1);
        typeLeaf[u] = store.find(unit + "/type");
        bool ok = typeLeaf[u] >= 0 && store.isLeaf(typeLeaf[u]);
        for (int k = 0; ok && k < fxSlotCount; ++k)
        {
            char address[32];
            std::snprintf(address, sizeof address, "/par/%02d", k + 1);
            slotLeaf[u][k] = store.find(unit + address);
            ok = slotLeaf[u][k] >= 0 && store.isLeaf(slotLeaf[u][k]);
        }
        // True only when the type and all 64 slots were found; a false flag keeps a partly filled
        // slotLeaf row from being used.
        present[u] = ok;
    }
}

std::array<int32_t, fxUnitCount> FxUnits::types(const Store& store) const
{
    std::array<int32_t, fxUnitCount> out{};
    for (int u = 0; u < fxUnitCount; ++u)
    {
        const auto v = present[u] ? store.answer(typeLeaf[u]) : std::vector<Value>{};
        // An empty answer or a value that is no int also gives -1, which fxAlgorithm maps to null,
        // so retype returns before it touches the store.
        out[u] = !v.empty() && v[0].tag == 'i' ? v[0].i : -1;
    }
    return out;
}

const FxAlgorithm* FxUnits::algorithmOf(const Store& store, int unit) const
{
    return unit >= 0 && unit < fxUnitCount ? fxAlgorithm(types(store)[unit]) : nullptr;
}

bool FxUnits::retype(Store& store, int unit) const
{
    const FxAlgorithm* alg = algorithmOf(store, unit);
    if (alg == nullptr)
        return false;
    for (int k = 0; k < fxSlotCount; ++k)
    {
        Law law;
        Value v = Value::ofFloat(0.0f);
        // With a count of 6, k from 0 to 5 takes rows and 6 to 63 become inert at 0.0, so no slot
        // keeps the previous algorithm's law.
        if (k >= alg->count)
            law.kind = Law::Inert;
        else
        {
            const FxRow& row = fxRow(*alg, k);
            law.kind = row.law;
            law.lo = row.lo;
            law.hi = row.hi;
            law.steps = row.steps;
            v = row.tag == 'i' ? Value::ofInt(row.index) : Value::ofFloat(row.value);
        }
        store.define(slotLeaf[unit][k], v, law);
    }
    return true;
}
} // namespace emu
