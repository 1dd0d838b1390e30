// `Cfx3tapdelay`, the editor panel of the 3-tap delay: twelve knobs in four groups and three switches.
#pragma once

#include "effects/fxpanel.h"

class Cfx3tapdelay : public FxPanel
{
public:
    Cfx3tapdelay();
};
