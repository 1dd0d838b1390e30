// `Cfxdeesser`, the editor panel of the stereo and dual de-esser: the low and high band knobs of both channel pairs
// with their indicator lights, four arc gain-reduction meters, the gender buttons, and for the stereo algorithm the
// stereo / mid-side button that links the right-hand pair to the left-hand pair's bands or separates them.
#pragma once

#include "effects/fxpanel.h"
#include "effects/grledmeters.h"

class Cfxdeesser : public FxPanel
{
public:
    // Rows: knobs 0-3, indicators 0-3, gender buttons 0 and 1, the mode button.
    static constexpr int firstIndicatorRow = 4;
    static constexpr int firstGenderRow = 8;
    static constexpr int modeRow = 10;
    static constexpr int meters = 4;

    Cfxdeesser();

    const Cdeessermtr& meter(int j) const { return *arcs[static_cast<size_t>(j)]; }
    // Whether the right-hand pair shows the left-hand pair's bands (the stereo algorithm in stereo mode).
    bool linked() const;
    // The channel legend frames of the left and right pair (A, B, L, R, M, S).
    std::pair<int, int> legendFrames() const;

protected:
    Cparam* paramFor(int row, const FxRef& ref) const override;
    int parameterChanged(const void* changed) override;
    void meterChanged(const int16_t* block) override;
    void paintOver(juce::Graphics& g) override;

private:
    bool dual() const;

    std::array<std::unique_ptr<Cdeessermtr>, meters> arcs;
};
