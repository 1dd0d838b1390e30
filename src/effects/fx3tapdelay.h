// `Cfx3tapdelay`, the editor panel of the 3-tap delay: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfx3tapdelay : public FxPanel
{
public:
    Cfx3tapdelay();
};
