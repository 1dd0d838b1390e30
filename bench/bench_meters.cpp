// One meter record delivered to the meters of the 21 channel strips (each strip's stereo fader bars, automix bar and
// thin gain-reduction bar: the ballistics, the display law and the invalidation, without painting), beside its floor:
// copying the same values out of the record into an array of floats in dB.
#include "controls/gradmetercontrol.h"
#include "controls/meterfadercontrol.h"
#include "link/OscCom.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

namespace
{
constexpr int numStrips = 21;
constexpr int valuesPerStrip = 4; // level left, level right, automix reduction, dynamics reduction
constexpr int recordValues = numStrips * valuesPerStrip;

// Two alternating records, so every delivery changes what the meters show.
std::array<std::array<short, recordValues>, 2> makeRecords()
{
    std::array<std::array<short, recordValues>, 2> records{};
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < recordValues; ++i)
        {
            const int strip = i / valuesPerStrip;
            const bool level = i % valuesPerStrip < 2;
            const float dB = level ? -5.0f - static_cast<float>((strip * 7 + r * 11) % 50)
                                   : -static_cast<float>((strip + r * 3) % 9);
            records[static_cast<size_t>(r)][static_cast<size_t>(i)] = static_cast<short>(dB * 256.0f);
        }
    return records;
}

struct StripMeters
{
    StripMeters()
    {
        fader.setSize(50, 220);
        fader.setStereoMeter(true);
        reduction.setSize(5, 150);
    }
    mFader fader{mfStrip};
    gMeter reduction{gmThin};
};

void BM_DeliverMeterRecordTo21Strips(benchmark::State& state)
{
    std::vector<std::unique_ptr<StripMeters>> strips;
    for (int s = 0; s < numStrips; ++s)
        strips.push_back(std::make_unique<StripMeters>());
    const auto records = makeRecords();
    size_t next = 0;
    for (auto _ : state)
    {
        const short* row = records[next].data();
        next ^= 1;
        for (int s = 0; s < numStrips; ++s)
        {
            const short* v = row + s * valuesPerStrip;
            StripMeters& m = *strips[static_cast<size_t>(s)];
            m.fader.setMeter(0, v[0]);
            m.fader.setMeter(1, v[1]);
            m.fader.setAmixMeter(0, v[2]);
            m.reduction.setMeter(0, v[3]);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * recordValues);
}
BENCHMARK(BM_DeliverMeterRecordTo21Strips);

// The floor: the same values taken out of the record and stored in dB.
void BM_CopyRecordValues(benchmark::State& state)
{
    const auto records = makeRecords();
    std::array<float, recordValues> shown{};
    size_t next = 0;
    for (auto _ : state)
    {
        const short* row = records[next].data();
        next ^= 1;
        for (int i = 0; i < recordValues; ++i)
            shown[static_cast<size_t>(i)] = static_cast<float>(row[i]) / 256.0f;
        benchmark::DoNotOptimize(shown.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * recordValues);
}
BENCHMARK(BM_CopyRecordValues);
} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    // The meters follow the link's online flag; the link's endpoint is opened but sends nothing.
    osc::OscCom link(nullptr);
    osc_comm = &link;
    link.online = true;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    osc_comm = nullptr;
    return 0;
}
