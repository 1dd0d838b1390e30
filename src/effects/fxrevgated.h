// `Cfxrevgated`, the editor panel of the gated reverb: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxrevgated : public FxPanel
{
public:
    Cfxrevgated();
};
