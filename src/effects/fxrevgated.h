// `Cfxrevgated`, the editor panel of the gated reverb: ten knobs, one per parameter.
#pragma once

#include "effects/fxpanel.h"

class Cfxrevgated : public FxPanel
{
public:
    Cfxrevgated();
};
