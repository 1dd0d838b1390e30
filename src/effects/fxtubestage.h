// `Cfxtubestage`, the editor panel of the stereo and dual tube stage: the ten knobs of the shown side, and on the dual
// stage the side button.
#pragma once

#include "effects/fxpanel.h"

class Cfxtubestage : public FxPanel
{
public:
    // One side's parameter count: side B of the dual stage starts there.
    static constexpr int sideLength = 10;

    Cfxtubestage();

protected:
    int sideFirst(int layer, int algorithm) const override;
};
