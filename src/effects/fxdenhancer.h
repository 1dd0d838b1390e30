// `Cfxdenhancer`, the editor panel of the dual enhancer: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxdenhancer : public FxPanel
{
public:
    Cfxdenhancer();
};
