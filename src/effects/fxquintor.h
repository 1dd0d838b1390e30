// `Cfxquintor`, the editor panel of the stereo and dual Quintor multiband compressor: ten knobs (the last two and the
// lock switch on the selected band), four LED switches, the band selector with its locks, five band meters in three
// modes over a painted meter area, and the crossover bar. The band selection follows the side's soloed band; only
// the user's clicks (band selector, solo switch, meter area) write the mixer's parameters.
#pragma once

#include "effects/fxpanel.h"
#include "effects/quintormtr.h"

#include <array>
#include <memory>

// The four split points of the crossover bar, in pixels from its left end (166 wide), for spacing `spacing` (-50 to
// 50, already rounded).
std::array<int, 4> quintorSplits(int spacing);
// The element of a slot's effect meter block that holds band `band` (0-4) of side A (or the stereo algorithm) or of
// side B.
int quintorMeterElement(int band, bool sideB);

class Cfxquintor : public FxPanel
{
public:
    static constexpr int bands = 5;
    // Meter modes: the values of `MeterSel`.
    enum Mode
    {
        gainReduction,
        peak,
        spectrumBalance,
    };
    // Rows of the table.
    enum Row
    {
        firstKnob,
        bandThresholdKnob = 8,
        bandGainKnob = 9,
        autoRelease,
        lockSwitch,
        sbcLed,
        slopeLed,
        soloLed,
        onLed,
        sideButton,
        firstBandSelect, // top (the highest band) to bottom
        meterArea = firstBandSelect + bands,
    };

    Cfxquintor();

    // Binds to a slot and side; the selected band first follows the side's soloed band. GUI thread.
    void setParams(int slot, int layer, int alg) override;

    // The selected band (0 lowest to 4 highest) and the cached meter mode. GUI thread.
    int getBand() const;
    int getMode() const { return mode; }
    Cquintormtr& getMeter(int band) { return *meters[static_cast<size_t>(band)]; }

protected:
    int sideFirst(int layer, int algorithm) const override;
    Cparam* paramFor(int row, const FxRef& ref) const override;
    void bindExtras() override;
    int parameterChanged(const void* changed) override;
    void meterChanged(const int16_t* block) override;
    void clicked(int row) override;
    void paintOver(juce::Graphics& g) override;

private:
    Cparam* button(int element) const;
    Cparam* bandSelection() const;
    void showMode();
    void clearMeters();
    void selectBand(int band);
    void paintMeterArea(juce::Graphics& g);
    void paintCrossover(juce::Graphics& g);

    std::array<std::unique_ptr<Cquintormtr>, bands> meters;
    int mode = gainReduction;
};
