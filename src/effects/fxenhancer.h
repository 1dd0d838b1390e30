// `Cfxenhancer`, the editor panel of the stereo enhancer: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxenhancer : public FxPanel
{
public:
    Cfxenhancer();
};
