// `Cfxpan`, the editor panel of the tremolo / panner: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxpan : public FxPanel
{
public:
    Cfxpan();
};
