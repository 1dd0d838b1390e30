// `Cfxdimc`, the editor panel of the dimensional chorus: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxdimc : public FxPanel
{
public:
    Cfxdimc();
};
