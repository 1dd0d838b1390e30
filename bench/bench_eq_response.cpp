// The equaliser curve's hot path: the response of six sections at every column of a 1000-pixel display, as one
// repaint computes it (frequency of the column, response, y), beside its floor, the same number of log10 calls.
#include "controls/dspmath.h"
#include "controls/eq_curve.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr int width = 1000;
constexpr float height = 200.0f;

void designSixBands(double* sections)
{
    const int shape[6] = {shapeLowShelf, shapePeq, shapeVeq, shapePeq, shapeHighShelf, shapeHighCut};
    const float f[6] = {80.0f, 250.0f, 900.0f, 2500.0f, 8000.0f, 16000.0f};
    const float g[6] = {4.0f, -3.0f, 6.0f, -8.0f, 2.5f, 0.0f};
    for (int b = 0; b < 6; ++b)
        eqHelper(sections + b * eqSectionSize, shape[b], f[b], g[b], 1.4f, eqRate96k);
}

void EqResponseSixSections(benchmark::State& state)
{
    double sections[6 * eqSectionSize];
    designSixBands(sections);
    float ys[width];
    for (auto _ : state)
    {
        for (int x = 0; x < width; ++x)
        {
            const float f = CeqCurve::frequencyOfX(static_cast<float>(x), static_cast<float>(width));
            ys[x] = CeqCurve::yOfResponse(eqResponse(sections, 6, f), height);
        }
        benchmark::DoNotOptimize(ys);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * width);
}
BENCHMARK(EqResponseSixSections);

void Log10Floor(benchmark::State& state)
{
    float out[width];
    for (auto _ : state)
    {
        for (int x = 0; x < width; ++x)
            out[x] = std::log10(1.0f + static_cast<float>(x) * 0.37f);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * width);
}
BENCHMARK(Log10Floor);
} // namespace

BENCHMARK_MAIN();
