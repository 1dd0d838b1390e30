// `Cfxexciter`, the editor panel of the stereo and dual exciter: six knobs and the solo switch of the shown side, and
// on the dual exciter the side button.
#pragma once

#include "effects/fxpanel.h"

class Cfxexciter : public FxPanel
{
public:
    // One side's parameter count: side B of the dual exciter starts there.
    static constexpr int sideLength = 7;

    Cfxexciter();

protected:
    int sideFirst(int layer, int algorithm) const override;
};
