// `Cfxchamber`, the editor panel of the chorus, flanger and delay combined with a chamber: twelve knobs, one per
// parameter, on the face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxchamber : public FxPanel
{
public:
    Cfxchamber();
};
