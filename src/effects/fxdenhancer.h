// `Cfxdenhancer`, the editor panel of the dual enhancer: the seven knobs and the solo switch of the shown side and the
// side button, which binds the panel to the other side at once.
#pragma once

#include "effects/fxpanel.h"

class Cfxdenhancer : public FxPanel
{
public:
    // One side's parameter count: side B starts there.
    static constexpr int sideLength = 8;

    Cfxdenhancer();

protected:
    int sideFirst(int layer, int algorithm) const override;
    // A change of the shown side binds the panel to that side.
    int parameterChanged(const void* changed) override;
};
