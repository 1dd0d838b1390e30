// `Cfxdunmorcomp`, the editor panel of the stereo and dual Dunmor compressor: three knobs, the On and Mode switches of
// the shown side, the needle VU fed from the effect meter record, and the dual algorithm's side button.
#pragma once

#include "effects/fxhaldencomp.h"

class Cfxdunmorcomp : public FxVuPanel
{
public:
    // One side's parameter count: side B of the dual compressor starts there.
    static constexpr int sideLength = 5;

    Cfxdunmorcomp();

protected:
    int sideFirst(int layer, int algorithm) const override;
    void paintOver(juce::Graphics& g) override;
};
