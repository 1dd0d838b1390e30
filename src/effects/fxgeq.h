// `Cfxgeq`, the editor panel of the stereo and dual graphic and VeltroEQ equalisers: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxgeq : public FxPanel
{
public:
    Cfxgeq();
};
