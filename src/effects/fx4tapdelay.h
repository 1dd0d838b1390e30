// `Cfx4tapdelay`, the editor panel of the rhythm delay: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfx4tapdelay : public FxPanel
{
public:
    Cfx4tapdelay();
};
