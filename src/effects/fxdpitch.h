// `Cfxdpitch`, the editor panel of the dual pitch shifter: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxdpitch : public FxPanel
{
public:
    Cfxdpitch();
};
