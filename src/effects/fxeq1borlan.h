// `Cfxeq1borlan`, the editor panel of the stereo and dual Borlan EQ1 program equaliser: the device face of its
// algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxeq1borlan : public FxPanel
{
public:
    Cfxeq1borlan();
};
