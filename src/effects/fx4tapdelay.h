// `Cfx4tapdelay`, the editor panel of the rhythm delay: twelve knobs in six columns and three switches.
#pragma once

#include "effects/fxpanel.h"

class Cfx4tapdelay : public FxPanel
{
public:
    Cfx4tapdelay();
};
