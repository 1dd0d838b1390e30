// `Cfxtubestage`, the editor panel of the stereo and dual tube stage: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxtubestage : public FxPanel
{
public:
    Cfxtubestage();
};
