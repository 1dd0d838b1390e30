// `Cfxsabrex`, the editor panel of the Sabrex enhancer: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxsabrex : public FxPanel
{
public:
    Cfxsabrex();
};
