// `Cfxhaldencomp`, the editor panel of the stereo, M/S and dual Halden compressor: six knobs and the On switch of the
// shown side (or of the shown M or S set), the needle VU fed from the effect meter record, and the side button of the
// dual algorithm or the M/S button of the M/S algorithm. Also the needle position rule the vintage compressors share.
#pragma once

#include "effects/fxpanel.h"

#include <cstdint>

// The needle position of a vintage compressor's VU for meter value `value`: int(value × 0.000488 × scale) + 1 (the
// first product in single precision, then the scale in double), limited to 1 to `positions`. Any thread.
int vintageVuPosition(int16_t value, double scale, int positions);

// Writes `element` (a slot's local VU element) from the value of `layer` in a slot's effect meter block (value 2 on
// the first side, 3 on the second). Returns whether it holds a value now. GUI thread.
bool feedVintageVu(Cparam* element, const int16_t* block, int layer, double scale, int positions);

class Cfxhaldencomp : public FxPanel
{
public:
    Cfxhaldencomp();

protected:
    int sideFirst(int layer, int algorithm) const override;
    // The side button only on the dual algorithm, the M/S button only on the M/S one.
    Cparam* paramFor(int row, const FxRef& ref) const override;
    void meterChanged(const int16_t* block) override;
    void paintOver(juce::Graphics& g) override;
};
