// `Cfxhaldencomp`, the editor panel of the stereo, M/S and dual Halden compressor: six knobs and the On switch of the
// shown side (or of the shown M or S set), the needle VU fed from the effect meter record, and the side button of the
// dual algorithm or the M/S button of the M/S algorithm. Also `FxVuPanel`, the needle VU the vintage compressors
// share.
#pragma once

#include "effects/fxpanel.h"

#include <cstdint>

// The needle position of a vintage compressor's VU for meter value `value`: int(value × 0.000488 × scale) + 1 (the
// first product in single precision, then the scale in double), limited to 1 to `positions`. Any thread.
int vintageVuPosition(int16_t value, double scale, int positions);

// A panel with a needle VU in row `needleRow`, bound to a slot's local VU element: each effect meter record writes the
// element from the shown side's value of the slot's block (value 2 on the first side, 3 on the second) by
// `vintageVuPosition`, and the needle shows it at once.
class FxVuPanel : public FxPanel
{
protected:
    template <size_t N>
    FxVuPanel(const FxFace (&faces)[N], std::vector<FxWidget> widgets, int needleRow, double vuScale, int vuPositions)
        : FxPanel(faces, std::move(widgets)), needle(needleRow), meterScale(vuScale), needlePositions(vuPositions)
    {
    }
    // GUI thread.
    void meterChanged(const int16_t* block) override;

private:
    int needle;
    double meterScale;
    int needlePositions;
};

class Cfxhaldencomp : public FxVuPanel
{
public:
    Cfxhaldencomp();

protected:
    int sideFirst(int layer, int algorithm) const override;
    // The side button only on the dual algorithm, the M/S button only on the M/S one.
    Cparam* paramFor(int row, const FxRef& ref) const override;
    void paintOver(juce::Graphics& g) override;
};
