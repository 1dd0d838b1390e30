// `Cfxrackamp`, the editor panel of the stereo and dual guitar amp: eight knobs and the cabinet switch of the shown
// side, and on the dual amp the side button.
#pragma once

#include "effects/fxpanel.h"

class Cfxrackamp : public FxPanel
{
public:
    // One side's parameter count: side B of the dual amp starts there.
    static constexpr int sideLength = 9;

    Cfxrackamp();

protected:
    int sideFirst(int layer, int algorithm) const override;
};
