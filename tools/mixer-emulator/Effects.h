// The effect units of the emulated mixer: the 61 algorithms in mixer type order with their parameter rows (the table
// FxCatalogue.inc that gen_fixture.py writes from fxtable.py), and the typing of a unit's 64 parameter slots by the
// algorithm its type names. An enumeration row is an int with its number of texts, every other row a float, and the
// slots beyond the algorithm's count are inert.
#pragma once

#include "Store.h"

#include <array>
#include <cstdint>
#include <string>

namespace emu
{
// One parameter row of an algorithm.
struct FxRow
{
    char tag;      // 'i' enumeration, 'f' float
    Law::Kind law; // Enum, Linear, Log, or Plain for a float of no known law
    double lo, hi; // the law's range
    int steps;     // the texts of an enumeration, the positions of a law
    int32_t index; // an enumeration's start index
    float value;   // a float's start value, normalised
};

struct FxAlgorithm
{
    const char* name;
    int count;    // parameters
    int firstRow; // in the row table
};

constexpr int fxUnitCount = 4;
constexpr int fxSlotCount = 64;

// The algorithm of mixer type value `type`; null outside 0-60.
const FxAlgorithm* fxAlgorithm(int32_t type);
// Row `k` of an algorithm; k below its count.
const FxRow& fxRow(const FxAlgorithm& alg, int k);

// The four units' leaves in a store: /fx/N/type and /fx/N/par/01 to /64.
class FxUnits
{
public:
    // Finds the leaves by address; a unit that lacks any of them is left alone from then on.
    void attach(const Store& store);

    // The type value of each unit; -1 for a unit left alone.
    std::array<int32_t, fxUnitCount> types(const Store& store) const;
    // The algorithm unit `unit` runs; null when there is none.
    const FxAlgorithm* algorithmOf(const Store& store, int unit) const;

    // Types the slots of unit `unit` by its algorithm and puts every row at its start value. False when the unit is
    // left alone or its type names no algorithm.
    bool retype(Store& store, int unit) const;

private:
    std::array<int, fxUnitCount> typeLeaf{};
    std::array<std::array<int, fxSlotCount>, fxUnitCount> slotLeaf{};
    std::array<bool, fxUnitCount> present{};
};
} // namespace emu
