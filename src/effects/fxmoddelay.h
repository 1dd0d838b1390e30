// `Cfxmoddelay`, the editor panel of the modulation delay: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxmoddelay : public FxPanel
{
public:
    Cfxmoddelay();
};
